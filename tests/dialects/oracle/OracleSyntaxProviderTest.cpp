// The Oracle provider's answers, its server version and how it is learnt, and its catalogue loading on rows
// recorded from the dictionary views (names as text, key positions as numbers, NULLABLE as Y or N).
#include "dialects/ProviderLists.h"
#include "dialects/RecordedProviderFixture.h"

#include "dialects/oracle/OracleExtenders.h"
#include "dialects/oracle/OracleNodes.h"
#include "dialects/oracle/OracleSyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "querybuilder/ModelFixture.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/BaseScanner.h"
#include "sql/engine/Dialect.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using Version = TacQBServerVersionOracle;

// Shorthand for a recorded text column. The name is taken by value and moved into the column, so
// literals can be passed directly.
RecordedColumn Text(std::string name) { return {std::move(name), ftString}; }
// The numeric counterpart of Text, used below for lengths, precision, scale and key positions.
RecordedColumn Number(std::string name) { return {std::move(name), ftInteger}; }

// A one-row answer to the query that learns the version, keyed by a fragment of its SQL. Detection
// of the server uses another query and so another key, as the firstLine lambda further down shows.
RecordedAnswer Banner(const char* core) { return {u"BANNER like 'CORE%'", {Text("BANNER")}, {{Value(core)}}}; }

using ProviderFixture = RecordedProviderFixture<TacOracleSyntaxProvider>;

// Whether the provider's own scanner and parser read the text whole.
bool Reads(const TacOracleSyntaxProvider& provider, const std::u16string& text,
           TacParseEntry entry = TacParseEntry::SelectStatement) {
    // The scanner needs a name of its own because the parser is created on a reference to it and
    // must not outlive it.
    const std::unique_ptr<TacBaseScanner> scanner = provider.CreateScanner();
    // Tokenizing comes before the parser is created, so the parser starts on a filled scanner.
    scanner->Tokenize(text);
    // The parser is a temporary that ends with this statement, while the scanner is still alive.
    // Since the provider creates it, the result depends on the version set there.
    return provider.CreateParser(*scanner)->Recognize(entry);
}

// The provider is const and freshly constructed, so these are the answers before any setting is
// changed. Other tests rely on two of them: svOracle11 as the starting version and detection
// switched on.
TEST(OracleSyntaxProviderTest, AnswersOfTheDialect) {
    const TacOracleSyntaxProvider provider;
    EXPECT_EQ(provider.ClassName(), "TacOracleSyntaxProvider");
    EXPECT_EQ(provider.GetDescription(), u"Oracle");
    EXPECT_EQ(provider.GetDialect()->Name(), "oracle");
    EXPECT_EQ(provider.GetOpeningQuote(), u"\"");
    EXPECT_EQ(provider.GetClosingQuote(), u"\"");
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveUpperCase);
    EXPECT_EQ(provider.ServerVersion(), Version::svOracle11);
    EXPECT_TRUE(provider.DetectServerVersion());
    EXPECT_TRUE(provider.SupportsPlusOuterJoin());
    EXPECT_TRUE(provider.SpareCapability41());
    EXPECT_FALSE(provider.SupportsRecursiveCTE());
    EXPECT_TRUE(provider.SupportsNullsOrdering());
    EXPECT_FALSE(provider.SupportsDatabases());
    EXPECT_TRUE(provider.SupportsSchemas());
    EXPECT_TRUE(provider.RequiresFromClause());
    EXPECT_FALSE(provider.AllowsConditionAsValue());
    EXPECT_EQ(provider.GetDummyRowSource(), u"(SELECT NULL FROM DUAL)");
    EXPECT_EQ(provider.WrapTableFunction(u"hr.emp_pipe(3)"), u"TABLE(hr.emp_pipe(3))");
    // An empty field list turns into *, and the condition can never hold, so the probe describes
    // the columns without fetching a row.
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"", u"HR.EMP"), u"select * from HR.EMP a where rownum<0 and 0<>0");
    // A given field list and a quoted table name go into the probe exactly as written, quotes
    // included.
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"a, \"b c\"", u"\"x y\""),
              u"select a, \"b c\" from \"x y\" a where rownum<0 and 0<>0");
    // The mixed spellings show that type names are compared without regard to case.
    for (const char16_t* type : {u"char", u"NCHAR", u"varchar", u"nvarchar", u"VARCHAR2", u"NVarChar2", u"raw"})
        EXPECT_FALSE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
    // The whole name has to match: "long raw" is not taken for raw, and "varchar2(10)" is not
    // taken for varchar2. An empty or unlisted name counts as having no length.
    for (const char16_t* type : {u"number", u"clob", u"long raw", u"date", u"varchar2(10)", u""})
        EXPECT_TRUE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
}

