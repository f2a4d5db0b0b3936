/*
 * Checks the PostgreSQL syntax provider in two halves. The plain tests need no server and ask a
 * fresh provider for its answers, lists, published properties and literals. The catalogue tests
 * connect to a server, join connection, metadata provider, syntax provider and context in SetUp,
 * and build two schemas there. Their statements and the provider's catalogue queries share one
 * connection, so a SET issued by a test governs the lookups after it. The results are flattened to
 * short texts and compared with expected lists.
 */
#include "dialects/ProviderLists.h"
#include "support/DriverPackServer.h"
#include "support/TempFolder.h"

#include "dialects/postgresql/PGSQLExtenders.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "drivers/ZConnection.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/metadata/MetadataRelation.h"
#include "sql/providers/ZEOSMetadataProvider.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace velmar::test {
namespace {

using Texts = std::vector<std::u16string>;

TEST(PGSQLSyntaxProviderTest, AnswersOfTheDialect) {
    const TacPGSQLSyntaxProvider provider;
    EXPECT_EQ(provider.GetDescription(), u"PostgreSQL");
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveLowerCase);
    EXPECT_FALSE(provider.DenyIntoClause());
    EXPECT_TRUE(provider.AllowsConditionAsValue());
    EXPECT_TRUE(provider.SupportsNullsOrdering());
    EXPECT_TRUE(provider.RequiresAsForExpressionAlias());
    EXPECT_TRUE(provider.SupportsDatabases());
    EXPECT_TRUE(provider.SupportsSchemas());
    EXPECT_FALSE(provider.SupportsCommonTableExpressions());
    EXPECT_EQ(provider.GetOpeningQuote(), u"\"");
    EXPECT_TRUE(provider.StandardConformingStrings());
    // An empty field list becomes *. The condition 0<>0 holds for no row, so the server describes
    // the columns without returning data.
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"", u"s.t"), u"select * from s.t a where 0<>0 limit 1");
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"a, b", u"t"), u"select a, b from t a where 0<>0 limit 1");
    // The spellings mix upper and lower case, so the type name has to be matched whatever its
    // case. The second loop expects "national char" to have no length, so finding "char" somewhere
    // inside a name is not enough for a match.
    for (const char16_t* type : {u"CHARACTER VARYING", u"char", u"VarChar", u"bit", u"varbit", u"bit varying"})
        EXPECT_FALSE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
    for (const char16_t* type : {u"text", u"numeric", u"bytea", u"national char"})
        EXPECT_TRUE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
}

TEST(PGSQLSyntaxProviderTest, ListsItsAggregatesAndOperators) {
    TacPGSQLSyntaxProvider provider;
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetStarAggregateNames, provider), Texts{u"Count"});
    EXPECT_TRUE(Listed(&TacBaseSyntaxProvider::GetNonDistinctAggregateNames, provider).empty());
    EXPECT_TRUE(Listed(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, provider).empty());
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetDistinctAggregateNames, provider),
              (Texts{u"Avg", u"Bit_And", u"Bit_Or", u"Bool_And", u"Bool_Or", u"Count", u"Every", u"Max", u"Min",
                     u"StdDev", u"Sum", u"Variance"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetSetOperators, provider),
              (Texts{u"Union", u"Union All", u"Except", u"Except All", u"Intersect", u"Intersect All"}));
    // The vectors are compared item by item, so the order counts as well as the content; the
    // published property joins the same operators in this order.
    const Texts defaults{u"=",   u">",   u"<",    u">=", u"<=", u"<>", u"!=", u"~~",
                         u"~~*", u"!~~", u"!~~*", u"~",  u"~*", u"!~", u"!~*"};
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetComparisonOperators, provider), defaults);
    EXPECT_EQ(provider.ComparisonOperators(), defaults);

    // The criteria grid then offers the one operator left.
    provider.SetComparisonOperators({u"="});
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetComparisonOperators, provider), Texts{u"="});
}

