/*
 * Checks the MySQL syntax provider, first on its own and then against a live MariaDB server. The
 * tests without a server build a provider, change its settings and compare its answers, change
 * announcements, stored properties, scanners and extender classes with fixed values. The server
 * tests share a fixture that joins connection, metadata provider, syntax provider and context,
 * creates two tables and a view, and removes them afterwards. Their expectations are the text that
 * Load makes of a metadata container and the version and database names that the syntax provider
 * learns through the context. Without server settings they are skipped.
 */
#include "MySQLTrees.h"
#include "dialects/ProviderLists.h"
#include "sql/RecordedCatalog.h"
#include "support/DriverPackServer.h"

#include "dialects/mysql/MySQLExtenders.h"
#include "dialects/mysql/MySQLScanner.h"
#include "rtl/Exception.h"
#include "sql/engine/Dialect.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataFilter.h"
#include "sql/providers/ZEOSMetadataProvider.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/QualifiedNamesList.h"
#include "sql/tree/SubQuerySelectExpression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

TEST(MySQLSyntaxProviderTest, AnswersOfTheDialect) {
    const TacMYSQLSyntaxProvider provider;
    EXPECT_EQ(provider.GetDescription(), u"MySQL");
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsNonSensitive);
    EXPECT_EQ(provider.GetOpeningQuote(), u"`");
    EXPECT_EQ(provider.GetClosingQuote(), u"`");
    EXPECT_TRUE(provider.SupportsDatabases());
    EXPECT_FALSE(provider.SupportsSchemas());
    EXPECT_FALSE(provider.SupportsCommonTableExpressions());
    EXPECT_FALSE(provider.AllowsUnionBrackets());
    EXPECT_FALSE(provider.AllowsUnionBracketsInSubQuery());
    EXPECT_TRUE(provider.AllowsConditionAsValue());
    EXPECT_FALSE(provider.RequiresInnerKeyword());
    EXPECT_TRUE(provider.DetectServerVersion());
    EXPECT_FALSE(provider.HasNoLength(u"VARBINARY"));
    EXPECT_FALSE(provider.HasNoLength(u"Char"));
    EXPECT_TRUE(provider.HasNoLength(u"int"));
    // The condition 0<>0 holds for no row and the limit is 0, so the probe yields the columns of
    // the object without reading data.
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"", u"`t`"), u"select * from `t` a where 0<>0 limit 0");
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"x, y", u"d.t"), u"select x, y from d.t a where 0<>0 limit 0");
}