// Covers two answers that must come without a query; the check of Sent at the end holds for both.
TEST(OracleSyntaxProviderTest, TheDefaultDatabaseIsRefusedAndThePublicSchemaIsPlainPUBLIC) {
    ProviderFixture f;
    // With detection on, a metadata operation would first ask for the version, and the check that
    // nothing was sent could fail for that reason.
    f.Syntax.SetDetectServerVersion(false);
    EXPECT_THROW(f.Syntax.GetDefaultDatabase(f.Context), Exception);
    TastNodeHandle schema = f.Syntax.GetPublicSchemaName(f.Context);
    const auto* identifier = NodeAs<TastTokenIdentifier>(schema.get());
    ASSERT_NE(identifier, nullptr);
    EXPECT_EQ(identifier->Text(), u"PUBLIC");
    // Not case sensitive means the name is the plain word PUBLIC rather than a quoted one.
    EXPECT_FALSE(identifier->CaseSensitive);
    EXPECT_TRUE(f.Connection.Sent.empty());
}

// Lookup takes the nearest registered class, so ONLY (t) gets the extender of its parent class.
TEST(OracleSyntaxProviderTest, RegistersItsFourExtenders) {
    // The first four lookups pass false and find an extender registered for exactly the class
    // asked about.
    const TacOracleSyntaxProvider provider;
    EXPECT_EQ(provider.FindExtenderClass(TSQLFromQuery::StaticClass(), false),
              &oracle::ToraSQLFromQueryExtender::StaticClass());
    EXPECT_EQ(provider.FindExtenderClass(TSQLFromObject::StaticClass(), false),
              &oracle::ToraSQLFromObjectExtender::StaticClass());
    EXPECT_EQ(provider.FindExtenderClass(TSQLSubQuerySelectExpression::StaticClass(), false),
              &oracle::ToraSQLSubQueryExtender::StaticClass());
    EXPECT_EQ(provider.FindExtenderClass(TSQLSelectStatement::StaticClass(), false),
              &oracle::ToraSQLSelectStatementExtender::StaticClass());
    // With true the search goes on to parent classes. ToraSQLFromObjectOnly has no extender of its
    // own, so it ends at the one for TSQLFromObject.
    EXPECT_EQ(provider.FindExtenderClass(oracle::ToraSQLFromObjectOnly::StaticClass(), true),
              &oracle::ToraSQLFromObjectExtender::StaticClass());
    // The same class with false finds nothing, which proves that the result above came from the
    // parent.
    EXPECT_EQ(provider.FindExtenderClass(oracle::ToraSQLFromObjectOnly::StaticClass(), false), nullptr);
}

// Listed calls the given list method and returns its names as a vector. Comparing vectors fixes
// the order as well as the contents, so reordering a list breaks this test.
TEST(OracleSyntaxProviderTest, ListsItsOperatorsAndFunctions) {
    const TacOracleSyntaxProvider provider;
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetStarAggregateNames, provider), (std::vector<std::u16string>{u"Count"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetComparisonOperators, provider),
              (std::vector<std::u16string>{u"=", u"<", u"<=", u">", u">=", u"<>", u"!=", u"!>", u"!<"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetSetOperators, provider),
              (std::vector<std::u16string>{u"Union", u"Union All", u"Intersect", u"Minus"}));
    // Names the reference lists under two topics stand twice, To_DSInterval three times.
    const std::vector<std::u16string> functions = Listed(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, provider);
    // An assertion rather than an expectation, because front, back and index 32 below need a list
    // of that size. The count includes repeats: nine names stand twice and one three times, so at
    // most 182 - 9 - 2 = 171 are different.
    ASSERT_EQ(functions.size(), 182u);
    EXPECT_EQ(functions.front(), u"Abs");
    EXPECT_EQ(functions[32], u"NLS_InitCap");
    EXPECT_EQ(functions.back(), u"Value");
    // Guards against a misspelt entry; the proper spelling is checked at index 32 just above.
    EXPECT_EQ(std::count(functions.begin(), functions.end(), u"NLS_InotCap"), 0);
    EXPECT_EQ(std::count(functions.begin(), functions.end(), u"To_DSInterval"), 3);
    for (const char16_t* twice : {u"Round", u"Trunc", u"Extract", u"NumToDSInterval", u"NumToYMInterval", u"To_Char",
                                  u"To_Timestamp", u"To_Timestamp_TZ", u"To_YMInterval"})
        EXPECT_EQ(std::count(functions.begin(), functions.end(), twice), 2) << Utf16ToUtf8(twice);
}

// The criteria grid offers the operators and set operators; the grammar reads each back at every version.
TEST(OracleSyntaxProviderTest, EveryOfferedOperatorReads) {
    // A version missing from this list would go untested, so a new enumerator has to be added here
    // by hand.
    for (const Version version :
         {Version::svOracle7, Version::svOracle8, Version::svOracle9, Version::svOracle10, Version::svOracle11}) {
        // A fresh provider for each version keeps the rounds independent of each other.
        TacOracleSyntaxProvider provider;
        provider.SetServerVersion(version);
        // Serves the failure messages only. They show 10 for both svOracle10 and svOracle11, which
        // share that parser number.
        const int number = TacOracleSyntaxProvider::ParserVersionNumber(version);
        // Builds texts such as "a !> 1". That is a condition and not a statement, hence the
        // SearchCondition entry.
        for (const std::u16string& op : Listed(&TacBaseSyntaxProvider::GetComparisonOperators, provider))
            EXPECT_TRUE(Reads(provider, u"a " + op + u" 1", TacParseEntry::SearchCondition))
                << Utf16ToUtf8(op) << " at " << number;
        // Joins two complete selects, as in "select a from t Minus select a from u", and reads
        // them with the default statement entry.
        for (const std::u16string& op : Listed(&TacBaseSyntaxProvider::GetSetOperators, provider))
            EXPECT_TRUE(Reads(provider, u"select a from t " + op + u" select a from u"))
                << Utf16ToUtf8(op) << " at " << number;
    }
}

