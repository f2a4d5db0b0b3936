/*
 * Tests the syntax provider that finds out a connection's dialect and then speaks it. A fixture
 * joins a fake connection, the auto provider and a context; a metadata operation runs the
 * detection, after which a recording provider shows which calls were handed on. Two tables split
 * the base's virtual operations into forwarded and kept ones, and a scan of the base's header
 * checks that none is left out. Further tests follow the active provider before detection, after a
 * reconnection, after a failed probe and over recorded server answers. The fixtures share one
 * process-wide list of registered providers.
 */
#include "DetectionStandIns.h"
#include "RecordingSyntaxProvider.h"

#include "dialects/auto/AutoSyntaxProvider.h"
#include "dialects/auto/SyntaxProviderRegistration.h"
#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "rtl/Unicode.h"
#include "sql/RecordedCatalog.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/WideStrings.h"
#include "sql/tree/NodeBase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The connection of a server that speaks SQL-92.
class SQL92Server : public TestMetadataProvider {};

// The SQL-92 dialect, sure of the SQL-92 server.
class ClaimingSQL92Provider : public TacSQL92SyntaxProvider {
public:
    explicit ClaimingSQL92Provider(TacUpdatablePersistent* owner) : TacSQL92SyntaxProvider(owner) {}
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override {
        // Answers 2 for an SQL92Server and 3 for other connections. Both test providers stay
        // registered for the whole run, so this one has to step back from a RecordingServer or a
        // recorded catalog, or those tests would end up with the SQL-92 dialect.
        return dynamic_cast<SQL92Server*>(&metadataProvider) != nullptr ? 2 : 3;
    }
};

// The recording provider and the claiming SQL-92 one take part in the program's detection, asked before every
// dialect.
void RegisterRecordingProvider() {
    // Static storage keeps both entries alive until the process ends, since the list they are
    // registered in outlives each single test.
    static const TacSyntaxProviderClass recording{"RecordingSyntaxProvider",
                                                  &TacSyntaxProviderClass::Construct<RecordingSyntaxProvider>, 0};
    static const TacSyntaxProviderClass sql92{"ClaimingSQL92Provider",
                                              &TacSyntaxProviderClass::Construct<ClaimingSQL92Provider>, 0};
    // Every fixture calls this function, but the list is shared by the process; the flag keeps a
    // second fixture from registering the same two classes again.
    static std::once_flag registered;
    std::call_once(registered, [] {
        GetSyntaxProvidersList().Register(recording);
        GetSyntaxProvidersList().Register(sql92);
    });
}

// An auto provider on a context over a connection.
template <class Server>
struct AutoFixture {
    // Members are destroyed in reverse order, so the context goes first, then the auto provider,
    // then the connection: what is pointed to outlives what points to it.
    Server Connection;
    TacAutoSyntaxProvider Auto;
    TacBaseSQLContext Context;
    // Counts the change notices of the auto provider. The tests read detections off it, as picking
    // a provider raises it by one.
    int Changes = 0;

    AutoFixture() {
        RegisterRecordingProvider();
        Context.SetSyntaxProvider(&Auto);
        Context.SetMetadataProvider(&Connection);
        // Added after the context is wired up, so the setters above cannot add to the count and a
        // test starts from 0.
        Auto.AddChangeHandler([this](TacUpdatablePersistent*) { ++Changes; });
    }
    // Takes the context off both providers while all three objects still exist. The connection may
    // already have been replaced or removed by a test; setting null works in either case.
    ~AutoFixture() {
        Context.SetMetadataProvider(nullptr);
        Context.SetSyntaxProvider(nullptr);
    }
    // The shortest way for a test to trigger detection: a metadata operation, whose container
    // argument matters to none of the checks.
    void LoadObjects() { Auto.LoadObjects(Context, StandIn<TacMetadataContainer>(), nullptr, nullptr); }
    // Usable only while the recording provider is the active one. With another provider active,
    // such as the universal one before detection, the cast to a reference throws std::bad_cast.
    RecordingSyntaxProvider& Recording() { return dynamic_cast<RecordingSyntaxProvider&>(Auto.GetActiveProvider()); }
};

// The Shown overloads turn each kind of answer into text, so that operations with different return
// types fit one table and two answers can be compared as strings.
std::string Shown(bool value) { return value ? "true" : "false"; }
std::string Shown(int value) { return std::to_string(value); }
std::string Shown(const std::u16string& value) { return Utf16ToUtf8(value); }
// Tells only whether a pointer is set, which suits objects made anew on each call, whose addresses
// differ. Pointers to types without an overload of their own come here and not to the bool
// overload, because the language ranks the conversion to void* above the one to bool.
std::string Shown(const void* value) { return value == nullptr ? "null" : "set"; }
// Shows the name and not just "set", so that answering with the wrong dialect is noticed.
std::string Shown(const TacDialect* value) { return value == nullptr ? "null" : std::string(value->Name()); }
std::string Shown(TacIdentCaseSensitivity value) { return std::to_string(static_cast<int>(value)); }
std::string Shown(const TastNodeHandle& value) { return value ? "node" : "none"; }
// Keeps the recording provider's own form apart from all others: "recorded" proves that the answer
// came from it, while "other" would mean that some different provider was asked.
std::string Shown(TacQBPropertiesFormClass value) {
    return value == nullptr ? "null" : value == &RecordingSyntaxProvider::NoForm ? "recorded" : "other";
}
std::string Shown(const TacWideStrings& list) {
    std::string text;
    // A separator follows each name, also the last, so a list of "a" and "b" reads "a;b;" and a
    // list with one empty name reads ";", distinct from the empty text of an empty list.
    for (int i = 0; i < list.GetCount(); ++i) text += Utf16ToUtf8(list.Get(i)) + ";";
    return text;
}

