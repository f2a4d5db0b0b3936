/*
 * Compares the SQL:2003 syntax provider with the SQL-92 one and checks the INFORMATION_SCHEMA
 * switch that both have. A table of questions is put to both providers and their answers are
 * compared as text. Further tests cover copying, stored properties and change notices. The last
 * ones attach providers to recording connections through a context, then look at the statements
 * sent and the calls made with the switch on and off.
 */
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "rtl/Unicode.h"
#include "sql/RecordedCatalog.h"
#include "sql/StandIn.h"
#include "sql/TestMetadataProvider.h"
#include "sql/WideStrings.h"
#include "sql/engine/Dialect.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

std::string Shown(bool value) { return value ? "true" : "false"; }
std::string Shown(const std::u16string& value) { return Utf16ToUtf8(value); }
// Calls a list-filling method through a member pointer and joins the names with ", ", so the order
// of the names counts in the comparison as well as the names themselves.
std::string Shown(void (TacBaseSyntaxProvider::*list)(TacWideStrings&) const, const TacBaseSyntaxProvider& provider) {
    TacWideStrings names;
    // An entry put in beforehand: the expected answers do not contain it, so a provider that
    // appends to the list instead of replacing its contents fails.
    names.Add(u"left over");
    (provider.*list)(names);
    std::string text;
    for (int i = 0; i < names.GetCount(); ++i) text += (i == 0 ? "" : ", ") + Utf16ToUtf8(names.Get(i));
    return text;
}

// One answer of the two standard dialects, side by side.
struct AnswerCase {
    const char* Question;
    // Takes the base class, so one lambda puts the same question to both providers and the call
    // goes to whichever overrides it has.
    std::function<std::string(const TacBaseSyntaxProvider&)> Ask;
    std::string SQL92;
    std::string SQL2003;
};

const char* const kSQL92Functions = "Position, Char_Length, Character_Length, Octet_Length, Bit_Length, Extract, "
                                    "SubString, Upper, Lower, Convert, Translate, Trim, Current_Time, "
                                    "Current_Timestamp, NullIf, Coalesce";
// Differs from the SQL-92 list in both directions: Bit_Length is missing, while names such as
// Cardinality, Width_Bucket, LocalTime and Set are new.
const char* const kSQL2003Functions =
    "Position, Char_Length, Character_Length, Octet_Length, Extract, Cardinality, Abs, Mod, Ln, Exp, Power, SqRt, "
    "Floor, Ceil, Ceiling, Width_Bucket, SubString, Upper, Lower, Convert, Translate, Trim, Overlay, Normalize, "
    "Current_Time, LocalTime, Current_Timestamp, LocalTimestamp, NullIf, Coalesce, Set";

const std::vector<AnswerCase>& AnswerCases() {
    using P = const TacBaseSyntaxProvider;
    // Built on the first call and kept, so the reference returned stays valid for the rest of the
    // run.
    static const std::vector<AnswerCase> cases = {
        {"description", [](P& p) { return Shown(p.GetDescription()); }, "ANSI SQL92", "ANSI SQL2003"},
        {"dialect", [](P& p) { return std::string(p.GetDialect()->Name()); }, "sql92", "sql2003"},
        {"functions", [](P& p) { return Shown(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, p); }, kSQL92Functions,
         kSQL2003Functions},
        {"set operators", [](P& p) { return Shown(&TacBaseSyntaxProvider::GetSetOperators, p); },
         "Union, Union All, Except, Intersect", "Union, Union All, Except, Intersect"},
        {"star aggregates", [](P& p) { return Shown(&TacBaseSyntaxProvider::GetStarAggregateNames, p); }, "Count",
         "Count"},
        {"distinct aggregates", [](P& p) { return Shown(&TacBaseSyntaxProvider::GetDistinctAggregateNames, p); },
         "Avg, Count, Max, Min, Sum", "Avg, Count, Max, Min, Sum"},
        {"comparison operators", [](P& p) { return Shown(&TacBaseSyntaxProvider::GetComparisonOperators, p); },
         "=, >, >=, <, <=, <>", "=, >, >=, <, <=, <>"},
        {"condition as value", [](P& p) { return Shown(p.AllowsConditionAsValue()); }, "false", "true"},
        {"common table expressions", [](P& p) { return Shown(p.SupportsCommonTableExpressions()); }, "false", "true"},
        {"recursive common table expressions", [](P& p) { return Shown(p.SupportsRecursiveCTE()); }, "true", "true"},
        {"nulls ordering", [](P& p) { return Shown(p.SupportsNullsOrdering()); }, "false", "true"},
        {"databases", [](P& p) { return Shown(p.SupportsDatabases()); }, "true", "true"},
        {"schemas", [](P& p) { return Shown(p.SupportsSchemas()); }, "true", "true"},
        {"case rule", [](P& p) { return std::to_string(static_cast<int>(p.GetIdentCaseSens())); }, "0", "0"},
        {"quotes", [](P& p) { return Shown(p.GetOpeningQuote() + p.GetClosingQuote()); }, "\"\"", "\"\""},
        {"upper function", [](P& p) { return Shown(p.GetUpperFunctionName()); }, "upper", "upper"},
        {"detection", [](P& p) { return std::to_string(p.DetectServer(StandIn<TacBaseMetadataProvider>())); }, "3",
         "3"},
        {"length of VARCHAR, National Character, varbinary",
         [](P& p) {
             // Three answers run together without a separator, so "falsefalsefalse" means that
             // each of the three types can take a length.
             return Shown(p.HasNoLength(u"VARCHAR")) + Shown(p.HasNoLength(u"National Character")) +
                    Shown(p.HasNoLength(u"varbinary"));
         },
         "falsefalsefalse", "falsefalsefalse"},
        {"length of integer, date, bit varying",
         [](P& p) {
             // Here "true" says the type has no length; bit varying is answered that way by both
             // providers, although varbinary is not.
             return Shown(p.HasNoLength(u"integer")) + Shown(p.HasNoLength(u"date")) +
                    Shown(p.HasNoLength(u"bit varying"));
         },
         "truetruetrue", "truetruetrue"},
    };
    return cases;
}