TEST(MySQLSyntaxProviderTest, ListsItsAggregatesFunctionsAndOperators) {
    const TacMYSQLSyntaxProvider provider;
    // Count stands in the star list and again in the distinct list, since it takes both forms. The
    // lists are compared as vectors, so the order of the names counts as well as their presence.
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetStarAggregateNames, provider), (std::vector<std::u16string>{u"Count"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetNonDistinctAggregateNames, provider),
              (std::vector<std::u16string>{u"Bit_And", u"Bit_Or", u"Bit_XOr", u"Std", u"StdDev", u"StdDev_Pop",
                                           u"StdDev_Samp", u"Var_Pop", u"Var_Samp", u"Variance"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetDistinctAggregateNames, provider),
              (std::vector<std::u16string>{u"Avg", u"Count", u"Max", u"Min", u"Sum", u"Group_Concat"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetComparisonOperators, provider),
              (std::vector<std::u16string>{u"=", u"<=>", u"<", u"<=", u">", u">=", u"<>", u"!="}));
    const std::vector<std::u16string> functions = Listed(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, provider);
    // An assertion rather than an expectation: a shorter list must end the test here, before the
    // fixed positions below index past its end. Those positions pin the order of the list, so a
    // name inserted before them shifts them.
    ASSERT_EQ(functions.size(), 156u);
    EXPECT_EQ(functions.front(), u"If");
    EXPECT_EQ(functions[46], u"SubStr");
    EXPECT_EQ(functions[110], u"Cast");
    EXPECT_EQ(functions.back(), u"Version");
}

// Text is what is set, Number the version as major * 10000 + minor * 100 + release, and Shown the
// text the provider gives back. For example, 10.11.6 becomes 100000 + 1100 + 6 = 101106, and the
// suffix after the release is dropped.
struct VersionCase {
    const char16_t* Text;
    int Number;
    const char16_t* Shown;
};

TEST(MySQLSyntaxProviderTest, VersionTextsAndNumbers) {
    TacMYSQLSyntaxProvider provider;
    // A new provider already has a version, 5.2, before any is set or learnt. Other tests here
    // build on this default.
    EXPECT_EQ(provider.ServerVersionNumber(), 50200);
    EXPECT_EQ(provider.ServerVersion(), u"5.2");
    for (const VersionCase& c : std::vector<VersionCase>{{u"4.1.22", 40122, u"4.1.22"},
                                                         {u"5.0.51", 50051, u"5.0.51"},
                                                         {u"5.02", 50200, u"5.2"},
                                                         {u"5.1", 50100, u"5.1"},
                                                         {u"5.0.9", 50009, u"5.0.9"},
                                                         {u"3", 30000, u"3.0"},
                                                         {u"0", 0, u"0.0"},
                                                         {u"10.11.6-MariaDB-log", 101106, u"10.11.6"}}) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        provider.SetServerVersion(c.Text);
        EXPECT_EQ(provider.ServerVersionNumber(), c.Number);
        EXPECT_EQ(provider.ServerVersion(), c.Shown);
        // The shown text may differ from the one that was set, but must mean the same version:
        // 5.02 gives 50200, is shown as 5.2, and 5.2 gives 50200 again.
        provider.SetServerVersion(provider.ServerVersion());
        EXPECT_EQ(provider.ServerVersionNumber(), c.Number);
    }
    // Sets a known version first, so that the check after the failed call can tell a kept version
    // from a reset one.
    provider.SetServerVersion(u"4.1");
    try {
        provider.SetServerVersion(u"abc");
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "abc is invalid version value");
    }
    // The rejected text has changed nothing: 4.1 is still in force. A setter that stored parts
    // before it had parsed the whole text would fail here.
    EXPECT_EQ(provider.ServerVersionNumber(), 40100);
}

// One version number and the answers expected for it. The rows stand on both sides of the changes:
// 39999 and 40000 for unions, 40030 and 40100 for derived tables, 50009 and 50010 for Spare39.
struct CapabilityCase {
    int Version;
    bool Spare39, Unions, DerivedTables, DerivedTablesInSubQuery;
};

// Unions came with 4.0, derived tables with 4.1.
TEST(MySQLSyntaxProviderTest, VersionDependentAnswers) {
    TacMYSQLSyntaxProvider provider;
    for (const CapabilityCase& c : std::vector<CapabilityCase>{{0, false, false, false, false},
                                                               {39999, false, false, false, false},
                                                               {40000, false, true, false, false},
                                                               {40030, false, true, false, false},
                                                               {40100, false, true, true, true},
                                                               {50009, false, true, true, true},
                                                               {50010, true, true, true, true}}) {
        SCOPED_TRACE(c.Version);
        provider.SetServerVersionNumber(c.Version);
        EXPECT_EQ(provider.SpareCapability39(), c.Spare39);
        EXPECT_EQ(provider.AllowsUnionSubQueries(), c.Unions);
        EXPECT_EQ(provider.AllowsUnionSubQueriesInSubQuery(), c.Unions);
        EXPECT_EQ(provider.AllowsDerivedTables(), c.DerivedTables);
        EXPECT_EQ(provider.AllowsDerivedTablesInSubQuery(), c.DerivedTablesInSubQuery);
    }
}

// The version and the quoting mode change how texts are read, so the contexts hear of them; a version set to
// the one it has, DenyIntoClause and TryToSelectLinksViaDriver announce nothing.
TEST(MySQLSyntaxProviderTest, WhichSettingsAnnounceAChange) {
    TacMYSQLSyntaxProvider provider;
    int changes = 0;
    provider.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    // 5.2 is the version a new provider starts with, so this call sets the same number again and
    // must stay silent.
    provider.SetServerVersion(u"5.2");
    provider.SetDenyIntoClause(true);
    provider.TryToSelectLinksViaDriver = true;
    EXPECT_EQ(changes, 0);
    // 50130 differs from the 50200 in force, so this is the first call that the handler hears of.
    provider.SetServerVersion(u"5.1.30");
    EXPECT_EQ(changes, 1);
    provider.SetAnsiQuotes(true);
    EXPECT_EQ(changes, 2);
}