// Calls one operation of the base on a provider with the fixture's context and shows its answer.
using Operation = std::function<std::string(TacBaseSyntaxProvider&, TacBaseSQLContext&)>;

// Name has to be spelled exactly like the method that Call invokes: it is compared with the names
// the recording provider notes and with those read from the base's header.
struct OperationCase {
    const char* Name;
    Operation Call;
};

// The getter is a template argument, so every list operation gets a plain function of its own that
// fits Operation, and a table entry needs no lambda to collect the names.
template <void (TacBaseSyntaxProvider::*List)(TacWideStrings&) const>
std::string ListOf(TacBaseSyntaxProvider& provider, TacBaseSQLContext&) {
    TacWideStrings names;
    (provider.*List)(names);
    return Shown(names);
}

// Short names for arguments the tables repeat. The tests check which operation is reached and what
// it answers, not what these objects hold.
const TacRecordView& Records() { return StandIn<TacRecordView>(); }
const TSQLQualifiedName& Name() { return StandIn<TSQLQualifiedName>(); }
TacMetadataObject& Object() { return StandIn<TacMetadataObject>(); }

// Every operation of the base that the auto provider hands to its active provider.
const std::vector<OperationCase>& ForwardedOperations() {
    using P = TacBaseSyntaxProvider;
    using C = TacBaseSQLContext;
    // An operation without a result uses the comma operator to call it and then yield an empty
    // text; for those, the recorded call is the real check. Entries that take a metadata provider
    // dereference the context's, so they may run only while one is set. A new forwarded operation
    // belongs here, and also in kDetectingOperations if it takes a context and answers from the
    // connection's dialect.
    static const std::vector<OperationCase> operations = {
        {"GetDialect", [](P& p, C&) { return Shown(p.GetDialect()); }},
        {"ConfigureScanner", [](P& p, C&) { return p.ConfigureScanner(StandIn<TacBaseScanner>()), ""; }},
        {"NewScanner", [](P& p, C&) { return Shown(p.NewScanner(kSQL92Dialect).get()); }},
        {"ConfigureParser", [](P& p, C&) { return p.ConfigureParser(StandIn<TacBaseParser>()), ""; }},
        {"BuildSelectStatement", [](P& p, C& c) { return Shown(p.BuildSelectStatement(c, Records())); }},
        {"BuildFromObject", [](P& p, C& c) { return Shown(p.BuildFromObject(c, Records())); }},
        {"BuildExpression", [](P& p, C& c) { return Shown(p.BuildExpression(c, Records())); }},
        {"BuildSearchCondition", [](P& p, C& c) { return Shown(p.BuildSearchCondition(c, Records())); }},
        {"BuildSelectItem", [](P& p, C& c) { return Shown(p.BuildSelectItem(c, Records())); }},
        {"BuildDatabaseObject", [](P& p, C& c) { return Shown(p.BuildDatabaseObject(c, Records())); }},
        {"BuildIdentifier", [](P& p, C& c) { return Shown(p.BuildIdentifier(c, Records())); }},
        {"FindExtenderClass",
         [](P& p, C&) { return Shown(static_cast<const void*>(p.FindExtenderClass(StandIn<TastNodeClass>(), true))); }},
        {"GetIdentCaseSens", [](P& p, C&) { return Shown(p.GetIdentCaseSens()); }},
        {"SetIdentCaseSens", [](P& p, C&) { return p.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive), ""; }},
        {"GetOpeningQuote", [](P& p, C&) { return Shown(p.GetOpeningQuote()); }},
        {"GetClosingQuote", [](P& p, C&) { return Shown(p.GetClosingQuote()); }},
        {"KeepsQuotes", [](P& p, C&) { return Shown(p.KeepsQuotes(u"name")); }},
        {"IsOwnWord", [](P& p, C&) { return Shown(p.IsOwnWord(u"current_date")); }},
        {"OwnWords", [](P& p, C&) { return Shown(static_cast<int>(p.OwnWords().size())); }},
        {"FoldsOnlyAsciiLetters", [](P& p, C&) { return Shown(p.FoldsOnlyAsciiLetters()); }},
        {"GetStarAggregateNames", &ListOf<&P::GetStarAggregateNames>},
        {"GetNonDistinctAggregateNames", &ListOf<&P::GetNonDistinctAggregateNames>},
        {"GetDistinctAggregateNames", &ListOf<&P::GetDistinctAggregateNames>},
        {"GetBuiltinFunctionNames", &ListOf<&P::GetBuiltinFunctionNames>},
        {"GetComparisonOperators", &ListOf<&P::GetComparisonOperators>},
        {"GetSetOperators", &ListOf<&P::GetSetOperators>},
        {"FindFieldIndex", [](P& p, C&) { return Shown(p.FindFieldIndex(Name(), StandIn<TacMetadataFieldsList>())); }},
        {"MatchObjectPrefix", [](P& p, C&) { return Shown(p.MatchObjectPrefix(Name(), Name())); }},
        {"ReservedHook", [](P& p, C&) { return p.ReservedHook(7), ""; }},
        {"SupportsJoinSyntax", [](P& p, C&) { return Shown(p.SupportsJoinSyntax()); }},
        {"RequiresNestedJoins", [](P& p, C&) { return Shown(p.RequiresNestedJoins()); }},
        {"SupportsPlusOuterJoin", [](P& p, C&) { return Shown(p.SupportsPlusOuterJoin()); }},
        {"SupportsStarEqualOuterJoin", [](P& p, C&) { return Shown(p.SupportsStarEqualOuterJoin()); }},
        {"SupportsCrossJoin", [](P& p, C&) { return Shown(p.SupportsCrossJoin()); }},
        {"AllowsConditionAsValue", [](P& p, C&) { return Shown(p.AllowsConditionAsValue()); }},
        {"AllowsObjectAllColumns", [](P& p, C&) { return Shown(p.AllowsObjectAllColumns()); }},
        {"AllowsQualifiedObjectAllColumns", [](P& p, C&) { return Shown(p.AllowsQualifiedObjectAllColumns()); }},
        {"SpareCapability39", [](P& p, C&) { return Shown(p.SpareCapability39()); }},
        {"SpareCapability40", [](P& p, C&) { return Shown(p.SpareCapability40()); }},
        {"SpareCapability41", [](P& p, C&) { return Shown(p.SpareCapability41()); }},
        {"AllowsUnionSubQueries", [](P& p, C&) { return Shown(p.AllowsUnionSubQueries()); }},
        {"AllowsUnionBrackets", [](P& p, C&) { return Shown(p.AllowsUnionBrackets()); }},
        {"AllowsDerivedTables", [](P& p, C&) { return Shown(p.AllowsDerivedTables()); }},
        {"SupportsCommonTableExpressions", [](P& p, C&) { return Shown(p.SupportsCommonTableExpressions()); }},
        {"SupportsRecursiveCTE", [](P& p, C&) { return Shown(p.SupportsRecursiveCTE()); }},
        {"SupportsNullsOrdering", [](P& p, C&) { return Shown(p.SupportsNullsOrdering()); }},
        {"SortsByAliasFirst", [](P& p, C&) { return Shown(p.SortsByAliasFirst()); }},
        {"AllowsUnionSubQueriesInSubQuery", [](P& p, C&) { return Shown(p.AllowsUnionSubQueriesInSubQuery()); }},
        {"AllowsUnionBracketsInSubQuery", [](P& p, C&) { return Shown(p.AllowsUnionBracketsInSubQuery()); }},
        {"AllowsDerivedTablesInSubQuery", [](P& p, C&) { return Shown(p.AllowsDerivedTablesInSubQuery()); }},
        {"SpareCapability52", [](P& p, C&) { return Shown(p.SpareCapability52()); }},
        {"SupportsDatabases", [](P& p, C&) { return Shown(p.SupportsDatabases()); }},
        {"SupportsSchemas", [](P& p, C&) { return Shown(p.SupportsSchemas()); }},
        {"WritesEmptyFunctionParens", [](P& p, C&) { return Shown(p.WritesEmptyFunctionParens()); }},
        {"RequiresOuterKeyword", [](P& p, C&) { return Shown(p.RequiresOuterKeyword()); }},
        {"RequiresInnerKeyword", [](P& p, C&) { return Shown(p.RequiresInnerKeyword()); }},
        {"RequiresAsForExpressionAlias", [](P& p, C&) { return Shown(p.RequiresAsForExpressionAlias()); }},
        {"RequiresAsForObjectAlias", [](P& p, C&) { return Shown(p.RequiresAsForObjectAlias()); }},
        {"GetUpperFunctionName", [](P& p, C&) { return Shown(p.GetUpperFunctionName()); }},
        {"GetPropertiesFormClass",
         [](P& p, C&) { return Shown(p.GetPropertiesFormClass(StandIn<TacQueryBuilderControlOwner>())); }},
        {"GetDescription", [](P& p, C&) { return Shown(p.GetDescription()); }},
        {"AccessCatalogue", [](P& p, C&) { return Shown(p.AccessCatalogue().has_value()); }},
        {"DetectServer", [](P& p, C& c) { return Shown(p.DetectServer(*c.MetadataProvider())); }},
        {"UpdateServerVersion", [](P& p, C& c) { return p.UpdateServerVersion(*c.MetadataProvider()), ""; }},
        {"GetFieldsProbeSQL", [](P& p, C&) { return Shown(p.GetFieldsProbeSQL(u"a", u"t")); }},
        {"GetTableFieldsProbeSQL", [](P& p, C&) { return Shown(p.GetTableFieldsProbeSQL(u"a", u"t")); }},
        {"GetViewFieldsProbeSQL", [](P& p, C&) { return Shown(p.GetViewFieldsProbeSQL(u"a", u"v")); }},
        {"GetProcedureFieldsProbeSQL", [](P& p, C&) { return Shown(p.GetProcedureFieldsProbeSQL(u"a", u"f", u"1")); }},
        {"GetSynonymFieldsProbeSQL", [](P& p, C&) { return Shown(p.GetSynonymFieldsProbeSQL(u"a", u"s")); }},
        {"WrapTableFunction", [](P& p, C&) { return Shown(p.WrapTableFunction(u"f()")); }},
        {"HasPrecisionAndScale", [](P& p, C&) { return Shown(p.HasPrecisionAndScale(u"float")); }},
        {"HasNoLength", [](P& p, C&) { return Shown(p.HasNoLength(u"varchar")); }},
        {"GetDatabaseNames", [](P& p, C& c) { return p.GetDatabaseNames(c, StandIn<TSQLQualifiedNamesList>()), ""; }},
        {"LoadObjects",
         [](P& p, C& c) { return p.LoadObjects(c, StandIn<TacMetadataContainer>(), nullptr, nullptr), ""; }},
        {"LoadRelations",
         [](P& p, C& c) { return p.LoadRelations(c, StandIn<TacMetadataContainer>(), nullptr, nullptr), ""; }},
        {"LoadQueryFields",
         [](P& p, C& c) { return p.LoadQueryFields(c, u"select 1", StandIn<TacMetadataFieldsList>()), ""; }},
        {"LoadTableFields", [](P& p, C& c) { return p.LoadTableFields(c, Object()), ""; }},
        {"LoadViewFields", [](P& p, C& c) { return p.LoadViewFields(c, Object()), ""; }},
        {"LoadProcedureFields",
         [](P& p, C& c) { return p.LoadProcedureFields(c, StandIn<TacMetadataProcedure>()), ""; }},
        {"LoadSynonymFields", [](P& p, C& c) { return p.LoadSynonymFields(c, Object()), ""; }},
        {"LoadFieldsFromCatalog", [](P& p, C& c) { return p.LoadFieldsFromCatalog(c, Object()), ""; }},
        {"LoadTableFieldsFromCatalog", [](P& p, C& c) { return p.LoadTableFieldsFromCatalog(c, Object()), ""; }},
        {"LoadViewFieldsFromCatalog", [](P& p, C& c) { return p.LoadViewFieldsFromCatalog(c, Object()), ""; }},
        {"LoadProcedureParametersFromCatalog",
         [](P& p, C& c) { return p.LoadProcedureParametersFromCatalog(c, Object()), ""; }},
        {"LoadProcedureFieldsFromCatalog",
         [](P& p, C& c) { return p.LoadProcedureFieldsFromCatalog(c, Object()), ""; }},
        {"LoadSynonymFieldsFromCatalog", [](P& p, C& c) { return p.LoadSynonymFieldsFromCatalog(c, Object()), ""; }},
        {"GetDefaultDatabase", [](P& p, C& c) { return Shown(p.GetDefaultDatabase(c)); }},
        {"GetDefaultSchemas",
         [](P& p, C& c) { return p.GetDefaultSchemas(c, StandIn<TSQLIdentifiersCollection>()), ""; }},
        {"GetPublicSchemaName", [](P& p, C& c) { return Shown(p.GetPublicSchemaName(c)); }},
    };
    return operations;
}