TEST(SQL2003SyntaxProviderTest, AnswersBesideTheSQL92Provider) {
    const TacSQL92SyntaxProvider sql92;
    const TacSQL2003SyntaxProvider sql2003;
    // The switch is off in a new provider, which the tests below rely on when they expect false
    // without setting it.
    EXPECT_FALSE(sql2003.UseInformationSchema());
    for (const AnswerCase& c : AnswerCases()) {
        SCOPED_TRACE(c.Question);
        EXPECT_EQ(c.Ask(sql92), c.SQL92);
        EXPECT_EQ(c.Ask(sql2003), c.SQL2003);
    }
}

// Covers three pairs: between two SQL:2003 providers the switch is copied, while from SQL-92 to
// SQL:2003 and the other way it is not. The case rule is expected to come over from an SQL-92
// source as well.
TEST(SQL2003SyntaxProviderTest, AssignCopiesTheInformationSchemaSwitchOnlyFromAnotherSQL2003Provider) {
    TacSQL2003SyntaxProvider source;
    source.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveLowerCase);
    source.SetUseInformationSchema(true);
    source.SetDenyIntoClause(true);
    TacSQL2003SyntaxProvider target;
    int changes = 0;
    // Added before Assign, so that the notices Assign causes are counted.
    target.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    target.Assign(source);
    EXPECT_EQ(target.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveLowerCase);
    EXPECT_TRUE(target.UseInformationSchema());
    EXPECT_TRUE(target.DenyIntoClause());
    // Three settings were assigned, but the handlers hear of one change.
    EXPECT_EQ(changes, 1);

    TacSQL92SyntaxProvider sql92;
    sql92.SetUseInformationSchema(true);
    sql92.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase);
    TacSQL2003SyntaxProvider fromSQL92;
    fromSQL92.Assign(sql92);
    EXPECT_EQ(fromSQL92.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveUpperCase);
    // The source has the switch on, so false here shows that it was left out, not that there was
    // nothing to copy.
    EXPECT_FALSE(fromSQL92.UseInformationSchema());

    // Nor does an SQL-92 provider take the switch from an SQL:2003 one.
    TacSQL92SyntaxProvider toSQL92;
    toSQL92.Assign(source);
    EXPECT_FALSE(toSQL92.UseInformationSchema());
}

TEST(SQL2003SyntaxProviderTest, PublishesTheCaseRuleAndTheInformationSchemaSwitch) {
    TacSQL2003SyntaxProvider provider;
    // A provider with its initial settings has no properties to write.
    EXPECT_TRUE(provider.WriteProperties().empty());
    int changes = 0;
    provider.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    // Values arrive as text, the case rule by the name of its enumerator. Both properties are read
    // in one call, which again counts as one change.
    provider.ReadProperties({{"UseInformationSchema", "True", {}}, {"IdentCaseSens", "icsSensitiveLowerCase", {}}});
    EXPECT_TRUE(provider.UseInformationSchema());
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveLowerCase);
    EXPECT_EQ(changes, 1);
    // A property that this provider does not publish is refused with an exception, not ignored.
    EXPECT_THROW(provider.ReadProperties({{"DetectServerVersion", "False", {}}}), EReadError);
}