// Adds nothing to BuilderTest; it gives the test below a builder and Load under a suite name of
// its own.
class OraclePropertiesForms : public BuilderTest {};

// The dialog is found by its name in the registry, which the program fills; a union sub-query gets it, the
// query as a whole does not.
TEST_F(OraclePropertiesForms, AUnionSubQueryGetsTheOracleDialog) {
    // The provider stands apart from the builder here. GetPropertiesFormClass gets the object as
    // an argument, so the two need not be connected.
    const TacOracleSyntaxProvider provider;
    Load(u"SELECT a FROM t");
    TacQueryBuilderControlOwner& block = builder.Query().GetUnionSubQuery(0);
    // Before registration the name leads to nothing. This also confirms that no other test in the
    // program has left the form registered.
    EXPECT_EQ(provider.GetPropertiesFormClass(block), nullptr);
    // The first function decides which objects the form fits, the second would create it.
    // Returning no form is enough, because the test looks up the class and never opens a dialog.
    TacPropertiesFormRegistry::Register(
        kQueryPropsOracleForm,
        [](TacQueryBuilderControlOwner& object) { return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr; },
        [](TacQueryBuilderControlOwner&) -> std::unique_ptr<TacQBPropertiesForm> { return nullptr; });
    EXPECT_NE(provider.GetPropertiesFormClass(block), nullptr);
    // The whole query is no TacUnionSubQuery, so the cast in the predicate gives null and the form
    // is refused.
    EXPECT_EQ(provider.GetPropertiesFormClass(builder.Query()), nullptr);
    // The registry outlives the test, so a leftover entry would make the first lookup fail when
    // the test is repeated. The checks before it are expectations, not assertions, so this line is
    // reached even if one fails.
    TacPropertiesFormRegistry::Unregister(kQueryPropsOracleForm);
}

// What each version lets the builder offer and the number its parser compares, with a form of each guard.
struct VersionCase {
    // The version to set. It drives the capability answers, the aggregate lists and the parser
    // number alike.
    Version ServerVersion;
    // The enumerator's name, used here as the trace label that tells which row failed.
    const char* Stored;
    // The expected value of four capability answers and of four parses, since the version that
    // brings the features to the builder also brings them to the grammar.
    bool FromOracle9;
    // Compared as an ordered list, so a name added to the provider has to be put at the same
    // position here.
    std::vector<std::u16string> NonDistinct;
    std::vector<std::u16string> Distinct;
    // Two rows share the value 10: the parser does not tell svOracle10 from svOracle11, though
    // their aggregate lists differ.
    int ParserNumber;
};

// Ties together what the provider offers and what its parser accepts. If one side changes its
// version limit without the other, the builder could offer SQL that it cannot read back.
TEST(OracleSyntaxProviderTest, EachVersionsAnswersAndParserNumber) {
    // Shared by the rows for Oracle 7, 8 and 9; the two later rows use the list with Collect.
    const std::vector<std::u16string> plain{u"Avg", u"Count", u"Max", u"Min", u"StdDev", u"Sum", u"Variance"};
    const std::vector<std::u16string> withCollect{u"Avg", u"Collect", u"Count", u"Max",
                                                  u"Min", u"StdDev",  u"Sum",   u"Variance"};
    const VersionCase cases[] = {
        {Version::svOracle7,
         "svOracle7",
         false,
         {u"Grouping", u"StdDev_Pop", u"StdDev_Samp", u"Var_Pop", u"Var_Samp"},
         plain,
         7},
        {Version::svOracle8,
         "svOracle8",
         false,
         {u"Grouping", u"StdDev_Pop", u"StdDev_Samp", u"Var_Pop", u"Var_Samp"},
         plain,
         8},
        {Version::svOracle9,
         "svOracle9",
         true,
         {u"Grouping", u"Grouping_Id", u"StdDev_Pop", u"StdDev_Samp", u"Var_Pop", u"Var_Samp"},
         plain,
         9},
        {Version::svOracle10,
         "svOracle10",
         true,
         {u"Grouping", u"Grouping_Id", u"Median", u"Stats_Mode", u"StdDev_Pop", u"StdDev_Samp", u"Var_Pop",
          u"Var_Samp"},
         withCollect,
         10},
        {Version::svOracle11,
         "svOracle11",
         true,
         {u"Grouping", u"Grouping_Id", u"Median", u"Stats_Mode", u"StdDev_Pop", u"StdDev_Samp", u"Sys_XmlAgg",
          u"Var_Pop", u"Var_Samp", u"XmlAgg"},
         withCollect,
         10},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.Stored);
        TacOracleSyntaxProvider provider;
        // The version has to be set before the scanner and parser are created, because the parser
        // gets its number from the provider.
        provider.SetServerVersion(c.ServerVersion);
        EXPECT_EQ(provider.SupportsJoinSyntax(), c.FromOracle9);
        EXPECT_EQ(provider.SupportsCrossJoin(), c.FromOracle9);
        EXPECT_EQ(provider.SupportsCommonTableExpressions(), c.FromOracle9);
        EXPECT_EQ(provider.SpareCapability40(), c.FromOracle9);
        EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetNonDistinctAggregateNames, provider), c.NonDistinct);
        EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetDistinctAggregateNames, provider), c.Distinct);
        // The scanner is left without text; it is there because CreateParser needs one, and the
        // parser is read for its number alone.
        const std::unique_ptr<TacBaseScanner> scanner = provider.CreateScanner();
        EXPECT_EQ(provider.CreateParser(*scanner)->ServerVersionNumber, c.ParserNumber);

        // What the builder offers the parser reads: WITH, joins and CONNECT BY from Oracle 9, (+) always.
        EXPECT_EQ(Reads(provider, u"with q as (select a from t) select a from q"), c.FromOracle9);
        // The reads cover both sides of the limit: Oracle 8 must refuse this join and Oracle 9
        // must accept it.
        EXPECT_EQ(Reads(provider, u"select a from t join u on t.a = u.a"), c.FromOracle9);
        EXPECT_EQ(Reads(provider, u"select a from t cross join u"), c.FromOracle9);
        EXPECT_EQ(Reads(provider, u"select a from t connect by prior a = b"), c.FromOracle9);
        EXPECT_TRUE(Reads(provider, u"select a from t, u where t.a = u.a(+)"));
        // NOCYCLE has a later limit than CONNECT BY itself. At number 9 the line with plain
        // CONNECT BY reads and this one does not; at 10 both do.
        EXPECT_EQ(Reads(provider, u"select a from t connect by nocycle prior a = b"), c.ParserNumber > 9);
    }
}