TEST(MySQLSyntaxProviderTest, PublishedPropertiesAndWhatIsKept) {
    TacMYSQLSyntaxProvider provider;
    std::vector<std::string> names;
    for (const TacPublishedProperty& property : provider.PublishedProperties()) names.push_back(property.Name);
    // The order of the published properties is part of the expectation, and the stored properties
    // further down follow the same order.
    EXPECT_EQ(names,
              (std::vector<std::string>{"IdentCaseSens", "AnsiQuotes", "TryToSelectLinksViaDriver", "DenyIntoClause",
                                        "ServerVersion", "DetectServerVersion", "AutoCalcServerVersion"}));
    // While the version is learnt from the connection it is not kept.
    provider.SetServerVersion(u"4.1.22");
    // Detection is on in a new provider, so 4.1.22 is left out although it differs from the
    // default. The other properties still have their defaults and are not written either.
    EXPECT_TRUE(provider.WriteProperties().empty());

    provider.SetAnsiQuotes(true);
    provider.TryToSelectLinksViaDriver = true;
    provider.SetDenyIntoClause(true);
    provider.SetDetectServerVersion(false);
    const TacStoredProperties stored = provider.WriteProperties();
    // With detection off the version is written too. IdentCaseSens is missing because it was not
    // changed, and AutoCalcServerVersion because DetectServerVersion already carries that setting.
    EXPECT_EQ(stored, (TacStoredProperties{{"AnsiQuotes", "True", {}},
                                           {"TryToSelectLinksViaDriver", "True", {}},
                                           {"DenyIntoClause", "True", {}},
                                           {"ServerVersion", "4.1.22", {}},
                                           {"DetectServerVersion", "False", {}}}));
    TacMYSQLSyntaxProvider read;
    read.ReadProperties(stored);
    EXPECT_EQ(read.ServerVersionNumber(), 40122);
    EXPECT_TRUE(read.AnsiQuotes());
    EXPECT_TRUE(read.TryToSelectLinksViaDriver);
    EXPECT_TRUE(read.DenyIntoClause());
    EXPECT_FALSE(read.DetectServerVersion());

    // AutoCalcServerVersion is a second name for DetectServerVersion: it is understood when read,
    // but the list above shows that writing uses the other name.
    TacMYSQLSyntaxProvider autoCalc;
    autoCalc.ReadProperties({{"AutoCalcServerVersion", "False", {}}});
    EXPECT_FALSE(autoCalc.DetectServerVersion());
}

TEST(MySQLSyntaxProviderTest, AssignCopiesTheVersionAndQuotingButNotTheLinksChoice) {
    TacMYSQLSyntaxProvider source;
    source.SetServerVersion(u"4.0.30");
    source.SetAnsiQuotes(true);
    source.TryToSelectLinksViaDriver = true;
    source.SetDenyIntoClause(true);
    source.SetDetectServerVersion(false);
    TacMYSQLSyntaxProvider target;
    int changes = 0;
    target.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    target.Assign(source);
    // Version and quoting both change here, and each would announce itself if set alone. Assign
    // must gather them into a single announcement, made for the whole copy.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.ServerVersionNumber(), 40030);
    EXPECT_TRUE(target.AnsiQuotes());
    // The source has this switched on, so false shows that the target kept its own value.
    EXPECT_FALSE(target.TryToSelectLinksViaDriver);
    EXPECT_TRUE(target.DenyIntoClause());
    EXPECT_FALSE(target.DetectServerVersion());
}

// The quoting mode picks the scanner: in ANSI mode double quotes delimit names.
TEST(MySQLSyntaxProviderTest, TheQuotingModePicksTheScanner) {
    TacMYSQLSyntaxProvider provider;
    EXPECT_EQ(provider.GetDialect()->Name(), "mysql");
    const std::unique_ptr<TacBaseScanner> plain = provider.CreateScanner();
    // Both casts are needed to pin the type: the scanner must be a MySQLScanner and must not be
    // the ANSI one.
    EXPECT_EQ(dynamic_cast<MySQLANSIScanner*>(plain.get()), nullptr);
    EXPECT_NE(dynamic_cast<MySQLScanner*>(plain.get()), nullptr);
    provider.SetAnsiQuotes(true);
    // The mode is looked at when a scanner is created, so a new one is requested after the change;
    // the object made before keeps its type.
    const std::unique_ptr<TacBaseScanner> ansi = provider.CreateScanner();
    EXPECT_NE(dynamic_cast<MySQLANSIScanner*>(ansi.get()), nullptr);
}