// The operations the auto provider answers itself, with the base's answers on its own fields, whatever
// dialect it detected.
const std::vector<OperationCase>& OwnOperations() {
    using P = TacBaseSyntaxProvider;
    using C = TacBaseSQLContext;
    // SetDetectServerVersion comes last because it alters the provider it is called on; the
    // operations before it are thus compared on untouched settings.
    static const std::vector<OperationCase> operations = {
        {"AcceptsPlainIdentifier", [](P& p, C&) { return Shown(p.AcceptsPlainIdentifier(u"name")); }},
        {"SupportsFullOuterJoin", [](P& p, C&) { return Shown(p.SupportsFullOuterJoin()); }},
        {"SupportsGroupByStar", [](P& p, C&) { return Shown(p.SupportsGroupByStar()); }},
        {"RequiresFromClause", [](P& p, C&) { return Shown(p.RequiresFromClause()); }},
        {"GetDummyRowSource", [](P& p, C&) { return Shown(p.GetDummyRowSource()); }},
        {"GetSchemaNames",
         [](P& p, C& c) { return p.GetSchemaNames(c, StandIn<TSQLIdentifiersCollection>(), nullptr), ""; }},
        {"LoadUserAggregates",
         [](P& p, C& c) { return p.LoadUserAggregates(c, StandIn<TacMetadataContainer>(), nullptr), ""; }},
        {"SetDetectServerVersion", [](P& p, C&) { return p.SetDetectServerVersion(false), ""; }},
    };
    return operations;
}