// Counts the calls of a change handler, which is how the provider tells listeners about a new
// version.
TEST(OracleSyntaxProviderTest, OnlyAChangedVersionIsAnnounced) {
    TacOracleSyntaxProvider provider;
    int changes = 0;
    provider.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    // A new provider already stands at svOracle11, so this sets the value it has and must stay
    // silent.
    provider.SetServerVersion(Version::svOracle11);
    EXPECT_EQ(changes, 0);
    provider.SetServerVersion(Version::svOracle8);
    EXPECT_EQ(changes, 1);
    // The switch alone changes no version: detection runs at the next metadata operation.
    provider.SetDetectServerVersion(false);
    // The net effect of the two calls is none, since detection is on in a new provider; the
    // version set by hand must survive them.
    provider.SetDetectServerVersion(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(provider.ServerVersion(), Version::svOracle8);
}

// Assign has two paths: an Oracle source hands over version and detection switch as well, a source
// of another dialect just the base settings.
TEST(OracleSyntaxProviderTest, AssignCopiesTheVersionFromOracleOnly) {
    TacOracleSyntaxProvider source;
    // The source gets values other than those of a new provider, so that each check on the target
    // can tell a copied value from a default.
    source.SetServerVersion(Version::svOracle9);
    source.SetDetectServerVersion(false);
    source.SetDenyIntoClause(true);
    source.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    TacOracleSyntaxProvider target;
    int changes = 0;
    target.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    target.Assign(source);
    // Several settings change at once, yet listeners hear of it once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.ServerVersion(), Version::svOracle9);
    EXPECT_FALSE(target.DetectServerVersion());
    EXPECT_TRUE(target.DenyIntoClause());
    EXPECT_EQ(target.GetIdentCaseSens(), TacIdentCaseSensitivity::icsNonSensitive);

    // The same version again announces nothing.
    changes = 0;
    target.Assign(source);
    EXPECT_EQ(changes, 0);

    // Another dialect's provider gives its three base settings and leaves the version.
    TacSQL92SyntaxProvider other;
    // The detection switch and the INTO setting fall back to the values of a new provider, which
    // undoes what the first Assign brought. The version stays at svOracle9 because this source has
    // none to give.
    target.Assign(other);
    EXPECT_EQ(target.ServerVersion(), Version::svOracle9);
    EXPECT_TRUE(target.DetectServerVersion());
    EXPECT_FALSE(target.DenyIntoClause());
}

// A version that will be detected anyway need not be stored, so writing depends on the detection
// switch.
TEST(OracleSyntaxProviderTest, TheVersionIsKeptOnlyWhileDetectionIsOff) {
    TacOracleSyntaxProvider provider;
    std::vector<std::string> names;
    for (const TacPublishedProperty& property : provider.PublishedProperties()) names.push_back(property.Name);
    // The order matters too: the stored properties further down come out in this sequence.
    EXPECT_EQ(names, (std::vector<std::string>{"ServerVersion", "DetectServerVersion"}));
    provider.SetServerVersion(Version::svOracle9);
    // The version differs from the initial one here, and still nothing is written while detection
    // is on.
    EXPECT_TRUE(provider.WriteProperties().empty());

    provider.SetDetectServerVersion(false);
    const TacStoredProperties stored = provider.WriteProperties();
    // With detection off both properties are written, the version by its enumerator name and the
    // switch as the word False.
    EXPECT_EQ(stored, (TacStoredProperties{{"ServerVersion", "svOracle9", {}}, {"DetectServerVersion", "False", {}}}));
    TacOracleSyntaxProvider read;
    // Reading into a new provider closes the circle: it starts at svOracle11 with detection on, so
    // both checks below depend on the stored values.
    read.ReadProperties(stored);
    EXPECT_EQ(read.ServerVersion(), Version::svOracle9);
    EXPECT_FALSE(read.DetectServerVersion());
}

// Detection reads the first line of the version view; it does not learn the version.
TEST(OracleSyntaxProviderTest, DetectsTheServerByItsBanner) {
    // Wraps a banner in the answer to the query for the first line of the view, so the cases
    // differ in the banner text alone.
    auto firstLine = [](const char* banner) {
        return RecordedAnswer{u"sys.V_$VERSION at where RowNum<2", {Text("BANNER")}, {{Value(banner)}}};
    };
    // The last number of a case is the expected result: 2 where the banner names Oracle, 1 where
    // the view answers with another product, 0 where no answer is recorded, and 3 where the flag
    // before the answers is false. The banners write the name both as "Oracle8i" and as "Oracle
    // Database 10g", so neither form may be required.
    const std::vector<DetectionCase> cases = {
        {"Oracle 7", true, {firstLine("Personal Oracle7 Release 7.3.4.0.0 - Production")}, 2},
        {"Oracle 8i", true, {firstLine("Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production")}, 2},
        {"Oracle 9i", true, {firstLine("Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production")}, 2},
        {"Oracle 10g", true, {firstLine("Oracle Database 10g Enterprise Edition Release 10.2.0.1.0 - 64bi")}, 2},
        {"Oracle 11g", true, {firstLine("Oracle Database 11g Express Edition Release 11.2.0.2.0 - 64bit")}, 2},
        {"Oracle 21c", true, {firstLine("Oracle Database 21c Express Edition Release 21.0.0.0.0 - Production")}, 2},
        {"another server with the view", true, {firstLine("Some Other Database 3.1")}, 1},
        {"no such view", true, {}, 0},
        {"no SQL", false, {}, 3},
    };
    ExpectDetection<ProviderFixture>(cases, u"BANNER like 'CORE%'");
}

// The CORE line of each server's version view; the new provider's svOracle11 changes only for an older server.
TEST(OracleSyntaxProviderTest, LearnsTheVersionFromTheBanner) {
    // The CORE line comes with the word Version or with tabs, and the number has to be found in
    // both. Majors of two digits must be read whole: 19 cut to its first digit would look like 1.
    // Majors above 11 end at svOracle11, the newest version known here, and with no row or a
    // failed query the version stays as it was. The last number counts the announcements.
    const std::vector<LearningCase<Version>> cases = {
        {"7.3", {Banner("CORE Version 7.3.4.0.0 - Production")}, Version::svOracle7, 1},
        {"8.0", {Banner("CORE Version 8.0.5.0.0 - Production")}, Version::svOracle8, 1},
        {"8i", {Banner("CORE\t8.1.7.0.0\tProduction")}, Version::svOracle8, 1},
        {"9i", {Banner("CORE\t9.2.0.1.0\tProduction")}, Version::svOracle9, 1},
        {"10g", {Banner("CORE\t10.2.0.1.0\tProduction")}, Version::svOracle10, 1},
        {"11g", {Banner("CORE\t11.2.0.2.0\tProduction")}, Version::svOracle11, 0},
        {"12c", {Banner("CORE\t12.1.0.2.0\tProduction")}, Version::svOracle11, 0},
        {"19c", {Banner("CORE\t19.0.0.0.0\tProduction")}, Version::svOracle11, 0},
        {"21c", {Banner("CORE\t21.0.0.0.0\tProduction")}, Version::svOracle11, 0},
        {"no banner", {{u"BANNER like 'CORE%'", {Text("BANNER")}, {}}}, Version::svOracle11, 0},
        {"the view cannot be read", {}, Version::svOracle11, 0},
    };
    ExpectLearning<ProviderFixture>(cases);
}

// A version learnt before replaces the one set, so an Oracle 11 stored earlier goes back to 11.
TEST(OracleSyntaxProviderTest, LearningReplacesAnOlderSetting) {
    ProviderFixture f;
    f.Syntax.SetServerVersion(Version::svOracle8);
    // Setting svOracle8 was itself a change, so the counter is cleared to count just what learning
    // does.
    f.Changes = 0;
    f.Connection.Answers = {Banner("CORE\t19.0.0.0.0\tProduction")};
    // Calls the learning step directly, without a metadata operation around it.
    f.Syntax.UpdateServerVersion(f.Connection);
    // The major number 19 maps to svOracle11, which differs from the svOracle8 set above and is
    // therefore announced once.
    EXPECT_EQ(f.Syntax.ServerVersion(), Version::svOracle11);
    EXPECT_EQ(f.Changes, 1);
}

// While detection is on, a metadata operation asks the version before anything else; afterwards no operation
// asks again, so a version chosen meanwhile stays.
TEST(OracleSyntaxProviderTest, EveryMetadataOperationLearnsTheVersionFirstAndOnce) {
    // The recorded banner teaches svOracle9, while svOracle7 is the version chosen afterwards. The
    // two must differ: a second query would bring back svOracle9 and so give itself away.
    ExpectEachOperationLearnsTheVersionFirstAndOnce<ProviderFixture>(
        SchemaCatalogOperations(), Banner("CORE\t9.2.0.1.0\tProduction"), Version::svOracle9, Version::svOracle7);
}

TEST(OracleSyntaxProviderTest, TheDefaultSchemaIsTheSessionsCurrentSchema) {
    ProviderFixture f;
    // Switched off so that the schema query is the one answer that has to be recorded.
    f.Syntax.SetDetectServerVersion(false);
    f.Connection.Answers = {{u"sys_context('userenv','current_schema')", {Text("SCHEMA")}, {{"HR"}}}};
    TastPtr<TSQLIdentifiersCollection> schemas = NewNode<TSQLIdentifiersCollection>(f.Context);
    f.Syntax.GetDefaultSchemas(f.Context, *schemas);
    // Stops the test on an empty collection, since the next line takes the first item.
    ASSERT_EQ(schemas->GetCount(), 1);
    EXPECT_EQ(schemas->GetItem(0).Text(), u"HR");
}

// The column order that the recorded rows below must follow. In {"ID", "NUMBER", 0, 6, 0, "N",
// null, 2, null} the length is 0, precision 6, scale 0, the column is not nullable, has no
// default, is second in the key and has no comment.
std::vector<RecordedColumn> FieldColumns() {
    return {Text("COLUMN_NAME"),      Text("DATA_TYPE"),    Number("CHAR_LENGTH"),
            Number("DATA_PRECISION"), Number("DATA_SCALE"), Text("NULLABLE"),
            Text("DATA_DEFAULT"),     Number("PK"),         Text("COMMENTS")};
}

// The objects of an Oracle 10 catalogue with a PUBLIC synonym and a pipelined function, the relations of a
// two-column key, and the columns of a table by the dictionary query: key columns first in key order. The table
// is the current user's, whose schema the written name leaves out; its columns are still read as HR's.
TEST(OracleSyntaxProviderTest, LoadsObjectsRelationsAndColumns) {
    ProviderFixture f;
    // Lists the views the connection lets the provider select from. The loading steps probe for
    // them, and without an entry a step is skipped as if the user had no access.
    f.Connection.Selectable = {u"all_tables",       u"all_views",       u"ALL_CONSTRAINTS",
                               u"ALL_CONS_COLUMNS", u"ALL_TAB_COLUMNS", u"ALL_IND_COLUMNS"};
    // Detection stays on here, so the banner is needed as well as the catalogue answers. Each key
    // is a fragment of the SQL it answers, and has to be distinctive enough not to match another
    // query.
    f.Connection.Answers = {
        Banner("CORE\t10.2.0.1.0\tProduction"),
        {u"sys_context('userenv','current_schema')", {Text("SCHEMA")}, {{"HR"}}},
        {u"all_tables t, all_tab_comments c",
         {Text("OWNER"), Text("TABLE_NAME"), Text("COMMENTS")},
         {{"HR", "DEPARTMENTS", "departments"}, {"HR", "EMPLOYEES", Value::Null()}, {"SYS", "DUAL", Value::Null()}}},
        {u"all_views t", {Text("OWNER"), Text("VIEW_NAME"), Text("COMMENTS")}, {}},
        {u"all_mviews t", {Text("OWNER"), Text("VIEW_NAME"), Text("COMMENTS")}, {}},
        {u"all_synonyms s",
         {Text("OWNER"), Text("SYNONYM_NAME"), Text("TABLE_OWNER"), Text("TABLE_NAME"), Text("DB_LINK")},
         {{"PUBLIC", "DEPT", "HR", "DEPARTMENTS", Value::Null()}, {"HR", "EMPS", "HR", "EMPLOYEES", Value::Null()}}},
        {u"all_procedures", {Text("OWNER"), Text("OBJECT_NAME")}, {{"HR", "EMP_PIPE"}}},
        {u"ALL_CONS_COLUMNS fkc",
         {Text("PK_SCHEMA_NAME"), Text("PK_TABLE_NAME"), Text("PK_FIELD_NAME"), Text("FK_SCHEMA_NAME"),
          Text("FK_TABLE_NAME"), Text("FK_FIELD_NAME"), Number("ORDINAL")},
         {{"HR", "DEPARTMENTS", "LOC", "HR", "EMPLOYEES", "DEPT_LOC", 1},
          {"HR", "DEPARTMENTS", "ID", "HR", "EMPLOYEES", "DEPT_ID", 2}}},
        {u"FROM ALL_TAB_COLUMNS C",
         FieldColumns(),
         {{"LOC", "VARCHAR2", 10, Value::Null(), Value::Null(), "N", Value::Null(), 1, "place"},
          {"ID", "NUMBER", 0, 6, 0, "N", Value::Null(), 2, Value::Null()},
          {"NAME", "VARCHAR2", 30, Value::Null(), Value::Null(), "Y", "'none'", Value::Null(), Value::Null()}}},
    };
    f.Container.LoadMetadata(nullptr, nullptr);

    // The PUBLIC synonym appears without a schema, while HR.EMPS keeps its own. The two relation
    // rows share one pair of tables and merge into a single relation, its field pairs in ORDINAL
    // order.
    EXPECT_EQ(DescribeContainer(f.Container, false), "table HR.DEPARTMENTS\n"
                                                     "  HR.EMPLOYEES: LOC=DEPT_LOC, ID=DEPT_ID\n"
                                                     "table HR.EMPLOYEES\n"
                                                     "table SYS.DUAL system\n"
                                                     "synonym DEPT -> HR.DEPARTMENTS\n"
                                                     "synonym HR.EMPS -> HR.EMPLOYEES\n"
                                                     "procedure HR.EMP_PIPE\n");
    EXPECT_EQ(f.Syntax.ServerVersion(), Version::svOracle10);

    // Index 0 is DEPARTMENTS, the first object in the description above.
    TacMetadataObject& departments = f.Container.GetObject(0);
    // The column query runs at this call, which is why its count is checked after it.
    departments.LoadFieldsOnDemand();
    // A null precision or scale reads as 0, so LOC shows 0,0 while ID shows 6,0. A column with a
    // PK position is marked key, and NULLABLE Y gives the mark null, as for NAME.
    EXPECT_EQ(DescribeFields(departments), "LOC VARCHAR2 10 0,0 key 'place'\n"
                                           "ID NUMBER 0 6,0 key\n"
                                           "NAME VARCHAR2 30 0,0 null\n");
    // One match is required, not merely expected, because the search result below is dereferenced
    // without a check.
    ASSERT_EQ(f.Connection.CountSent(u"FROM ALL_TAB_COLUMNS C"), 1);
    const auto query = std::find_if(f.Connection.Sent.begin(), f.Connection.Sent.end(), [](const std::u16string& sql) {
        return sql.find(u"FROM ALL_TAB_COLUMNS C") != std::u16string::npos;
    });
    // Compares the complete text. The (+) marks keep columns such as NAME that have no key
    // position or comment. Oracle sorts nulls last in ascending order, so the key columns lead and
    // the others follow by COLUMN_ID.
    EXPECT_EQ(*query,
              u"SELECT C.COLUMN_NAME, C.DATA_TYPE, C.CHAR_LENGTH, C.DATA_PRECISION, C.DATA_SCALE, C.NULLABLE, "
              u"C.DATA_DEFAULT, SUB.COLUMN_POSITION PK, COM.COMMENTS COMMENTS FROM ALL_TAB_COLUMNS C, ( SELECT "
              u"COLUMN_NAME,COLUMN_POSITION FROM ALL_IND_COLUMNS WHERE (INDEX_OWNER,INDEX_NAME) = (SELECT "
              u"OWNER,INDEX_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'HR' AND TABLE_NAME = 'DEPARTMENTS' AND "
              u"CONSTRAINT_TYPE = 'P')) SUB, ( SELECT COLUMN_NAME, COMMENTS FROM ALL_COL_COMMENTS WHERE OWNER='HR' "
              u"AND TABLE_NAME='DEPARTMENTS') COM WHERE C.COLUMN_NAME = SUB.COLUMN_NAME(+) AND C.COLUMN_NAME = "
              u"COM.COLUMN_NAME(+) AND C.OWNER = 'HR' AND C.TABLE_NAME = 'DEPARTMENTS' ORDER BY "
              u"SUB.COLUMN_POSITION,COLUMN_ID");
}

// One table to load: the names as the catalogue has them, the views that can be selected, and the
// literals and fields expected from that.
struct FieldLoadingCase {
    const char* Name;
    const char16_t* Schema;
    const char16_t* Table;
    std::set<std::u16string> Selectable;
    // What the query names as owner and table; empty when no query may run.
    std::u16string Owner;
    // Holds the literal as it stands in the SQL, with its outer quotes and with inner quotes
    // doubled.
    std::u16string TableLiteral;
    // The output of DescribeFields, empty where no column may be loaded.
    std::string Fields;
};

// The owner and table go into the query as string literals, so a name with quotes reads its own columns and
// nothing else runs; without schema the owner is PUBLIC; without one of the three views nothing is asked.
TEST(OracleSyntaxProviderTest, FieldLoadingQuotesTheNamesAndNeedsItsViews) {
    const std::set<std::u16string> views = {u"ALL_TAB_COLUMNS", u"ALL_IND_COLUMNS", u"ALL_CONSTRAINTS"};
    // A quote inside a name is doubled: O'Neil becomes 'O''Neil', and in the drop table name the
    // quote no longer ends the literal, so the rest stays part of the name. The last three cases
    // each leave out a different view.
    const std::vector<FieldLoadingCase> cases = {
        {"a plain table", u"HR", u"EMP", views, u"'HR'", u"'EMP'", "ID NUMBER 0 6,0 key\n"},
        {"a hostile name", u"HR", u"x'; drop table t; --", views, u"'HR'", u"'x''; drop table t; --'",
         "ID NUMBER 0 6,0 key\n"},
        {"a quote in the schema", u"O'Neil", u"EMP", views, u"'O''Neil'", u"'EMP'", "ID NUMBER 0 6,0 key\n"},
        {"no schema", u"", u"DEPT", views, u"'PUBLIC'", u"'DEPT'", "ID NUMBER 0 6,0 key\n"},
        {"no ALL_TAB_COLUMNS", u"HR", u"EMP", {u"ALL_IND_COLUMNS", u"ALL_CONSTRAINTS"}, u"", u"", ""},
        {"no ALL_IND_COLUMNS", u"HR", u"EMP", {u"ALL_TAB_COLUMNS", u"ALL_CONSTRAINTS"}, u"", u"", ""},
        {"no ALL_CONSTRAINTS", u"HR", u"EMP", {u"ALL_TAB_COLUMNS", u"ALL_IND_COLUMNS"}, u"", u"", ""},
    };
    for (const FieldLoadingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ProviderFixture f;
        // Keeps the version query out of Sent, where it would be counted with the column queries
        // below.
        f.Syntax.SetDetectServerVersion(false);
        f.Connection.Selectable = c.Selectable;
        // The answer is recorded for the cases without a view too, so their empty field list shows
        // that the query was not sent, not that it went unanswered.
        f.Connection.Answers = {
            {u"FROM ALL_TAB_COLUMNS C",
             FieldColumns(),
             {{"ID", "NUMBER", 0, 6, 0, "N", Value::Null(), 1, Value::Null()}}},
        };
        TacMetadataTable table(&f.Container, f.Context);
        // Marked case sensitive, so the names reach the query in the spelling given, as with the
        // lower-case x of the hostile name.
        TastPtr<TastTokenIdentifier> schema = TastTokenIdentifier::CreateWithCase(f.Context, c.Schema, true);
        TastPtr<TastTokenIdentifier> name = TastTokenIdentifier::CreateWithCase(f.Context, c.Table, true);
        table.SetSchema(schema.get());
        table.SetName(name.get());
        f.Syntax.LoadFieldsFromCatalog(f.Context, table);
        EXPECT_EQ(DescribeFields(table), c.Fields);

        std::vector<std::u16string> queries;
        // The probes that test whether a view can be selected are left out; what remains are the
        // queries that carry the names.
        for (const std::u16string& sql : f.Connection.Sent)
            if (!sql.starts_with(u"select 1 as dummy_value from ")) queries.push_back(sql);
        // An empty Owner marks a case in which no query may run, so the checks on the SQL are
        // passed over.
        if (c.Owner.empty()) {
            EXPECT_TRUE(queries.empty());
            continue;
        }
        // Needed before front is called, and it also shows that the hostile name caused no second
        // statement.
        ASSERT_EQ(queries.size(), 1u);
        const std::u16string& sql = queries.front();
        // Owner and table occur in three places of the query, each checked on its own. This is the
        // key subquery, written with spaces around the equals signs.
        EXPECT_NE(sql.find(u"WHERE OWNER = " + c.Owner + u" AND TABLE_NAME = " + c.TableLiteral + u" AND "),
                  std::u16string::npos)
            << Utf16ToUtf8(sql);
        // The comments subquery, which has no spaces around its equals signs and therefore needs a
        // pattern of its own.
        EXPECT_NE(sql.find(u"WHERE OWNER=" + c.Owner + u" AND TABLE_NAME=" + c.TableLiteral + u") COM"),
                  std::u16string::npos);
        // The outer condition on the columns; checking the end of the text also shows that nothing
        // follows the ORDER BY.
        EXPECT_TRUE(sql.ends_with(u"AND C.OWNER = " + c.Owner + u" AND C.TABLE_NAME = " + c.TableLiteral +
                                  u" ORDER BY SUB.COLUMN_POSITION,COLUMN_ID"));
    }
}

// A failing column query reaches the caller, and the object keeps no half-read fields.
TEST(OracleSyntaxProviderTest, AFailingColumnQueryReachesTheCaller) {
    ProviderFixture f;
    f.Syntax.SetDetectServerVersion(false);
    // The views can be selected, so the loader gets past its probes. No answer is recorded for the
    // column query, and that is what makes it fail.
    f.Connection.Selectable = {u"ALL_TAB_COLUMNS", u"ALL_IND_COLUMNS", u"ALL_CONSTRAINTS"};
    TacMetadataTable table(&f.Container, f.Context);
    TastPtr<TastTokenIdentifier> name = TastTokenIdentifier::CreateWithCase(f.Context, u"EMP", false);
    table.SetName(name.get());
    // Missing views lead to an empty result without an error, as the test above shows, but a query
    // that was sent and failed must throw.
    EXPECT_THROW(f.Syntax.LoadFieldsFromCatalog(f.Context, table), std::exception);
    EXPECT_EQ(DescribeFields(table), "");
}

} // namespace
} // namespace velmar::test