// The operators are always stored, as one comma text; the case rule only where it differs from lower case.
TEST(PGSQLSyntaxProviderTest, PublishesOperatorsCaseRuleAndIntoDenial) {
    TacPGSQLSyntaxProvider provider;
    // Counts announcements, so that a setter that stays silent can be told from one that notifies.
    int changes = 0;
    provider.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    std::vector<TacPublishedProperty> properties = provider.PublishedProperties();
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[0].Name, "ComparisonOperators");
    EXPECT_EQ(properties[0].Get(), "=,>,<,>=,<=,<>,!=,~~,~~*,!~~,!~~*,~,~*,!~,!~*");
    EXPECT_NE(properties[0].Get(), properties[0].DefaultValue);
    EXPECT_EQ(properties[1].Name, "IdentCaseSens");
    // Here the value equals its default, which is what lets the case rule be left out when the
    // properties are stored.
    EXPECT_EQ(properties[1].Get(), properties[1].DefaultValue);
    EXPECT_EQ(properties[1].DefaultValue, "icsSensitiveLowerCase");
    EXPECT_EQ(properties[2].Name, "DenyIntoClause");
    EXPECT_EQ(properties[2].Get(), "False");

    // The text is split at its commas: "=,~~" gives the two operators = and ~~, replacing the
    // fifteen defaults.
    properties[0].Set("=,~~");
    properties[2].Set("True");
    EXPECT_EQ(provider.ComparisonOperators(), (Texts{u"=", u"~~"}));
    EXPECT_TRUE(provider.DenyIntoClause());
    EXPECT_EQ(changes, 0) << "neither setting announces a change";
    // This moves the rule away from icsSensitiveLowerCase, and the count goes from 0 to 1. Of the
    // three properties set here, the case rule is the one that notifies.
    properties[1].Set("icsNonSensitive");
    EXPECT_EQ(changes, 1);
}

TEST(PGSQLSyntaxProviderTest, AssignCopiesOperatorsOnlyFromAnotherPostgreSQLProvider) {
    TacPGSQLSyntaxProvider source;
    source.SetComparisonOperators({u"="});
    source.SetDenyIntoClause(true);
    TacPGSQLSyntaxProvider target;
    target.Assign(source);
    EXPECT_EQ(target.ComparisonOperators(), Texts{u"="});
    EXPECT_TRUE(target.DenyIntoClause());

    // Assigning from another dialect's provider still copies what both have in common. The case
    // rule changes from icsSensitiveLowerCase to icsNonSensitive, while the operator list, which
    // belongs to PostgreSQL, stays at <>.
    TacSQLiteSyntaxProvider other;
    TacPGSQLSyntaxProvider untouched;
    untouched.SetComparisonOperators({u"<>"});
    untouched.Assign(other);
    EXPECT_EQ(untouched.ComparisonOperators(), Texts{u"<>"});
    EXPECT_EQ(untouched.GetIdentCaseSens(), TacIdentCaseSensitivity::icsNonSensitive);
}

// A whole statement and each SELECT block get the dialect's extenders, the statement through its ancestor.
TEST(PGSQLSyntaxProviderTest, RegistersItsExtenders) {
    const TacPGSQLSyntaxProvider provider;
    // The returned pointer is compared with the address of the static class object, so the very
    // class has to be registered, not one that resembles it.
    EXPECT_EQ(provider.FindExtenderClass(TSQLSelectStatement::StaticClass(), true),
              &TPgSQLSubSelectStatementExtender::StaticClass());
    EXPECT_EQ(provider.FindExtenderClass(TSQLSubQuerySelectExpression::StaticClass(), true),
              &TPgSQLSubQuerySelectExpressionExtender::StaticClass());
}

// With standard_conforming_strings off, the server takes a backslash in an ordinary literal as an
// escape. Text holding a backslash is therefore written as an E literal with the backslash
// doubled, which reads the same under both settings. Quotes are doubled in either form: a\b'c
// becomes E'a\\b''c'.
TEST(PGSQLSyntaxProviderTest, StringLiteralsReadTheSameWhateverTheServerSetting) {
    EXPECT_EQ(PgStringLiteral(u"plain"), u"'plain'");
    EXPECT_EQ(PgStringLiteral(u"it's"), u"'it''s'");
    EXPECT_EQ(PgStringLiteral(u"a\\b'c"), u"E'a\\\\b''c'");
}