// Each operation runs twice, first on the recording provider itself for the expected answer, then
// through the auto provider. For GetOpeningQuote, the second run must give the same quote and
// leave exactly one recorded call of that name.
TEST(AutoSyntaxProviderTest, EveryForwardedOperationReachesTheDetectedProviderWithItsAnswer) {
    AutoFixture<RecordingServer> f;
    f.LoadObjects();
    ASSERT_TRUE(f.Auto.HasDetectedProvider());
    RecordingSyntaxProvider& recording = f.Recording();
    for (const OperationCase& operation : ForwardedOperations()) {
        SCOPED_TRACE(operation.Name);
        recording.Calls.clear();
        const std::string direct = operation.Call(recording, f.Context);
        // The direct call was recorded too; without this second clearing the list would hold the
        // name twice and the comparison below would fail.
        recording.Calls.clear();
        EXPECT_EQ(operation.Call(f.Auto, f.Context), direct);
        // Comparing the whole list also rules out extra calls, such as a repeated detection or a
        // second operation asked along the way.
        EXPECT_EQ(recording.Calls, std::vector<std::string>{operation.Name});
    }
}

TEST(AutoSyntaxProviderTest, TheOperationsItKeepsGiveTheBaseAnswersWhateverTheDialectAnswers) {
    AutoFixture<RecordingServer> f;
    f.LoadObjects();
    RecordingSyntaxProvider& recording = f.Recording();
    // A plain base object serves as the yardstick, so a changed default in the base needs no
    // change here.
    TacBaseSyntaxProvider base;
    for (const OperationCase& operation : OwnOperations()) {
        SCOPED_TRACE(operation.Name);
        recording.Calls.clear();
        EXPECT_EQ(operation.Call(f.Auto, f.Context), operation.Call(base, f.Context));
        // Equal answers alone would not tell who gave them, as the recording provider might agree
        // with the base; the empty record shows it was not asked.
        EXPECT_TRUE(recording.Calls.empty());
    }
    // The last entry of the table switched this off on the auto provider; reading it back shows
    // that the setting landed in the provider's own field.
    EXPECT_FALSE(f.Auto.DetectServerVersion());
}

