// The Access connection type on a file the program's Jet engine writes, read through the MDB Tools ODBC
// driver: it installs the Access dialect, lists the tables and each table's fields, and reads a typed query
// into the builder and writes it back to run.
#include "app/session/DatabaseSession.h"
#include "dialects/access/AccessSyntaxProvider.h"
#include "export/db/jet/JetDatabase.h"

#include "data/Field.h"
#include "rtl/Unicode.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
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

    // The rows a finished run gave, by their first column.
    std::vector<std::string> FirstColumn() {
        std::vector<std::string> values;
        for (TDataSet* result = session.ResultDataSet(); !result->Eof(); result->Next())
            values.push_back(result->Fields()[0]->AsString());
        return values;
    }
    bool Run(const std::u16string& sql) {
        return session.Run(sql, false, [](TacParametersList*, TParams&) { return true; });
    }

    test::TempFolder folder;
    TDatabaseSession session;
};

TEST_F(AccessSessionTest, TheConnectionInstallsTheAccessDialectOfJet4) {
    const auto* syntax = dynamic_cast<const TacMSAccessSyntaxProvider*>(session.QueryBuilder().SyntaxProvider());
    ASSERT_NE(syntax, nullptr);
    EXPECT_EQ(syntax->ServerVersion(), TacQBServerVersionMSAccess::svMSJET4);
}

// The dialect's probe names the table by an alias, which the driver does not read: the fields come from the
// driver's column catalogue instead, in the table's order.
TEST_F(AccessSessionTest, ListsTheTablesAndTheirFields) {
    TacMetadataContainer& metadata = session.QueryBuilder().MetadataContainer();
    std::map<std::string, std::vector<std::string>> fields;
    for (int i = 0; i < metadata.GetCount(); ++i) {
        TacMetadataObject& object = metadata.GetObject(i);
        object.LoadFieldsOnDemand();
        std::vector<std::string>& names = fields[Utf16ToUtf8(object.GetNameText())];
        for (int f = 0; f < object.GetFields().GetCount(); ++f)
            names.push_back(Utf16ToUtf8(object.GetFields().GetField(f).GetNameStrNotQuoted()));
    }
    EXPECT_EQ(fields, (std::map<std::string, std::vector<std::string>>{{"Customers", {"ID", "Name", "first_order"}},
                                                                       {"Order_Lines", {"ID", "Amount"}}}));
}

// Access's own forms load into the builder; the text it writes back runs on the file.
TEST_F(AccessSessionTest, ATypedQueryLoadsIntoTheBuilderAndRuns) {
    ASSERT_EQ(session.ReadIntoBuilder(u"SELECT TOP 2 Name FROM Customers WHERE ID > 1"), std::nullopt);
    const std::u16string written = session.SQLBuilder().SQLText();
    EXPECT_NE(written.find(u"Top 2"), std::u16string::npos) << Utf16ToUtf8(written);
    ASSERT_TRUE(Run(written)) << Utf16ToUtf8(written);
    EXPECT_EQ(FirstColumn(), (std::vector<std::string>{"Customer 2", "Customer 3"}));

    ASSERT_EQ(session.ReadIntoBuilder(u"SELECT DISTINCTROW [Order_Lines].Amount FROM [Order_Lines] WHERE ID = 1"),
              std::nullopt);
    const std::u16string second = session.SQLBuilder().SQLText();
    EXPECT_NE(second.find(u"[Order_Lines]"), std::u16string::npos) << Utf16ToUtf8(second);
}

} // namespace
} // namespace velmar