// Two schemas on the search path, the second holding a table of the same name as the first and one of its own;
// names with a quote, a backslash and blanks; keys of several columns; every kind of encoded type size.
class PGSQLCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        const std::optional<ZConnectionSettings> settings = DriverPackServer("PostgreSQL", folder_.Path(), whyNot);
        // Skipping leaves SetUp at once, and the test body does not run but TearDown still does.
        // At this point first_ is still empty, which tells TearDown that there is nothing to drop.
        if (!settings) GTEST_SKIP() << whyNot;
        // The cast limits the assignment to the settings part of the connection object.
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        metadata_.SetConnection(&connection_);
        context_.SetSyntaxProvider(&provider_);
        context_.SetMetadataProvider(&metadata_);
        // The process id keeps the schemas of test processes running at the same time on one
        // server apart.
        const std::string suffix = std::to_string(::getpid());
        first_ = "pgtree_first_" + suffix;
        second_ = "pgtree_second_" + suffix;
        // Schemas left by an interrupted run under the same process id would make the create
        // statements below fail.
        DropSchemas();
        // The order matters: the schemas come before their tables, and Customer before Order Line,
        // whose foreign key refers to it. The primary key names No before Region although the
        // columns are declared the other way round, so a mix-up of key order and column order
        // shows in the results.
        for (const std::string& statement : std::vector<std::string>{
                 "create schema " + first_,
                 "create schema " + second_,
                 "set search_path to " + first_ + ", " + second_,
                 "create table " + first_ +
                     ".\"Customer\" (\"Region\" integer not null, \"No\" integer not null, \"Name\" varchar(40), "
                     "primary key (\"No\", \"Region\"))",
                 "comment on column " + first_ + ".\"Customer\".\"Name\" is 'who'",
                 "create table " + first_ +
                     ".\"Order Line\" (id integer primary key, cust_no integer, cust_region integer, "
                     "amount numeric(10,2) default 0, rate numeric(5,-2), plain numeric, code char(3), "
                     "at timestamp(3) not null, span interval second(2), flags bit(4), tags varchar(7)[], "
                     "note text, foreign key (cust_no, cust_region) references " +
                     first_ + ".\"Customer\" (\"No\", \"Region\"))",
                 "create table " + first_ + ".\"x'y\\z\" (c integer)",
                 "create table " + first_ + ".shared (mine integer)",
                 "create table " + second_ + ".shared (theirs integer)",
                 "create table " + second_ + ".only_second (s integer)",
             })
            metadata_.ExecSQLChecked(Utf8ToUtf16(statement));
    }

    // A dropped schema takes its tables with it through cascade, so the foreign key between them
    // needs no separate step.
    void TearDown() override {
        if (!first_.empty()) DropSchemas();
    }

    void DropSchemas() {
        for (const std::string& schema : {first_, second_})
            metadata_.ExecSQLChecked(Utf8ToUtf16("drop schema if exists " + schema + " cascade"));
    }

    // A table named without (or with) a schema, its fields read from the catalogue alone.
    std::unique_ptr<TacMetadataObject> Table(const std::u16string& name, const std::string& schema = {}) {
        // The caller owns the table through the returned pointer. It is given the container's
        // address, but nothing here adds it to the container's list.
        auto table = std::make_unique<TacMetadataTable>(&container_, context_);
        TastPtr<TastTokenIdentifier> nameToken = TastTokenIdentifier::CreateWithCase(context_, name, true);
        table->SetName(nameToken.get());
        // An empty schema is left unset rather than set to an empty name, so that the provider has
        // to resolve the table through the search path.
        if (!schema.empty()) {
            TastPtr<TastTokenIdentifier> schemaToken =
                TastTokenIdentifier::CreateWithCase(context_, Utf8ToUtf16(schema), true);
            table->SetSchema(schemaToken.get());
        }
        // This asks the syntax provider directly, so a test needs no earlier load of the objects.
        provider_.LoadFieldsFromCatalog(context_, *table);
        return table;
    }

    // Each field: name, type, size/precision/scale, "key" for a key column, "null" for a nullable one and its
    // description where it has one.
    static std::vector<std::string> Fields(TacMetadataObject& object) {
        std::vector<std::string> fields;
        const TacMetadataFieldsList& list = object.GetFields();
        for (int i = 0; i < list.GetCount(); ++i) {
            const TacMetadataField& field = list.GetField(i);
            // The three numbers are size, precision and scale: numeric(10,2) reads as "amount
            // numeric 0/10/2 null" and char(3) as "code character 3/0/0 null".
            std::string text = Utf16ToUtf8(field.Name().GetToken(0)->Text()) + " " + Utf16ToUtf8(field.FieldTypeName) +
                               " " + std::to_string(field.Size) + "/" + std::to_string(field.Precision) + "/" +
                               std::to_string(field.Scale);
            if (field.PrimaryKey) text += " key";
            if (field.Nullable) text += " null";
            if (!field.ShortDescription.empty()) text += " '" + Utf16ToUtf8(field.ShortDescription) + "'";
            fields.push_back(text);
        }
        return fields;
    }

    // Name and schema must both match, since the table "shared" exists in both schemas. The result
    // points at an object of the container, so it must not be used after Clear; it is null where
    // nothing matches.
    TacMetadataObject* Find(const std::string& schema, const std::u16string& name) {
        for (int i = 0; i < container_.GetCount(); ++i) {
            TacMetadataObject& object = container_.GetObject(i);
            if (object.Name().Text() == name && object.Schema().Text() == Utf8ToUtf16(schema)) return &object;
        }
        return nullptr;
    }

    // The schema's objects with each of their relations "child(fields)->parent(fields)".
    std::vector<std::string> Catalogue(const std::string& schema) {
        std::vector<std::string> listed;
        const auto names = [](const TacMetadataQualifiedNamesList& list) {
            std::string text;
            for (int i = 0; i < list.GetCount(); ++i)
                text += (i ? "," : "") + Utf16ToUtf8(list.GetItem(i).GetToken(0)->Text());
            return text;
        };
        for (int i = 0; i < container_.GetCount(); ++i) {
            TacMetadataObject& object = container_.GetObject(i);
            // The load may bring objects of other schemas on the server, and these must not
            // disturb the expected lists.
            if (object.Schema().Text() != Utf8ToUtf16(schema)) continue;
            listed.push_back(object.GetKindName() + " " + Utf16ToUtf8(object.Name().Text()));
            for (int r = 0; r < object.GetRelations().GetCount(); ++r) {
                const TacMetadataRelation& relation = object.GetRelations().GetRelation(r);
                listed.push_back("  " + Utf16ToUtf8(relation.ChildName().Text()) + "(" + names(relation.ChildFields()) +
                                 ")->(" + names(relation.KeyFields()) + ")");
            }
        }
        // Sorting makes the result independent of the order the server returns. Relation lines
        // begin with two blanks and so come ahead of the lines that begin with a kind name, not
        // beneath their own table.
        std::sort(listed.begin(), listed.end());
        return listed;
    }

    // The order of these members matters, as they are destroyed in reverse: the container goes
    // before the context it was built with, the context before the providers set on it, and the
    // connection before the folder handed to the driver server.
    TempFolder folder_;
    TZConnection connection_;
    TacZEOSMetadataProvider metadata_;
    TacPGSQLSyntaxProvider provider_;
    TacBaseSQLContext context_;
    TacMetadataContainer container_{nullptr, context_};
    std::string first_;
    std::string second_;
};