// The names of the virtual operations the provider base declares.
std::set<std::string> BaseVirtualOperations() {
    // The header is read from the source tree when the test runs. If it cannot be opened the text
    // is empty, the search for the class finds nothing, and substr then throws std::out_of_range,
    // so the test fails and does not pass on an empty set.
    std::ifstream file(std::string(VELMAR_SOURCE_DIR) + "/src/sql/SyntaxProvider.h");
    std::stringstream read;
    read << file.rdbuf();
    const std::string text = read.str();
    // The space at the end of the searched text skips a forward declaration, where a semicolon
    // follows the name, and classes whose names merely begin the same way.
    const std::size_t start = text.find("class TacBaseSyntaxProvider ");
    // Only a closing brace at the start of a line ends the class, so an indented nested type or
    // function body does not cut it short.
    const std::size_t end = text.find("\n};", start);
    // Without the comments, which may speak of virtual operations.
    static const std::regex comment("//[^\n]*");
    const std::string body = std::regex_replace(text.substr(start, end - start), comment, "");
    // Takes the last word before the first opening parenthesis after "virtual": from "virtual int
    // DetectServer(" it captures "DetectServer". The skipped part may not contain a semicolon, a
    // brace or a parenthesis, so a match cannot run on into the next declaration. A function
    // declared without the word "virtual" is not found, even if it overrides one.
    static const std::regex declaration(R"(virtual\s+[^;{(]*?(\w+)\s*\()");
    std::set<std::string> names;
    // The iterator refers to body and declaration without copying them, so both need to be named
    // objects that outlive the loop. A default-constructed iterator marks the end.
    for (auto at = std::sregex_iterator(body.begin(), body.end(), declaration); at != std::sregex_iterator(); ++at)
        names.insert((*at)[1].str());
    return names;
}

// A virtual operation the base gains must be forwarded, or stated as one the auto provider keeps, or its answer
// would come from the base instead of the connection's dialect.
TEST(AutoSyntaxProviderTest, TheTablesCoverEveryVirtualOperationOfTheBase) {
    const std::set<std::string> declared = BaseVirtualOperations();
    // A floor for the scan: should the header's layout change so that the pattern finds few
    // declarations, the loop over the declared names would have little to check and could pass for
    // no reason.
    ASSERT_GT(declared.size(), 50U);
    std::set<std::string> covered;
    // Both tables feed one set, and insert reports false for a name already there, so an operation
    // listed twice, or as both forwarded and kept, is an error.
    for (const auto* table : {&ForwardedOperations(), &OwnOperations()})
        for (const OperationCase& operation : *table)
            EXPECT_TRUE(covered.insert(operation.Name).second) << operation.Name;
    // The two loops check opposite directions: the first finds an operation new to the base, the
    // second a table entry left behind after the base dropped or renamed one.
    for (const std::string& name : declared) EXPECT_TRUE(covered.contains(name)) << name << " is in neither table";
    for (const std::string& name : covered) EXPECT_TRUE(declared.contains(name)) << name << " is not in the base";
}

TEST(AutoSyntaxProviderTest, BeforeDetectionItSpeaksTheDefaultUniversalProvider) {
    AutoFixture<RecordingServer> f;
    EXPECT_FALSE(f.Auto.HasDetectedProvider());
    // Compares addresses, so the auto provider has to use the shared default object itself and not
    // an equal one. The cast gives both sides the same pointer type.
    EXPECT_EQ(&f.Auto.GetActiveProvider(), static_cast<TacBaseSyntaxProvider*>(&DefaultUniversalSyntaxProvider()));
    EXPECT_EQ(f.Auto.GetDescription(), u"Universal Syntax");
    EXPECT_EQ(f.Auto.GetDialect(), DefaultUniversalSyntaxProvider().GetDialect());
    EXPECT_TRUE(DefaultUniversalSyntaxProvider().AutoDetectServer());
    EXPECT_EQ(DefaultUniversalSyntaxProvider().GetPreferredServer(), TacUniversalSyntaxServerType::ustMSSQL);
    EXPECT_EQ(f.Changes, 0);
}

