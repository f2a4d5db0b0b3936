// The Access connection type on a file the program's Jet engine writes, read through the MDB Tools ODBC
// driver: it installs the Access dialect, lists the tables and each table's fields, runs a typed query, reads it
// into the builder and writes it back, also after the query-properties dialog changed its TOP.
#include "querybuilder/ScriptedForm.h"

#include "app/session/DatabaseSession.h"
#include "data/Field.h"
#include "dialects/access/AccessSyntaxProvider.h"
#include "dialects/access/QueryPropsAccessForm.h"
#include "export/db/jet/JetDatabase.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmar {
namespace {

// Two tables; the names with an underscore are those the dialect writes in brackets.
std::string WriteShop(const std::string& path) {
    auto db = TJetDatabase::Create(path, TJetFormat::Jet4, 1252);
    db->CreateTable("Customers",
                    {{"ID", TJetType::Long}, {"Name", TJetType::Text, 40}, {"first_order", TJetType::DateTime}});
    db->CreateTable("Order_Lines", {{"ID", TJetType::Long}, {"Amount", TJetType::Double}});
    auto customers = db->OpenAppender("Customers");
    for (int id = 1; id <= 5; ++id)
        customers->Append({Value(std::int32_t{id}), Value("Customer " + std::to_string(id)), Value(40000.0 + id)});
    customers->Close();
    auto lines = db->OpenAppender("Order_Lines");
    lines->Append({Value(std::int32_t{1}), Value(9.5)});
    lines->Close();
    db->Close();
    return path;
}

// The rows a finished run gave, by their first column.
std::vector<std::string> FirstColumn(TDatabaseSession& session) {
    std::vector<std::string> values;
    for (TDataSet* result = session.ResultDataSet(); !result->Eof(); result->Next())
        values.push_back(result->Fields()[0]->AsString());
    return values;
}

bool NoParameters(TacParametersList*, TParams&) { return true; }

class AccessSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        TConnectionSettings settings;
        settings.Type = "Access";
        settings.File = WriteShop(folder.File("shop.mdb"));
        session.Connect(settings);
        ASSERT_TRUE(session.Connected());
    }
    void TearDown() override { session.Disconnect(); }

    test::TempFolder folder;
    TDatabaseSession session;
};

TEST_F(AccessSessionTest, TheConnectionInstallsTheAccessDialectOfJet4) {
    const auto* syntax = dynamic_cast<const TacMSAccessSyntaxProvider*>(session.QueryBuilder().SyntaxProvider());
    ASSERT_NE(syntax, nullptr);
    EXPECT_EQ(syntax->ServerVersion(), TacQBServerVersionMSAccess::svMSJET4);
}

// The date-literal probe is a SELECT without FROM, which MDB Tools does not read: the driver under the
// connection is not taken for Access, so detection does not choose this dialect there.
TEST_F(AccessSessionTest, DetectionDoesNotTakeTheDriverForAccess) {
    TacBaseMetadataProvider* metadata = session.QueryBuilder().MetadataProvider();
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(TacMSAccessSyntaxProvider().DetectServer(*metadata), 0);
}

// The dialect's probe gives no field on this driver: the fields come from the driver's column catalogue instead,
// in the table's order. The catalogue's own tables are system tables.
TEST_F(AccessSessionTest, ListsTheTablesAndTheirFields) {
    TacMetadataContainer& metadata = session.QueryBuilder().MetadataContainer();
    std::map<std::string, std::vector<std::string>> fields;
    for (int i = 0; i < metadata.GetCount(); ++i) {
        TacMetadataObject& object = metadata.GetObject(i);
        if (object.System) continue;
        object.LoadFieldsOnDemand();
        std::vector<std::string>& names = fields[Utf16ToUtf8(object.GetNameText())];
        for (int f = 0; f < object.GetFields().GetCount(); ++f)
            names.push_back(Utf16ToUtf8(object.GetFields().GetField(f).GetNameStrNotQuoted()));
    }
    EXPECT_EQ(fields, (std::map<std::string, std::vector<std::string>>{{"Customers", {"ID", "Name", "first_order"}},
                                                                       {"Order_Lines", {"ID", "Amount"}}}));
}

// A typed query runs through the driver, which names the columns only once the statement has run.
TEST_F(AccessSessionTest, ATypedQueryRuns) {
    ASSERT_TRUE(session.Run(u"SELECT TOP 2 Name FROM Customers WHERE ID > 1", false, NoParameters));
    EXPECT_EQ(FirstColumn(session), (std::vector<std::string>{"Customer 2", "Customer 3"}));
}

// Access's own forms load into the builder, which writes them back in Access's spelling, each column with the
// table the fields list gives it, a name with an underscore in brackets. MDB Tools reads no column named with
// its table, so the text written back does not run there.
TEST_F(AccessSessionTest, ATypedQueryLoadsIntoTheBuilderAndComesBack) {
    const struct {
        const char16_t* Typed;
        const char16_t* Written;
    } cases[] = {
        {u"SELECT TOP 2 Name FROM Customers WHERE ID > 1",
         u"Select Top 2 Customers.Name\r\nFrom Customers\r\nWhere Customers.ID > 1"},
        {u"SELECT DISTINCTROW Order_Lines!Amount FROM Order_Lines WHERE ID = 1",
         u"Select DistinctRow [Order_Lines].Amount\r\nFrom [Order_Lines]\r\nWhere [Order_Lines].ID = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Typed));
        ASSERT_EQ(session.ReadIntoBuilder(c.Typed), std::nullopt);
        EXPECT_EQ(Utf16ToUtf8(session.SQLBuilder().SQLText()), Utf16ToUtf8(c.Written));
    }
}

TEST_F(AccessSessionTest, TheDialogChangesTop) {
    ASSERT_EQ(session.ReadIntoBuilder(u"SELECT TOP 4 ID FROM Customers"), std::nullopt);
    test::ScriptedForm<access::TacQueryPropsAccessForm> form;
    // Built, not assigned from the literal, which GCC 12 warns of wrongly (-Wrestrict).
    form.Enter = [](access::TacQueryPropsAccessForm& f) { f.eTop = std::u16string(1, u'2'); };
    auto& block = dynamic_cast<TacUnionSubQuery&>(session.QueryBuilder().Query().GetUnionSubQuery(0));
    ASSERT_TRUE(form.Execute(block, session.QueryBuilder().SQLContext()));
    EXPECT_EQ(Utf16ToUtf8(session.SQLBuilder().SQLText()), "Select Top 2 Customers.ID\r\nFrom Customers");
}

} // namespace
} // namespace velmar