// Sizes come from each type's own encoding: the length of character and bit types, precision and scale of
// numeric (also a negative scale), the fractional digits of time types; an array takes its element's.
TEST_F(PGSQLCatalogueTest, FieldsWithTheSizesOfTheirOwnTypes) {
    // The encodings differ by type: PostgreSQL stores varchar(40) as 44 but bit(4) as 4, so one
    // rule for both would misreport one of them. A type declared without a size, such as plain
    // numeric, gives zeros.
    EXPECT_EQ(Fields(*Table(u"Order Line", first_)),
              (std::vector<std::string>{
                  "id integer 0/0/0 key", "cust_no integer 0/0/0 null", "cust_region integer 0/0/0 null",
                  "amount numeric 0/10/2 null", "rate numeric 0/5/-2 null", "plain numeric 0/0/0 null",
                  "code character 3/0/0 null", "at timestamp without time zone 0/3/0", "span interval 0/2/0 null",
                  "flags bit 4/0/0 null", "tags character varying[] 7/0/0 null", "note text 0/0/0 null"}));
    // Fields follow the column order, Region before No, although the key lists No first. Key
    // columns carry no "null" because a primary key implies not null.
    EXPECT_EQ(Fields(*Table(u"Customer", first_)),
              (std::vector<std::string>{"Region integer 0/0/0 key", "No integer 0/0/0 key",
                                        "Name character varying 40/0/0 null 'who'"}));
}

// A name without a schema is the table the search path finds first; one on no schema of the path has none.
TEST_F(PGSQLCatalogueTest, AnObjectWithoutSchemaIsFoundThroughTheSearchPath) {
    EXPECT_EQ(Fields(*Table(u"shared")), (std::vector<std::string>{"mine integer 0/0/0 null"}));
    // A given schema wins over the search path, so the table hidden behind the first schema's
    // namesake is still reached.
    EXPECT_EQ(Fields(*Table(u"shared", second_)), (std::vector<std::string>{"theirs integer 0/0/0 null"}));
    EXPECT_EQ(Fields(*Table(u"only_second")), (std::vector<std::string>{"s integer 0/0/0 null"}));
    // The first schema leaves the path here. "shared" now resolves to the second schema's table,
    // and Customer, which only the first one holds, yields an empty field list rather than an
    // exception.
    metadata_.ExecSQLChecked(Utf8ToUtf16("set search_path to " + second_));
    EXPECT_EQ(Fields(*Table(u"shared")), (std::vector<std::string>{"theirs integer 0/0/0 null"}));
    EXPECT_TRUE(Fields(*Table(u"Customer")).empty());
}