// The scanner, the parser and the tree builders are the active provider's, and none of them detects.
TEST(AutoSyntaxProviderTest, ATextIsReadAndWrittenByTheDetectedDialect) {
    AutoFixture<SQL92Server> f;
    f.LoadObjects();
    // An SQL92Server is claimed by the SQL-92 provider registered for these tests, so the dialect
    // it yields is known exactly.
    ASSERT_EQ(f.Auto.GetDialect(), &kSQL92Dialect);
    const TastNodeHandle statement = f.Context.ParseSelectStatement(u"select a, \"b c\" from t where x <> 1");
    ASSERT_TRUE(statement);
    TSQLBuilderFast builder;
    // The writer spells keywords its own way, "Select" for "select", while the quoted name with a
    // space keeps its quotes; without them it would no longer read as one name.
    EXPECT_EQ(NodeCast<TastNode>(*statement).GetSQLText(builder), u"Select a, \"b c\" From t Where x <> 1");
    // The single change is that of LoadObjects; parsing and writing added none.
    EXPECT_EQ(f.Changes, 1);
}

TEST(AutoSyntaxProviderTest, TheFirstMetadataOperationDetectsOnceAndTellsTheContexts) {
    AutoFixture<RecordingServer> f;
    int contextChanges = 0;
    // Listens on the context, one step further than f.Changes, to see that the notice of the auto
    // provider is passed on.
    f.Context.AddSyntaxChangedHandler([&](TacBaseSQLContext*) { ++contextChanges; });
    f.LoadObjects();
    EXPECT_TRUE(f.Auto.HasDetectedProvider());
    EXPECT_EQ(f.Auto.GetActiveProvider().ClassName(), "RecordingSyntaxProvider");
    EXPECT_EQ(f.Auto.GetDescription(), u"Recorded");
    EXPECT_EQ(f.Changes, 1);
    EXPECT_EQ(contextChanges, 1);

    // Two different operations on the same connection: neither may detect again, so the count
    // stays at 1.
    f.Auto.LoadRelations(f.Context, StandIn<TacMetadataContainer>(), nullptr, nullptr);
    f.Auto.GetDefaultDatabase(f.Context);
    EXPECT_EQ(f.Changes, 1);
}

// What changes the active provider changes the auto provider, so its contexts hear of it; a provider no longer
// active is not heard.
TEST(AutoSyntaxProviderTest, ChangesOfTheActiveProviderReachItsContexts) {
    AutoFixture<RecordingServer> f;
    // Nothing is detected yet, so the default universal provider is the active one and its change
    // counts as the first.
    DefaultUniversalSyntaxProvider().Changed();
    EXPECT_EQ(f.Changes, 1);
    f.LoadObjects();
    EXPECT_EQ(f.Changes, 2);
    f.Recording().Changed();
    EXPECT_EQ(f.Changes, 3);
    // Since the detection this provider is no longer active, so the count stays at 3. It is shared
    // by the process, and a handler left on it would keep notifying the auto provider.
    DefaultUniversalSyntaxProvider().Changed();
    EXPECT_EQ(f.Changes, 3);
}

TEST(AutoSyntaxProviderTest, AConnectionThatCannotRunSQLGetsTheProviderForAnUnknownServerOnce) {
    AutoFixture<TestMetadataProvider> f;
    // Set before the first load, since the outcome of that one detection is kept.
    f.Connection.CanRun = false;
    f.LoadObjects();
    EXPECT_TRUE(f.Auto.HasDetectedProvider());
    // The provider for an unknown server is a separate universal object with its own settings: it
    // neither detects by itself nor prefers SQL Server, unlike the default one used before
    // detection.
    EXPECT_NE(&f.Auto.GetActiveProvider(), static_cast<TacBaseSyntaxProvider*>(&DefaultUniversalSyntaxProvider()));
    const auto* universal = dynamic_cast<const TacUniversalSyntaxProvider*>(&f.Auto.GetActiveProvider());
    ASSERT_NE(universal, nullptr);
    EXPECT_FALSE(universal->AutoDetectServer());
    EXPECT_EQ(universal->GetPreferredServer(), TacUniversalSyntaxServerType::ustUnknown);
    // No probe was sent at all, yet the load itself still arrived at the connection.
    EXPECT_TRUE(f.Connection.Sent.empty());
    EXPECT_EQ(f.Connection.Calls, std::vector<std::string>{"LoadObjects"});
    // The unknown server counts as a finished detection, so a second load leaves the count at 1.
    f.LoadObjects();
    EXPECT_EQ(f.Changes, 1);
}

// A reconnection may reach another server: the auto provider detects again on every new connection, and only
// then.
struct ReconnectCase {
    const char* Name;
    // Receives the fixture and an empty slot that owns a replacement connection, which must stay
    // alive while the context points to it.
    std::function<void(AutoFixture<RecordingServer>&, std::unique_ptr<RecordingServer>&)> Change;
    // Detections expected beyond the first one, including those that Change itself sets off.
    int Detections;
};

const ReconnectCase kReconnectCases[] = {
    {"the same connection", [](auto&, auto&) {}, 0},
    {"the connection opened anew", [](auto& f, auto&) { f.Connection.Reconnect(); }, 1},
    {"another metadata provider",
     [](auto& f, auto& other) {
         other = std::make_unique<RecordingServer>();
         f.Context.SetMetadataProvider(other.get());
     },
     1},
    {"the metadata provider gone and another in its place",
     [](auto& f, auto& other) {
         other = std::make_unique<RecordingServer>();
         f.Context.SetMetadataProvider(other.get());
         // Detects on the first replacement. Together with the load that the test makes after
         // Change, this gives the 2 detections of the case.
         f.LoadObjects();
         // Destroyed before its successor is created, so the new object may be given the same
         // address. Telling connections apart by address alone could then miss the change.
         other.reset();
         other = std::make_unique<RecordingServer>();
         f.Context.SetMetadataProvider(other.get());
     },
     2},
};