TEST(MySQLSyntaxProviderTest, RegistersItsThreeExtenders) {
    const TacMYSQLSyntaxProvider provider;
    // The class objects are compared by address, so the lookup has to return the very object that
    // StaticClass refers to, not an equal description.
    EXPECT_EQ(provider.FindExtenderClass(TSQLSubQuerySelectExpression::StaticClass(), false),
              &TMYSQLSubQuerySelectExpressionExtender::StaticClass());
    EXPECT_EQ(provider.FindExtenderClass(TSQLGroupByList::StaticClass(), false),
              &TMYSQLGroupByListExtender::StaticClass());
    EXPECT_EQ(provider.FindExtenderClass(TastTokenString::StaticClass(), false),
              &TMYSQLastTokenStringExtender::StaticClass());
}

// Tables of the MariaDB test server with keys of one and several columns, a view, names that need quotes and
// one holding a backquote, read through the driver pack.
class MySQLServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        std::optional<ZConnectionSettings> settings =
            DriverPackServer("MariaDB", std::filesystem::temp_directory_path(), whyNot);
        // Skipping here leaves the connection unopened and the test body unrun, but GoogleTest
        // still calls TearDown, which therefore asks whether there is a connection.
        if (!settings) GTEST_SKIP() << whyNot;
        static_cast<ZConnectionSettings&>(connection_) = std::move(*settings);
        metadata_.SetConnection(&connection_);
        context_.SetSyntaxProvider(&provider_);
        context_.SetMetadataProvider(&metadata_);
        // A named lock of the server: a second run on the same server waits here for up to 120
        // seconds instead of dropping tables that this one is using. The lock belongs to the
        // session, so disconnecting releases it.
        metadata_.OpenSQL(u"select get_lock('velmar_mysql_provider_tests', 120)");
        // Clears what an interrupted run may have left behind; otherwise the create statements
        // would fail on existing names.
        Drop();
        // The order matters: the foreign key needs its parent table and the view needs the table
        // it selects from. The parent declares b before a but its key is (a, b), so column order
        // and key order can be told apart. The doubled backquote stands for one backquote in the
        // name.
        for (const char16_t* statement :
             {u"create table `mytree Parent` (b integer not null, a integer not null, note varchar(20) default "
              u"'none', price decimal(10,2), primary key (a, b)) engine=InnoDB",
              u"create table `mytree_odd``name` (id integer not null primary key, pa integer, pb integer, "
              u"constraint foreign key (pa, pb) references `mytree Parent` (a, b)) engine=InnoDB",
              u"create view `mytree view` as select id from `mytree_odd``name`"})
            metadata_.ExecSQLChecked(statement);
    }
    void TearDown() override {
        if (!connection_.Connected()) return;
        Drop();
        // The containers that Load gave to the context are locals of the test body and are
        // destroyed by now, so the context is left with none.
        context_.SetMetadataContainer(nullptr);
        connection_.Disconnect();
    }
    // Runs before the tables are created and after the test, so each statement tolerates a missing
    // object. The child table goes before the parent, because InnoDB refuses to drop a table that
    // a foreign key still refers to.
    void Drop() {
        for (const char16_t* statement :
             {u"drop view if exists `mytree view`", u"drop table if exists `mytree_odd``name`",
              u"drop table if exists `mytree Parent`"})
            metadata_.ExecSQLChecked(statement);
    }

    // Loads the objects of the fixture into the container and returns them as text: first the
    // description of the container, then one line of fields for each object. Two loads can thus be
    // compared as plain strings.
    std::string Load(TacMetadataContainer& container) {
        context_.SetMetadataContainer(&container);
        TacMetadataFilter filter;
        TacMetadataFilterItem& rule = filter.Add();
        // The percent sign matches any ending, so other tables of the database stay out of the
        // expected text.
        rule.ObjectMask = u"mytree%";
        container.LoadMetadata(&filter, nullptr);
        std::vector<std::string> fields;
        for (int i = 0; i < container.GetCount(); ++i) {
            TacMetadataObject& object = container.GetObject(i);
            object.LoadFieldsOnDemand();
            std::string text = Utf16ToUtf8(object.Name().Text()) + ":";
            for (int f = 0; f < object.GetFields().GetCount(); ++f) {
                const TacMetadataField& field = object.GetFields().GetField(f);
                // Zero stands for "not given" and prints nothing: note has size 20 and becomes
                // varchar(20), price has precision 10 and scale 2 and becomes decimal(10,2), and
                // id has neither and stays int.
                text += " " + Utf16ToUtf8(field.Name().GetToken(0)->Text()) + " " + Utf16ToUtf8(field.FieldTypeName) +
                        (field.Size != 0 ? "(" + std::to_string(field.Size) + ")" : "") +
                        (field.Precision != 0
                             ? "(" + std::to_string(field.Precision) + "," + std::to_string(field.Scale) + ")"
                             : "") +
                        (field.PrimaryKey ? " key" : "") + (field.Nullable ? " null" : "") + ";";
            }
            fields.push_back(text + "\n");
        }
        // Sorting makes the field lines independent of the order in which the objects were loaded.
        // A space sorts before an underscore, so the view comes before the table with the odd
        // name.
        std::sort(fields.begin(), fields.end());
        std::string text = DescribeContainer(container, false, true);
        for (const std::string& line : fields) text += line;
        return text;
    }

    // Members are destroyed in reverse order, so the context goes first and the connection last,
    // and what SetUp links by pointer outlives its user.
    TZConnection connection_;
    TacZEOSMetadataProvider metadata_;
    TacMYSQLSyntaxProvider provider_;
    TacBaseSQLContext context_;
};