// Both dialects over one recorded connection that offers the INFORMATION_SCHEMA views.
template <class Provider>
struct InformationSchemaFixture {
    // The order of these members matters: Table is initialized with Context, so Context has to be
    // declared before it, and both providers come earlier so that they outlive the context
    // pointing to them.
    Provider Syntax;
    RecordedCatalogProvider Connection;
    TacBaseSQLContext Context;
    TacMetadataTable Table{nullptr, Context};

    explicit InformationSchemaFixture(bool useInformationSchema) {
        Context.SetSyntaxProvider(&Syntax);
        Context.SetMetadataProvider(&Connection);
        Syntax.SetUseInformationSchema(useInformationSchema);
        Table.SetSchema(TastTokenIdentifier::CreateWithCase(Context, u"dbo", false).get());
        // The apostrophe cannot stand unchanged inside an SQL string literal, so the comparison of
        // the two dialects also covers how they write such a name.
        Table.SetName(TastTokenIdentifier::CreateWithCase(Context, u"O'Hara", true).get());
        for (const char16_t* view : {u"INFORMATION_SCHEMA.COLUMNS", u"INFORMATION_SCHEMA.TABLE_CONSTRAINTS",
                                     u"INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE", u"information_schema.tables"})
            Connection.Selectable.insert(view);
        // The reply to the statement containing this fragment: two columns and one row, ID of type
        // integer, from which the table should get exactly one field.
        Connection.Answers.push_back(
            {u"order by c.ORDINAL_POSITION", {{"COLUMN_NAME"}, {"DATA_TYPE"}}, {{"ID", "integer"}}});
    }
    // Detaches both providers from the context while all the members still exist.
    ~InformationSchemaFixture() {
        Context.SetMetadataProvider(nullptr);
        Context.SetSyntaxProvider(nullptr);
    }
    // What the dialect sends for the table's columns and the current database.
    std::vector<std::u16string> Load() {
        // The fields are loaded before the database is asked for, and both fixtures go through
        // this same order, so their lists of statements can be compared one by one.
        Syntax.LoadFieldsFromCatalog(Context, Table);
        Syntax.GetDefaultDatabase(Context);
        return Connection.Sent;
    }
};

TEST(SQL2003SyntaxProviderTest, ReadsTheInformationSchemaAsTheSQL92ProviderDoesAndOnlyWhenToldTo) {
    InformationSchemaFixture<TacSQL92SyntaxProvider> sql92(true);
    InformationSchemaFixture<TacSQL2003SyntaxProvider> sql2003(true);
    // Each fixture has its own connection, so neither list contains statements of the other
    // dialect.
    const std::vector<std::u16string> sent = sql2003.Load();
    EXPECT_EQ(sent, sql92.Load());
    EXPECT_EQ(sql2003.Connection.CountSent(u"order by c.ORDINAL_POSITION"), 1);
    EXPECT_EQ(sql2003.Table.GetFields().GetCount(), 1);

    InformationSchemaFixture<TacSQL2003SyntaxProvider> off(false);
    off.Syntax.LoadFieldsFromCatalog(off.Context, off.Table);
    // With the switch off, loading the fields sends no statement, although the connection has the
    // views and an answer ready.
    EXPECT_TRUE(off.Connection.Sent.empty());

    TestMetadataProvider connection;
    TacSQL2003SyntaxProvider provider;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    context.SetMetadataProvider(&connection);
    // With the switch off, objects and relations are left to the connection's own loading methods:
    // the two calls are recorded and no statement is sent.
    provider.LoadObjects(context, StandIn<TacMetadataContainer>(), nullptr, nullptr);
    provider.LoadRelations(context, StandIn<TacMetadataContainer>(), nullptr, nullptr);
    EXPECT_TRUE(connection.Sent.empty());
    EXPECT_EQ(connection.Calls, (std::vector<std::string>{"LoadObjects", "LoadRelations"}));
    provider.SetUseInformationSchema(true);
    // From here the connection opens no query, so the views cannot be read even though the switch
    // is now on.
    connection.Opens = false;
    connection.Calls.clear();
    provider.LoadObjects(context, StandIn<TacMetadataContainer>(), nullptr, nullptr);
    // The provider has sent at least one statement, and still the connection's own LoadObjects was
    // called once, as the fallback. Sent was empty before this call, so what it holds now comes
    // from it.
    EXPECT_EQ(connection.Calls, std::vector<std::string>{"LoadObjects"});
    EXPECT_FALSE(connection.Sent.empty());
    context.SetMetadataProvider(nullptr);
    context.SetSyntaxProvider(nullptr);
}

} // namespace
} // namespace velmar::test
