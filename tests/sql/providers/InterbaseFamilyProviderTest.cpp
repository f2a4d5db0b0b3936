// The catalogue answers the InterBase and Firebird providers share, on the embedded Firebird engine that
// scripts/services prepares: objects of every kind, a two-column relation, and fields with NOT NULL, keys,
// scale and names that would end a string literal.
#include "sql/RecordedCatalog.h"

#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "dialects/interbase/IBSyntaxProvider.h"
#include "drivers/ZConnection.h"
#include "sql/catalog/InterbaseFamilySyntaxProvider.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/providers/ZEOSMetadataProvider.h"
#include "support/DriverPackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace velmar::test {
namespace {

const char* const kSchema[] = {
    "create table \"O'Brien\" (id integer not null primary key, name varchar(30), amount numeric(10, 2) not null, "
    "code char(5))",
    "create table \"Parent\" (a integer not null, b integer not null, label varchar(10), primary key (b, a))",
    "create table \"Child\" (id integer not null primary key, pa integer, pb integer, constraint fk_child foreign "
    "key (pb, pa) references \"Parent\" (b, a))",
    // Pasted into the field query as it stands, this name would select the columns of every table.
    "create table \"T' or '1'='1\" (c integer)",
    "create view \"Child View\" as select id from \"Child\"",
    "create procedure \"Count It\" returns (n integer) as begin n = 1; suspend; end",
};

// A provider of the family and how sure it is of a Firebird server.
struct FamilyProvider {
    std::string Name;
    std::function<std::unique_ptr<TacBaseSyntaxProvider>()> Make;
    int Detection;
};

void PrintTo(const FamilyProvider& provider, std::ostream* out) { *out << provider.Name; }

template <class Provider>
std::unique_ptr<TacBaseSyntaxProvider> Make() {
    return std::make_unique<Provider>();
}

const FamilyProvider kProviders[] = {
    {"InterBase", Make<TacIBSyntaxProvider>, 2},
    {"Firebird", Make<TacFirebirdSyntaxProvider>, 1},
};

// The provider on a copy of the test database holding the schema above.
class InterbaseFamilyProviderTest : public ::testing::TestWithParam<FamilyProvider> {
protected:
    void SetUp() override {
        syntax_ = GetParam().Make();
        folder_ = std::filesystem::temp_directory_path() / ("velmar-ib-family-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::string whyNot;
        std::optional<ZConnectionSettings> settings = DriverPackServer("Firebird", folder_, whyNot);
        if (!settings) GTEST_SKIP() << whyNot;
        static_cast<ZConnectionSettings&>(connection_) = std::move(*settings);
        metadata_.SetConnection(&connection_);
        context_.SetSyntaxProvider(syntax_.get());
        context_.SetMetadataProvider(&metadata_);
        for (const char* statement : kSchema) metadata_.ExecSQLChecked(Utf8ToUtf16(statement));
        context_.SetMetadataContainer(&container_);
    }
    void TearDown() override {
        context_.SetMetadataContainer(nullptr);
        context_.SetMetadataProvider(nullptr);
        context_.SetSyntaxProvider(nullptr);
        connection_.Disconnect();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The objects of the schema, not the system tables.
    static std::string Objects(TacMetadataContainer& container) {
        std::string text;
        for (const std::string& line : Lines(DescribeContainer(container, false, true)))
            if (line.find(" system") == std::string::npos) text += line + "\n";
        return text;
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    TacMetadataObject& Object(const std::u16string& name) {
        for (int i = 0; i < container_.GetCount(); ++i)
            if (container_.GetObject(i).Name().Text() == name) return container_.GetObject(i);
        throw std::runtime_error("no object " + Utf16ToUtf8(name));
    }

    // One line per field: name, type, size, precision, scale, and what it is besides.
    std::string Fields(const std::u16string& name) {
        TacMetadataObject& object = Object(name);
        object.LoadFields();
        TacMetadataFieldsList& fields = object.GetFields();
        std::string text;
        for (int i = 0; i < fields.GetCount(); ++i) {
            const TacMetadataField& field = fields.GetField(i);
            text += Utf16ToUtf8(const_cast<TacMetadataField&>(field).GetNameStrNotQuoted()) + " " +
                    Utf16ToUtf8(field.FieldTypeName) + " " + std::to_string(field.Size) + "," +
                    std::to_string(field.Precision) + "," + std::to_string(field.Scale) +
                    (field.Nullable ? "" : " not null") + (field.PrimaryKey ? " key" : "") + "\n";
        }
        return text;
    }

    std::filesystem::path folder_;
    TZConnection connection_;
    TacZEOSMetadataProvider metadata_;
    std::unique_ptr<TacBaseSyntaxProvider> syntax_;
    TacBaseSQLContext context_;
    TacMetadataContainer container_{nullptr, context_};
};

TEST_P(InterbaseFamilyProviderTest, DetectsTheServer) {
    EXPECT_EQ(syntax_->DetectServer(metadata_), GetParam().Detection);
}

TEST_P(InterbaseFamilyProviderTest, LoadsTablesViewsProceduresAndTheirRelations) {
    container_.LoadMetadata(nullptr, nullptr);
    const std::string loaded = Objects(container_);
    EXPECT_EQ(loaded, "procedure Count It\n"
                      "table Child\n"
                      "table O'Brien\n"
                      "table Parent\n"
                      "  Child: B=PB, A=PA\n"
                      "table T' or '1'='1\n"
                      "view Child View\n");
    // A second load of the same database finds the same.
    TacMetadataContainer again(nullptr, context_);
    context_.SetMetadataContainer(&again);
    again.LoadMetadata(nullptr, nullptr);
    EXPECT_EQ(Objects(again), loaded);
}

TEST_P(InterbaseFamilyProviderTest, FieldsComeFromTheCatalogueWithKeysNotNullAndScale) {
    container_.LoadMetadata(nullptr, nullptr);
    EXPECT_EQ(Fields(u"O'Brien"), "ID LONG 4,0,0 not null key\n"
                                  "NAME VARYING 30,0,0\n"
                                  "AMOUNT INT64 8,10,2 not null\n"
                                  "CODE TEXT 5,0,0\n");
    EXPECT_EQ(Fields(u"Parent"), "A LONG 4,0,0 not null key\n"
                                 "B LONG 4,0,0 not null key\n"
                                 "LABEL VARYING 10,0,0\n");
    EXPECT_EQ(Fields(u"T' or '1'='1"), "C LONG 4,0,0\n");
    // Loading the fields again reads the same fields, not more.
    EXPECT_EQ(Fields(u"Parent"), "A LONG 4,0,0 not null key\n"
                                 "B LONG 4,0,0 not null key\n"
                                 "LABEL VARYING 10,0,0\n");
    EXPECT_EQ(Fields(u"Child View"), "ID LONG 4,0,0\n");
}

INSTANTIATE_TEST_SUITE_P(Providers, InterbaseFamilyProviderTest, ::testing::ValuesIn(kProviders),
                         [](const ::testing::TestParamInfo<FamilyProvider>& param) { return param.param.Name; });

// The fields loaded from the catalogue carry its type names (TEXT, VARYING, CSTRING), which keep their length too.
TEST(InterbaseFamilyProviderAnswers, OnlyTheCharacterTypesHaveALength) {
    const TacInterbaseFamilySyntaxProvider syntax;
    for (const char16_t* type : {u"char", u"CHARACTER", u"nchar", u"National Char", u"national character", u"VarChar",
                                 u"char varying", u"Character Varying", u"TEXT", u"VARYING", u"cstring"})
        EXPECT_FALSE(syntax.HasNoLength(type)) << Utf16ToUtf8(type);
    for (const char16_t* type : {u"integer", u"numeric", u"blob", u"LONG", u"VARYING2", u""})
        EXPECT_TRUE(syntax.HasNoLength(type)) << Utf16ToUtf8(type);
}

} // namespace
} // namespace velmar::test