TEST_F(MySQLServerTest, TheServerItsVersionAndDatabaseAreLearntOnce) {
    EXPECT_EQ(provider_.DetectServer(metadata_), 2);
    const TastNodeHandle database = provider_.GetDefaultDatabase(context_);
    // An assertion, because the next line dereferences the handle.
    ASSERT_TRUE(database);
    EXPECT_EQ(PlainName(NodeCast<TSQLQualifiedName>(*database)), connection_.Database);
    // Detection was on at the start and has switched itself off after learning the version, which
    // for this server is at least 10.0.0, or 100000.
    EXPECT_FALSE(provider_.DetectServerVersion());
    EXPECT_GE(provider_.ServerVersionNumber(), 100000);
    // A deliberately wrong version serves as a marker: if the next request asked the server again,
    // the number would return to 100000 or more instead of staying 40000.
    provider_.SetServerVersion(u"4.0");
    TSQLQualifiedNamesList names(context_);
    provider_.GetDatabaseNames(context_, names);
    EXPECT_EQ(provider_.ServerVersionNumber(), 40000);
    bool found = false;
    // Other databases depend on the server, so the test requires just the one it is connected to.
    for (int i = 0; i < names.GetCount(); ++i) found = found || PlainName(*names.GetItem(i)) == connection_.Database;
    EXPECT_TRUE(found);
}

TEST_F(MySQLServerTest, ObjectsFieldsKeysAndRelationsAndAReloadThatChangesNothing) {
    TacMetadataContainer first(nullptr, context_);
    const std::string loaded = Load(first);
    // The indented line is the relation seen from the parent, pairing a with pa and b with pb in
    // key order, while the fields keep their declared order, b first. The id of the view is no
    // key, although the column beneath it is one.
    EXPECT_EQ(loaded, "table mytree Parent\n"
                      "  mytree_odd`name: a=pa, b=pb\n"
                      "table mytree_odd`name\n"
                      "view mytree view\n"
                      "mytree Parent: b int key; a int key; note varchar(20) null; price decimal(10,2) null;\n"
                      "mytree view: id int;\n"
                      "mytree_odd`name: id int key; pa int null; pb int null;\n");
    // A fresh container takes the place of the first in the context, and its complete text must
    // match, relations and fields included.
    TacMetadataContainer second(nullptr, context_);
    EXPECT_EQ(Load(second), loaded);
}

} // namespace
} // namespace velmar::test