TEST(AutoSyntaxProviderTest, ANewConnectionIsDetectedAgain) {
    for (const ReconnectCase& c : kReconnectCases) {
        SCOPED_TRACE(c.Name);
        AutoFixture<RecordingServer> f;
        std::unique_ptr<RecordingServer> other;
        // The session is opened before the first detection, so in the case without a change no
        // later opening can be taken for a new connection.
        f.Connection.Connect();
        f.LoadObjects();
        ASSERT_EQ(f.Changes, 1);
        c.Change(f, other);
        f.LoadObjects();
        // With the metadata provider replaced twice the count is 3: one for the first load, one
        // for the load inside Change, one for the load above.
        EXPECT_EQ(f.Changes, 1 + c.Detections);
        EXPECT_TRUE(f.Auto.HasDetectedProvider());
        // The replacement is declared after the fixture and therefore destroyed before it;
        // detaching here keeps the context from pointing to a destroyed provider.
        f.Context.SetMetadataProvider(nullptr);
    }
}

// The operations that come with a context and take their answers from the connection's dialect.
const std::set<std::string> kDetectingOperations = {
    "GetDatabaseNames",
    "LoadObjects",
    "LoadRelations",
    "LoadQueryFields",
    "LoadTableFields",
    "LoadViewFields",
    "LoadProcedureFields",
    "LoadSynonymFields",
    "LoadFieldsFromCatalog",
    "LoadTableFieldsFromCatalog",
    "LoadViewFieldsFromCatalog",
    "LoadProcedureParametersFromCatalog",
    "LoadProcedureFieldsFromCatalog",
    "LoadSynonymFieldsFromCatalog",
    "GetDefaultDatabase",
    "GetDefaultSchemas",
    "GetPublicSchemaName",
};

TEST(AutoSyntaxProviderTest, EveryMetadataOperationDetectsFirst) {
    for (const OperationCase& operation : ForwardedOperations()) {
        if (!kDetectingOperations.contains(operation.Name)) continue;
        SCOPED_TRACE(operation.Name);
        // A fresh fixture for each operation, because the first one to detect would hide that a
        // later one does not.
        AutoFixture<RecordingServer> f;
        operation.Call(f.Auto, f.Context);
        ASSERT_TRUE(f.Auto.HasDetectedProvider());
        // The operation was called only once, so finding it in the record shows that detection
        // came first and the call then went to the detected provider, not to the universal one
        // active before.
        EXPECT_EQ(f.Recording().Calls, std::vector<std::string>{operation.Name});
    }
}

TEST(AutoSyntaxProviderTest, AContextWithoutAMetadataProviderIsAnErrorNamingIt) {
    AutoFixture<RecordingServer> f;
    f.Context.SetMetadataProvider(nullptr);
    for (const OperationCase& operation : ForwardedOperations()) {
        // The filter is needed here: other entries either work without a connection or, like
        // DetectServer, dereference the context's metadata provider, which is null in this test.
        if (!kDetectingOperations.contains(operation.Name)) continue;
        SCOPED_TRACE(operation.Name);
        try {
            operation.Call(f.Auto, f.Context);
            // Reached only when the operation returned normally; the test then goes on with the
            // next one and so names every operation that lacks the error.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Metadata provider is not specified");
        }
    }
    EXPECT_THROW(f.Auto.DetectProvider(f.Context), Exception);
    // After all those failed calls no provider may have been kept, or the next operation would
    // skip the detection.
    EXPECT_FALSE(f.Auto.HasDetectedProvider());
}

TEST(AutoSyntaxProviderTest, AFailingProbeLeavesNoProviderAndTheNextOperationTriesAgain) {
    AutoFixture<FailingServer> f;
    EXPECT_THROW(f.LoadObjects(), Exception);
    EXPECT_FALSE(f.Auto.HasDetectedProvider());
    EXPECT_EQ(&f.Auto.GetActiveProvider(), static_cast<TacBaseSyntaxProvider*>(&DefaultUniversalSyntaxProvider()));
    // The second error shows that the failure was not stored as an answer: the server is probed
    // again.
    EXPECT_THROW(f.LoadObjects(), Exception);
    // The probe failed first, so the load never got as far as the connection.
    EXPECT_TRUE(f.Connection.Calls.empty());
    // The default universal provider was active before and still is, so there is nothing to
    // announce.
    EXPECT_EQ(f.Changes, 0);
}

// A new connection whose probe fails drops the provider of the old one, and the contexts hear of it.
TEST(AutoSyntaxProviderTest, AFailingProbeOfANewConnectionDropsTheOldProvider) {
    AutoFixture<RecordingServer> f;
    f.LoadObjects();
    FailingServer failing;
    // A different connection calls for a new detection, which fails in the load below.
    f.Context.SetMetadataProvider(&failing);
    EXPECT_THROW(f.LoadObjects(), Exception);
    EXPECT_FALSE(f.Auto.HasDetectedProvider());
    EXPECT_EQ(f.Auto.GetDescription(), u"Universal Syntax");
    // One change for the detection on the first connection and one for dropping its provider.
    EXPECT_EQ(f.Changes, 2);
    // The failing connection is declared after the fixture and so is destroyed first; the context
    // must let go of it here.
    f.Context.SetMetadataProvider(nullptr);
}

