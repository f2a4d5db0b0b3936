// The loaders of the server kinds without a test server here, on catalogue rows shaped as those servers
// return them: the container that results, and the SQL they send.
#include "RecordedCatalog.h"

#include "sql/catalog/DB2Catalog.h"
#include "sql/catalog/InformixCatalog.h"
#include "sql/catalog/MSSQLCatalog.h"
#include "sql/catalog/MySQLCatalog.h"
#include "sql/catalog/OracleCatalog.h"
#include "sql/catalog/SybaseCatalog.h"
#include "sql/metadata/MetadataFilter.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmar::test {
namespace {

using Loader =
    std::function<int(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*, const TSQLQualifiedName*)>;

// Column makers for the recorded answers. The cells of a row are stored by position, so the
// columns must be listed in the order in which the rows give their values.
RecordedColumn Text(std::string name) { return {std::move(name), ftWideString}; }
RecordedColumn Integer(std::string name) { return {std::move(name), ftInteger}; }
Value Null() { return Value::Null(); }

// The pairs of a relation query in the shape most servers give: referenced side first, then the referencing
// side and the ordinal.
std::vector<RecordedColumn> PairColumns(bool withDatabase) {
    // With the database there are nine columns, four for each side and the ordinal; without it
    // there are seven. The rows that use this shape must have their cells in the same order.
    std::vector<RecordedColumn> columns;
    for (const char* side : {"PK", "FK"}) {
        if (withDatabase) columns.push_back(Text(std::string(side) + "_TABLE_DATABASE"));
        columns.push_back(Text(std::string(side) + "_SCHEMA_NAME"));
        columns.push_back(Text(std::string(side) + "_TABLE_NAME"));
        columns.push_back(Text(std::string(side) + "_FIELD_NAME"));
    }
    // The ordinal starts again at 1 with each key. In the SQL Server rows the pairs from Customers
    // to Orders are numbered 1, 2, 1, 2 and must come out as two relations of two pairs; no other
    // column tells where the second key begins.
    columns.push_back(Integer("ORDINAL"));
    return columns;
}

// One server kind: what its dialect supports, what its connection answers, the loaders under test
// and the container they must produce.
struct ServerCase {
    const char* Name;
    bool Databases;
    bool Schemas;
    // The first answer whose fragment occurs in the query is taken, and the comparison heeds case.
    // A fragment that also occurs in another query of the same loader must therefore stand after
    // that query's own answer.
    std::vector<RecordedAnswer> Answers;
    // The objects whose probe succeeds, spelled exactly as the loader writes them, because the set
    // compares case as well. A kind whose loaders probe nothing can leave it empty, as Sybase
    // does.
    std::set<std::u16string> Selectable;
    // Where this is null the fixture's dialect falls back to the SQL-92 answer, as for the two
    // kinds without databases.
    std::function<TastNodeHandle(TacBaseSQLContext&)> DefaultDatabase;
    Loader Objects;
    Loader Relations;
    std::string Expected;
};

// Two keys between the same two tables, each of two columns listed in an order unlike the tables' own, and a
// self reference.
const std::vector<ServerCase>& ServerCases() {
    // The rows carry the oddities that the loaders must even out. DB2 pads "DB2INST1 " and
    // "DEPARTMENT " with a blank that is gone from the expected name. Oracle's SYS.DUAL and DB2's
    // SYSIBM.SYSTABLES are expected as system objects though no column says so. Informix lists
    // cust_syn with type S, expected as a view, and private_syn with type P, expected not to
    // appear at all. Sybase tells its keys apart by foreign_key_id: the two rows with 11 make one
    // relation and the row with 12 another.
    static const std::vector<ServerCase> cases = {
        {"SQL Server 2005",
         true,
         true,
         {{u"@@microsoftversion", {Integer("v")}, {{Value(9)}}},
          {u"select distinct cast(TABLE_CATALOG", {Text("CATALOG_NAME")}, {{Value("Sales")}}},
          {u"sys.all_objects AS ao",
           {Text("TABLE_OWNER"),
            Text("TABLE_NAME"),
            Text("TABLE_TYPE"),
            Text("DESCRIPTION"),
            {"SYSTEM", ftBoolean},
            Text("REFERENCED_OBJECT_NAME")},
           {{"dbo", "Customers", "U", "who buys", false, Null()},
            {"dbo", "Orders", "U", Null(), false, Null()},
            {"sys", "sysrowsets", "S", Null(), true, Null()},
            {"dbo", "Big Orders", "V", Null(), false, Null()},
            {"dbo", "Buyers", "SN", Null(), false, "dbo.Customers"},
            {"dbo", "TopCustomers", "TF", Null(), false, Null()}}},
          {u"REFERENTIAL_CONSTRAINTS rc",
           PairColumns(true),
           {{"Sales", "dbo", "Customers", "Region", "Sales", "dbo", "Orders", "BillRegion", 1},
            {"Sales", "dbo", "Customers", "No", "Sales", "dbo", "Orders", "BillNo", 2},
            {"Sales", "dbo", "Customers", "Region", "Sales", "dbo", "Orders", "ShipRegion", 1},
            {"Sales", "dbo", "Customers", "No", "Sales", "dbo", "Orders", "ShipNo", 2},
            {"Sales", "dbo", "Customers", "No", "Sales", "dbo", "Customers", "Referrer", 1}}}},
         {u"INFORMATION_SCHEMA.TABLES", u"INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS",
          u"INFORMATION_SCHEMA.KEY_COLUMN_USAGE"},
         MSSQLGetDefaultDatabase,
         MSSQLLoadObjects,
         MSSQLLoadRelations,
         "table Sales.dbo.Customers\n"
         "  Sales.dbo.Orders: Region=BillRegion, No=BillNo\n"
         "  Sales.dbo.Orders: Region=ShipRegion, No=ShipNo\n"
         "  Sales.dbo.Customers: No=Referrer\n"
         "table Sales.dbo.Orders\n"
         "table Sales.sys.sysrowsets system\n"
         "view Sales.dbo.Big Orders\n"
         "synonym Sales.dbo.Buyers -> Sales.dbo.Customers\n"
         "procedure Sales.dbo.TopCustomers\n"},
        {"Sybase ASE",
         true,
         true,
         {{u"xp_msver", {}, {}},
          {u"select @@version", {Text("v")}, {{"Adaptive Server Enterprise/15.7"}}},
          {u"DB_NAME(DB_ID())", {Text("n")}, {{"pubs"}}},
          {u"exec dbo.sp_tables",
           {Text("TABLE_QUALIFIER"), Text("TABLE_OWNER"), Text("TABLE_NAME"), Text("TABLE_TYPE")},
           {{"pubs", "dbo", "authors", "TABLE"},
            {"pubs", "dbo", "titleauthor", "TABLE"},
            {"pubs", "dbo", "sysobjects", "SYSTEM TABLE"},
            {"pubs", "dbo", "titleview", "VIEW"}}},
          {u"dbo.sysreferences",
           {Text("pk_database_name"), Text("pk_schema_name"), Text("pk_table_name"), Text("pk_field_name"),
            Text("fk_database_name"), Text("fk_schema_name"), Text("fk_table_name"), Text("fk_field_name"),
            Integer("foreign_key_id")},
           {{"pubs", "dbo", "authors", "au_id", "pubs", "dbo", "titleauthor", "au_id", 11},
            {"pubs", "dbo", "authors", "au_ord", "pubs", "dbo", "titleauthor", "ord", 11},
            {"pubs", "dbo", "authors", "au_id", "pubs", "dbo", "titleauthor", "editor_id", 12}}}},
         {},
         SybaseGetDefaultDatabase,
         SybaseLoadObjects,
         SybaseLoadRelations,
         "table pubs.dbo.authors\n"
         "  pubs.dbo.titleauthor: au_id=au_id, au_ord=ord\n"
         "  pubs.dbo.titleauthor: au_id=editor_id\n"
         "table pubs.dbo.titleauthor\n"
         "table pubs.dbo.sysobjects system\n"
         "view pubs.dbo.titleview\n"},
        {"Oracle 10",
         false,
         true,
         {{u"all_tables t, all_tab_comments c",
           {Text("OWNER"), Text("TABLE_NAME"), Text("COMMENTS")},
           {{"HR", "DEPARTMENTS", "departments"}, {"HR", "EMPLOYEES", Null()}, {"SYS", "DUAL", Null()}}},
          {u"all_views t", {Text("OWNER"), Text("VIEW_NAME"), Text("COMMENTS")}, {{"HR", "EMP_DETAILS", Null()}}},
          {u"all_mviews t", {Text("OWNER"), Text("VIEW_NAME"), Text("COMMENTS")}, {{"HR", "EMP_TOTALS", Null()}}},
          {u"all_synonyms s",
           {Text("OWNER"), Text("SYNONYM_NAME"), Text("TABLE_OWNER"), Text("TABLE_NAME"), Text("DB_LINK")},
           {{"HR", "DEPT", "HR", "DEPARTMENTS", Null()}}},
          {u"BANNER like 'CORE%'", {Text("BANNER")}, {{"CORE 10.2.0.1.0 Production"}}},
          {u"all_procedures", {Text("OWNER"), Text("OBJECT_NAME")}, {{"HR", "EMP_PIPE"}}},
          {u"ALL_CONS_COLUMNS fkc",
           PairColumns(false),
           {{"HR", "DEPARTMENTS", "LOC", "HR", "EMPLOYEES", "DEPT_LOC", 1},
            {"HR", "DEPARTMENTS", "ID", "HR", "EMPLOYEES", "DEPT_ID", 2},
            {"HR", "EMPLOYEES", "ID", "HR", "EMPLOYEES", "MANAGER_ID", 1}}}},
         {u"all_tables", u"all_views", u"ALL_CONSTRAINTS", u"ALL_CONS_COLUMNS"},
         nullptr,
         OracleLoadObjects,
         OracleLoadRelations,
         "table HR.DEPARTMENTS\n"
         "  HR.EMPLOYEES: LOC=DEPT_LOC, ID=DEPT_ID\n"
         "table HR.EMPLOYEES\n"
         "  HR.EMPLOYEES: ID=MANAGER_ID\n"
         "table SYS.DUAL system\n"
         "view HR.EMP_DETAILS\n"
         "view HR.EMP_TOTALS\n"
         "synonym HR.DEPT -> HR.DEPARTMENTS\n"
         "procedure HR.EMP_PIPE\n"},
        {"DB2",
         true,
         true,
         {{u"CURRENT_SERVER", {Text("CATALOG_NAME")}, {{"SAMPLE"}}},
          {u"sysibm.systables",
           {Text("TABLE_SCHEMA"), Text("TABLE_NAME"), Text("TABLE_TYPE"), Text("REF_TABLE_SCHEMA"),
            Text("REF_TABLE_NAME")},
           {{"DB2INST1 ", "DEPARTMENT ", "T", Null(), Null()},
            {"DB2INST1", "EMPLOYEE", "T", Null(), Null()},
            {"DB2INST1", "EMP_VIEW", "V", Null(), Null()},
            {"DB2INST1", "STAFF", "A", "DB2INST1", "EMPLOYEE"},
            {"DB2INST1", "REMOTE_T", "N", Null(), Null()},
            {"SYSIBM", "SYSTABLES", "T", Null(), Null()}}},
          {u"sysibm.sqlforeignkeys",
           {Text("PKTABLE_SCHEM"), Text("PKTABLE_NAME"), Text("PKCOLUMN_NAME"), Text("FKTABLE_SCHEM"),
            Text("FKTABLE_NAME"), Text("FKCOLUMN_NAME"), Integer("KEY_SEQ")},
           {{"DB2INST1", "DEPARTMENT", "DEPTNO", "DB2INST1", "EMPLOYEE", "WORKDEPT", 1},
            {"DB2INST1", "EMPLOYEE", "EMPNO", "DB2INST1", "DEPARTMENT", "MGRNO", 1}}}},
         {u"SYSIBM.SYSDUMMY1", u"sysibm.systables", u"sysibm.sqlforeignkeys"},
         DB2GetDefaultDatabase,
         DB2LoadObjects,
         DB2LoadRelations,
         "table SAMPLE.DB2INST1.DEPARTMENT\n"
         "  SAMPLE.DB2INST1.EMPLOYEE: DEPTNO=WORKDEPT\n"
         "table SAMPLE.DB2INST1.EMPLOYEE\n"
         "  SAMPLE.DB2INST1.DEPARTMENT: EMPNO=MGRNO\n"
         "view SAMPLE.DB2INST1.EMP_VIEW\n"
         "synonym SAMPLE.DB2INST1.STAFF -> SAMPLE.DB2INST1.EMPLOYEE\n"
         "table SAMPLE.DB2INST1.REMOTE_T\n"
         "table SAMPLE.SYSIBM.SYSTABLES system\n"},
        {"Informix",
         false,
         true,
         {{u"tabtype as TABLE_TYPE",
           {Text("TABLE_NAME"), Text("TABLE_OWNER"), Text("TABLE_TYPE")},
           {{"customer          ", "informix", "T"},
            {"orders", "app", "T"},
            {"systables", "informix", "T"},
            {"order_view", "app", "V"},
            {"cust_syn", "app", "S"},
            {"private_syn", "app", "P"}}},
          {u"sysreferences r",
           PairColumns(false),
           {{"informix", "customer", "region", "app", "orders", "cust_region", 1},
            {"informix", "customer", "customer_num", "app", "orders", "cust_num", 2},
            {"app", "orders", "order_num", "app", "orders", "parent_order", 1}}}},
         {u"systables", u"syscolumns", u"sysconstraints", u"sysreferences", u"sysindexes"},
         nullptr,
         InformixLoadObjects,
         InformixLoadRelations,
         "table informix.customer system\n"
         "  app.orders: region=cust_region, customer_num=cust_num\n"
         "table app.orders\n"
         "  app.orders: order_num=parent_order\n"
         "table informix.systables system\n"
         "view app.order_view\n"
         "view app.cust_syn\n"},
    };
    // The list is shared by both tests that loop over it, which copy what they need into a fixture
    // of their own.
    return cases;
}

TEST(RecordedCatalog, LoadsEachServerKindsObjectsAndRelations) {
    for (const ServerCase& c : ServerCases()) {
        // A new fixture for each kind, so that neither objects nor sent queries carry over from
        // the one before.
        CatalogFixture f;
        f.Syntax.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
        f.Syntax.Databases = c.Databases;
        f.Syntax.Schemas = c.Schemas;
        f.Syntax.DefaultDatabase = c.DefaultDatabase;
        f.Provider.Answers = c.Answers;
        f.Provider.Selectable = c.Selectable;
        // The loader is called directly and not through the dialect, so the 1 is its own word that
        // it did the loading; a 0 would make the dialect fall back to the metadata provider.
        // Objects are loaded before relations because a relation is listed under the object it
        // refers to.
        EXPECT_EQ(c.Objects(f.Context, f.Container, nullptr, nullptr), 1) << c.Name;
        EXPECT_EQ(c.Relations(f.Context, f.Container, nullptr, nullptr), 1) << c.Name;
        // The blocks are not sorted here, so the expected text also fixes the order in which
        // objects and relations are added.
        EXPECT_EQ(DescribeContainer(f.Container), c.Expected) << c.Name;
    }
}

// No answers are recorded, so the probes of the listed objects succeed but every other query
// throws. The loader must turn that into a 0 instead of letting the exception out, and must leave
// no half-loaded objects behind.
TEST(RecordedCatalog, ALoaderWhoseCatalogueFailsLeavesTheContainerAlone) {
    for (const ServerCase& c : ServerCases()) {
        CatalogFixture f;
        f.Syntax.Databases = c.Databases;
        f.Provider.Selectable = c.Selectable;
        EXPECT_EQ(c.Objects(f.Context, f.Container, nullptr, nullptr), 0) << c.Name;
        EXPECT_EQ(c.Relations(f.Context, f.Container, nullptr, nullptr), 0) << c.Name;
        EXPECT_EQ(f.Container.GetCount(), 0) << c.Name;
        f.Provider.CanRun = false;
        // The queries of the first attempt are dropped here, so that an empty list afterwards
        // shows that a loader whose connection cannot run SQL gives up before it sends anything.
        f.Provider.Sent.clear();
        EXPECT_EQ(c.Objects(f.Context, f.Container, nullptr, nullptr), 0) << c.Name;
        EXPECT_TRUE(f.Provider.Sent.empty()) << c.Name;
    }
}

// A name that closes a string literal and appends a statement if it were pasted into the SQL.
constexpr char16_t kHostileName[] = u"x'; drop table t; --";

TEST(RecordedCatalog, NamesEnterTheCatalogueSQLAsLiterals) {
    CatalogFixture f;
    f.Syntax.Schemas = false;
    f.Provider.Selectable = {u"information_schema.tables", u"information_schema.key_column_usage"};
    // The answers have columns but no rows, as only the SQL matters here. The loaders still return
    // 1, so an empty catalogue counts as loaded and not as a failure.
    f.Provider.Answers = {{u"select version()", {Text("v")}, {{"10.11.19-MariaDB"}}},
                          {u"information_schema.tables where", {Text("table_name"), Text("table_type")}, {}},
                          {u"KEY_COLUMN_USAGE kcu", PairColumns(true), {}}};
    const TastPtr<TSQLQualifiedName> hostile = NewNode<TSQLQualifiedName>(f.Context);
    hostile->AddName(kHostileName, true);
    EXPECT_EQ(MySQLLoadObjects(f.Context, f.Container, nullptr, hostile.get()), 1);
    EXPECT_EQ(MySQLLoadRelations(f.Context, f.Container, nullptr, hostile.get()), 1);
    // The quote inside the name is doubled, so x'; drop table t; -- stays a single literal and the
    // server reads the rest of it as text. Each loader must send exactly one query that holds the
    // name in this form.
    EXPECT_EQ(f.Provider.CountSent(u"table_schema = 'x''; drop table t; --'"), 1);
    EXPECT_EQ(f.Provider.CountSent(u"kcu.TABLE_SCHEMA = 'x''; drop table t; --'"), 1);
    f.Provider.Sent.clear();
    // The name is emptied first, as AddName would otherwise add a second part to the old one.
    hostile->Clear();
    // This is the letter a and one backslash. MySQL by default reads a backslash in a literal as
    // an escape, so a single one before the closing quote would swallow that quote.
    hostile->AddName(u"a\\", true);
    MySQLLoadRelations(f.Context, f.Container, nullptr, hostile.get());
    // In the SQL itself the literal holds two backslashes. The quote and the word after it are
    // part of the fragment to show that the literal ends there. The loader's result is not
    // checked, only the text it sent.
    EXPECT_EQ(f.Provider.CountSent(u"kcu.TABLE_SCHEMA = 'a\\\\' and"), 1);
}

// The name goes through two layers: it is written as a literal with its quote doubled, and
// QUOTENAME then makes an identifier of it on the server. The database part is expected only when
// the name differs from the current database, which the recorded answer gives as Sales.
TEST(RecordedCatalog, AnotherSQLServerDatabaseIsNamedAsALiteralInThePermissionTest) {
    CatalogFixture f;
    f.Syntax.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    f.Provider.Selectable = {u"INFORMATION_SCHEMA.TABLES"};
    // The last fragment begins at sys, so it matches the object query with or without a database
    // name in front. Three columns are enough because there are no rows to read.
    f.Provider.Answers = {
        {u"@@microsoftversion", {Integer("v")}, {{Value(9)}}},
        {u"select distinct cast(TABLE_CATALOG", {Text("CATALOG_NAME")}, {{"Sales"}}},
        {u"sys.all_objects AS ao", {Text("TABLE_OWNER"), Text("TABLE_NAME"), Text("TABLE_TYPE")}, {}}};
    const TastPtr<TSQLQualifiedName> other = NewNode<TSQLQualifiedName>(f.Context);
    other->AddName(kHostileName, true);
    EXPECT_EQ(MSSQLLoadObjectsFromSysObjects(f.Context, f.Container, nullptr, other.get()), 1);
    EXPECT_EQ(f.Provider.CountSent(u"HAS_PERMS_BY_NAME(QUOTENAME(N'x''; drop table t; --')+N'.'+QUOTENAME(sch.name)"),
              1);
    // Cleared so that the counts below cover only the second load.
    f.Provider.Sent.clear();
    const TastPtr<TSQLQualifiedName> current = NewNode<TSQLQualifiedName>(f.Context);
    current->AddName(u"Sales", false);
    EXPECT_EQ(MSSQLLoadObjectsFromSysObjects(f.Context, f.Container, nullptr, current.get()), 1);
    // With the current database named, the catalogue view follows FROM directly, without a
    // database in front, and the permission test starts at the schema name.
    EXPECT_EQ(f.Provider.CountSent(u"FROM sys.all_objects AS ao"), 1);
    EXPECT_EQ(f.Provider.CountSent(u"HAS_PERMS_BY_NAME(QUOTENAME(sch.name)"), 1);
}

// Only the query text is examined: the answer is empty, and the mask EMP% is there to make the
// loader build a condition.
TEST(RecordedCatalog, OracleRelationsTakeTheFilterOnEitherSide) {
    CatalogFixture f;
    f.Syntax.Databases = false;
    f.Provider.Selectable = {u"ALL_CONSTRAINTS", u"ALL_CONS_COLUMNS"};
    f.Provider.Answers = {{u"ALL_CONS_COLUMNS fkc", PairColumns(false), {}}};
    TacMetadataFilter filter;
    TacMetadataFilterItem& item = filter.Add();
    item.ObjectMask = u"EMP%";
    EXPECT_EQ(OracleLoadRelations(f.Context, f.Container, &filter, nullptr), 1);
    // Asserted and not just expected, since the next line takes the last sent query, which must
    // exist and should be the relation query.
    ASSERT_EQ(f.Provider.CountSent(u"ALL_CONS_COLUMNS fkc"), 1);
    const std::u16string& sql = f.Provider.Sent.back();
    EXPECT_NE(sql.find(u"PK_TABLE_NAME"), std::u16string::npos);
    // No placeholder may be left unfilled in the finished text.
    EXPECT_EQ(sql.find(u"%0:s"), std::u16string::npos);
    // A condition that holds for every row would let all relations through, so its absence shows
    // that the mask has taken its place.
    EXPECT_EQ(sql.find(u"(0=0)"), std::u16string::npos);
}

} // namespace
} // namespace velmar::test