// The name goes into the catalogue query as a literal, read the same with standard_conforming_strings off.
TEST_F(PGSQLCatalogueTest, NamesWithQuotesAndBackslashesAreLiterals) {
    EXPECT_EQ(Fields(*Table(u"x'y\\z", first_)), (std::vector<std::string>{"c integer 0/0/0 null"}));
    // From here on an ordinary literal would lose the backslash of x'y\z and the lookup would find
    // no table. The second lookup also leaves out the schema, so the name is tested on the search
    // path route as well.
    metadata_.ExecSQLChecked(u"set standard_conforming_strings to off");
    metadata_.ExecSQLChecked(u"set escape_string_warning to off");
    EXPECT_EQ(Fields(*Table(u"x'y\\z")), (std::vector<std::string>{"c integer 0/0/0 null"}));
}

// The setting is read with every load of the objects; only a different value announces a change.
TEST_F(PGSQLCatalogueTest, StandardConformingStringsIsReadFromTheServer) {
    int changes = 0;
    provider_.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    // The provider starts out assuming the setting is on, so reading "on" from the server is no
    // change and the count stays 0.
    provider_.LoadObjects(context_, container_, nullptr, nullptr);
    EXPECT_TRUE(provider_.StandardConformingStrings());
    EXPECT_EQ(changes, 0);
    metadata_.ExecSQLChecked(u"set standard_conforming_strings to off");
    // Without this the second load would start with the objects of the first still in the
    // container.
    container_.Clear();
    provider_.LoadObjects(context_, container_, nullptr, nullptr);
    EXPECT_FALSE(provider_.StandardConformingStrings());
    EXPECT_EQ(changes, 1);
}

// Tables, keys of several columns and schemas through the provider; a second load finds the same.
TEST_F(PGSQLCatalogueTest, ObjectsRelationsAndSchemasAndAReloadThatChangesNothing) {
    EXPECT_EQ(provider_.DetectServer(metadata_), 2);
    const TastNodeHandle database = provider_.GetDefaultDatabase(context_);
    ASSERT_TRUE(database);
    EXPECT_EQ(NodeCast<TSQLQualifiedName>(*database).GetToken(0)->Text(), Utf8ToUtf16(connection_.Database));

    const TastPtr<TSQLIdentifiersCollection> defaults = NewNode<TSQLIdentifiersCollection>(context_);
    provider_.GetDefaultSchemas(context_, *defaults);
    // The assertion stops the test before items 1 and 2 are read from a shorter list. Three are
    // expected at least: pg_catalog and the two schemas of the search path.
    ASSERT_GE(defaults->GetCount(), 3);
    EXPECT_EQ(Utf16ToUtf8(defaults->GetItem(1).Text()), first_) << "pg_catalog comes first";
    EXPECT_EQ(Utf16ToUtf8(defaults->GetItem(2).Text()), second_);

    const TastPtr<TSQLIdentifiersCollection> schemas = NewNode<TSQLIdentifiersCollection>(context_);
    provider_.GetSchemaNames(context_, *schemas, nullptr);
    std::vector<std::string> schemaNames;
    for (int i = 0; i < schemas->GetCount(); ++i) schemaNames.push_back(Utf16ToUtf8(schemas->GetItem(i).Text()));
    // The server has schemas of its own too, so only the presence of this one is checked, not the
    // whole list.
    EXPECT_NE(std::find(schemaNames.begin(), schemaNames.end(), second_), schemaNames.end());

    container_.LoadMetadata(nullptr, nullptr);
    // The relation keeps its column pairs in step: cust_no stands with No and cust_region with
    // Region, in the order of the foreign key.
    const std::vector<std::string> expected{"  Order Line(cust_no,cust_region)->(No,Region)", "table Customer",
                                            "table Order Line", "table shared", "table x'y\\z"};
    EXPECT_EQ(Catalogue(first_), expected);
    // The next line dereferences the result of Find, so a missing table has to end the test here.
    ASSERT_NE(Find(first_, u"Customer"), nullptr);
    Find(first_, u"Customer")->LoadFieldsOnDemand();
    EXPECT_EQ(Fields(*Find(first_, u"Customer")).size(), 3u);

    // Emptying the container first means that the equal result below comes from the second load
    // and not from objects left over. Pointers obtained from Find before this must not be used
    // again.
    container_.Clear();
    container_.LoadMetadata(nullptr, nullptr);
    EXPECT_EQ(Catalogue(first_), expected);
    EXPECT_EQ(Catalogue(second_), (std::vector<std::string>{"table only_second", "table shared"}));
}

} // namespace
} // namespace velmar::test