// Detection asks the dialects by rank over the answers a server gave to their probes.
struct RecordedServerCase {
    const char* Name;
    // What the server replies, each entry being a text found in a probe, the column names and the
    // rows. An entry without rows, as for SQLite, is a probe that succeeds and returns nothing.
    std::vector<RecordedAnswer> Answers;
    std::string Detected;
};

// The cases with two answers set one dialect against another. With "Other server" and Informix's
// probe, both dialects only call the server possible, and SQL Server wins by being asked first;
// with DB2's probe instead, the certain answer wins though it comes later. The case without
// answers falls back to the universal provider.
const std::vector<RecordedServerCase>& RecordedServerCases() {
    static const std::vector<RecordedServerCase> cases = {
        {"SQLite", {{u"sqlite_master", {{"NAME"}}, {}}}, "TacSQLiteSyntaxProvider"},
        // InterBase is certain of every server with RDB$RELATIONS and is asked before Firebird.
        {"Firebird", {{u"rdb$relations", {{"RDB$RELATION_NAME"}}, {}}}, "TacIBSyntaxProvider"},
        {"SQL Server",
         {{u"exec sp_server_info 1", {{"attribute_value"}}, {{"Microsoft SQL Server"}}}},
         "TacMSSQLSyntaxProvider"},
        // SQL Server only takes a server whose name it does not know for possibly its own; Sybase, asked later,
        // is certain of it.
        {"Sybase beside SQL Server's procedure",
         {{u"exec sp_server_info 1", {{"attribute_value"}}, {{"Adaptive Server Enterprise"}}},
          {u"select @@version", {{"version"}}, {{"Adaptive Server Enterprise/15.7"}}}},
         "TacSybaseSyntaxProvider"},
        {"SQL Server's procedure alone",
         {{u"exec sp_server_info 1", {{"attribute_value"}}, {{"Other server"}}}},
         "TacMSSQLSyntaxProvider"},
        {"Oracle",
         {{u"sys.V_$VERSION",
           {{"BANNER"}},
           {{"Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production"}}}},
         "TacOracleSyntaxProvider"},
        // Informix is never certain: a server that runs its probe is Informix's only when no dialect asked
        // before it took the server for possibly its own.
        {"Informix",
         {{u"dbinfo('version', 'full')", {{"VERSION"}}, {{"IBM Informix Dynamic Server Version 12.10.FC12"}}}},
         "TacInformixSyntaxProvider"},
        {"Informix's probe beside SQL Server's procedure",
         {{u"exec sp_server_info 1", {{"attribute_value"}}, {{"Other server"}}},
          {u"dbinfo('version', 'full')", {{"VERSION"}}, {{"IBM Informix Dynamic Server Version 12.10.FC12"}}}},
         "TacMSSQLSyntaxProvider"},
        // Access is certain of a server that gives its date literal a value, and takes one that reads the
        // literal but gives no value for possibly its own.
        {"Access", {{u"#01/01/01# as AccessDate", {{"AccessDate"}}, {{"2001-01-01"}}}}, "TacMSAccessSyntaxProvider"},
        {"Access's literal without a value",
         {{u"#01/01/01# as AccessDate", {{"AccessDate"}}, {{Value()}}}},
         "TacMSAccessSyntaxProvider"},
        // DB2 is certain of a server that runs its probe, so it wins over Informix, asked before it but never
        // certain.
        {"DB2", {{u"SYSIBM.SYSDUMMY1", {{"USER_NAME"}}, {{"DB2INST1"}}}}, "TacDB2SyntaxProvider"},
        {"DB2 beside Informix's probe",
         {{u"dbinfo('version', 'full')", {{"VERSION"}}, {{"IBM Informix Dynamic Server Version 12.10.FC12"}}},
          {u"SYSIBM.SYSDUMMY1", {{"USER_NAME"}}, {{"DB2INST1"}}}},
         "TacDB2SyntaxProvider"},
        {"none of them", {}, DefaultUniversalSyntaxProvider().ClassName()},
    };
    return cases;
}

TEST(AutoSyntaxProviderTest, DetectionTakesTheFirstCertainDialectByRank) {
    RegisterSyntaxProviders();
    // A named object, so it lives until the test ends and covers every case of the loop; a
    // temporary would be gone after this line.
    const VendorStandInsAnswering standIns;
    for (const RecordedServerCase& c : RecordedServerCases()) {
        SCOPED_TRACE(c.Name);
        // A new fixture for each case, so no provider detected for one server is carried over to
        // the next. Its constructor also adds the two test providers to the list; they are asked
        // first and have to pass on a recorded catalog before the vendor dialects get their turn.
        AutoFixture<RecordedCatalogProvider> f;
        f.Connection.Answers = c.Answers;
        // Runs the detection directly, as the recorded catalog only has to answer probes and no
        // metadata is loaded.
        f.Auto.DetectProvider(f.Context);
        EXPECT_EQ(f.Auto.GetActiveProvider().ClassName(), c.Detected);
    }
}

} // namespace
} // namespace velmar::test
