/*
 * Loads the schemas, objects, foreign keys and columns of an Oracle server from its ALL_
 * dictionary views, which show what the connected user may see. A database name stands for a
 * database link here: it is appended as @link to the view names, and the object loader then uses a
 * smaller set of queries. OracleLoadObjects first builds a list of fetchers and then runs them in
 * order until one fails. Filters enter the SQL as placeholders for objects and as ready conditions
 * for relations.
 */
#include "sql/catalog/OracleCatalog.h"

#include "data/TDataSet.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/catalog/CatalogLoading.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataFilter.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

#include <array>
#include <vector>

namespace velmar {

namespace {

constexpr char16_t kDetectSQL[] = u"select * from sys.V_$VERSION at where RowNum<2";
// The banner view has one row per component. The CORE row is a single one whose first number is
// the server version, which is what OracleGetMajorVersion relies on when it asks for exactly one
// record.
constexpr char16_t kBannerSQL[] = u"select BANNER from SYS.V_$VERSION where BANNER like 'CORE%'";
constexpr char16_t kDefaultSchemaSQL[] = u"select sys_context('userenv','current_schema') from dual";
// A user counts as a schema only when ALL_TABLES shows at least one table of that owner, so an
// owner with nothing but views is not listed.
constexpr char16_t kSchemaNamesSQL[] = u"select u.USERNAME as NAME from ALL_USERS u where exists(select * from "
                                       u"ALL_TABLES t where t.OWNER=u.USERNAME) order by u.USERNAME";
// Used whenever the version cannot be read. Being above 8, it makes OracleLoadObjects include the
// ALL_PROCEDURES query.
constexpr int kDefaultVersion = 11;

// The columns with their key position and comment; %0:s is the owner and %1:s the table, each a string literal.
constexpr char16_t kFieldsSQL[] =
    u"SELECT C.COLUMN_NAME, C.DATA_TYPE, C.CHAR_LENGTH, C.DATA_PRECISION, C.DATA_SCALE, C.NULLABLE, C.DATA_DEFAULT, "
    u"SUB.COLUMN_POSITION PK, COM.COMMENTS COMMENTS FROM ALL_TAB_COLUMNS C, ( SELECT COLUMN_NAME,COLUMN_POSITION FROM "
    u"ALL_IND_COLUMNS WHERE (INDEX_OWNER,INDEX_NAME) = (SELECT OWNER,INDEX_NAME FROM ALL_CONSTRAINTS WHERE OWNER = "
    u"%0:s AND TABLE_NAME = %1:s AND CONSTRAINT_TYPE = 'P')) SUB, ( SELECT COLUMN_NAME, COMMENTS FROM "
    u"ALL_COL_COMMENTS WHERE OWNER=%0:s AND TABLE_NAME=%1:s) COM WHERE C.COLUMN_NAME = SUB.COLUMN_NAME(+) AND "
    u"C.COLUMN_NAME = COM.COLUMN_NAME(+) AND C.OWNER = %0:s AND C.TABLE_NAME = %1:s ORDER BY "
    u"SUB.COLUMN_POSITION,COLUMN_ID";

// Written in upper case, as Oracle stores unquoted names. Entries may hold only the letters A to
// Z, because the link branch of OracleLoadObjects turns them to lower case by shifting each
// character.
constexpr std::array<const char16_t*, 10> kSystemSchemas = {u"SYS",    u"SYSTEM", u"OUTLN", u"WMSYS",  u"CTXSYS",
                                                            u"ORDSYS", u"XDB",    u"MDSYS", u"TSMSYS", u"LBACSYS"};

// The pairs of one key stay together, in the key's column order.
constexpr char16_t kRelationsSQL[] =
    u"select * from ( select pkc.OWNER as PK_SCHEMA_NAME, pkc.TABLE_NAME as PK_TABLE_NAME, pkc.COLUMN_NAME as "
    u"PK_FIELD_NAME,        fkc.OWNER as FK_SCHEMA_NAME, fkc.TABLE_NAME as FK_TABLE_NAME, fkc.COLUMN_NAME as "
    u"FK_FIELD_NAME,        pkc.POSITION as ORDINAL, fk.OWNER as FK_OWNER, fk.CONSTRAINT_NAME as FK_CONSTRAINT "
    u"from ALL_CONSTRAINTS%2:s fk,      ALL_CONS_COLUMNS%2:s fkc,      ALL_CONS_COLUMNS%2:s pkc where "
    u"(fk.CONSTRAINT_TYPE in ('R'))and       (fk.OWNER = fkc.OWNER)and(fk.CONSTRAINT_NAME = fkc.CONSTRAINT_NAME)and "
    u"      (fk.R_OWNER = pkc.OWNER)and(fk.R_CONSTRAINT_NAME = pkc.CONSTRAINT_NAME)and       (fkc.POSITION = "
    u"pkc.POSITION) ) r where (%0:s) or (%1:s) order by FK_OWNER, FK_TABLE_NAME, FK_CONSTRAINT, ORDINAL";

// The argument continues the select list: it must supply the comments column and then a from
// clause that gives all_mviews the alias t. Renaming mview_name to view_name inside the inner
// select lets materialized views share the filter placeholder and the name column of ordinary
// views.
std::u16string ViewsQuery(const std::u16string& from) {
    return u"select * from (select t.owner as owner, t.mview_name as view_name, " + from + u") views where (" +
           kViewsFilterPlaceholder + u")";
}

// Sets what the object queries have in common. Each query passed in must return an OWNER column
// besides the given name column, and all its rows get the same object class, since no type column
// is read.
void SetUp(TacMetadataObjectFetcherFromQuery& fetcher, const TSQLIdentifiersCollection& systemSchemas,
           std::u16string sql, const char* nameColumn, TacMetadataObjectClass kind) {
    fetcher.SQL = std::move(sql);
    fetcher.SchemaFieldName = "OWNER";
    fetcher.NameFieldName = nameColumn;
    fetcher.DefaultObjectClass = kind;
    fetcher.SetSystemSchemas(systemSchemas);
}

// Gives a condition that is never empty, because kRelationsSQL places it between parentheses,
// where an empty text would be a syntax error. No filter, or a filter without a condition, becomes
// (0=0), which is true for all rows.
std::u16string Condition(TacBaseSQLContext& context, const TacMetadataFilter* filter, std::u16string_view schema,
                         std::u16string_view name) {
    const std::u16string condition =
        filter != nullptr
            ? filter->BuildSQLCondition(context, schema, name, TacMetadataFilterApplyFor::mfTables, u"%", u"_")
            : std::u16string();
    return condition.empty() ? std::u16string(u"(0=0)") : condition;
}

} // namespace

// A provider that cannot run SQL leaves the question open, while a failing query is taken as proof
// of another server, since the version view belongs to Oracle. When the query works but its first
// column lacks the word Oracle, spelled exactly so, the answer is only a possible match.
int OracleDetectServer(TacBaseMetadataProvider& provider) {
    if (!provider.CanExecSQL()) return daCannotTell;
    try {
        const std::unique_ptr<TDataSet> dataSet = provider.OpenSQL(kDetectSQL);
        if (dataSet->FieldCount() == 0) return daPossiblyThisServer;
        return ColumnText(dataSet->Fields()[0]).find(u"Oracle") != std::u16string::npos ? daThisServer
                                                                                        : daPossiblyThisServer;
    } catch (const std::exception&) {
        return daNotThisServer;
    }
}

int OracleGetMajorVersion(TacBaseMetadataProvider* provider) {
    if (provider == nullptr || !provider->CanExecSQL()) return kDefaultVersion;
    try {
        const std::unique_ptr<TDataSet> dataSet = provider->OpenSQL(kBannerSQL);
        const TField* banner = FindColumn(*dataSet, "BANNER");
        if (banner == nullptr || dataSet->RecordCount() != 1) return kDefaultVersion;
        const std::u16string text = ColumnText(banner);
        // For "CORE 10.2.0.1.0 Production" the first digit is found at the 1 of 10, and reading
        // stops at the dot, giving 10.
        int pos = SkipNonDigits(text, 1);
        if (pos > static_cast<int>(text.size())) return kDefaultVersion;
        const int version = ReadDigits(text, pos);
        // The result stays between 7 and 11: a 19 becomes 11 and anything under 8 becomes 7.
        // Comparisons with versions above 11 would never hold.
        if (version < 8) return 7;
        return version > 11 ? 11 : version;
    } catch (const std::exception&) {
        return kDefaultVersion;
    }
}

int OracleGetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    // The session's current schema can differ from the login user, as ALTER SESSION SET
    // CURRENT_SCHEMA changes it.
    const std::optional<std::u16string> schema = ReadCatalogText(context, kDefaultSchemaSQL);
    if (!schema) return 0;
    schemas.AddText(*schema);
    return 1;
}

int OracleLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                          const TSQLQualifiedName* database) {
    // The statement reads the local dictionary only, so a named database link gets the answer 0
    // rather than the local schemas.
    if (NamesDatabase(database)) return 0;
    return LoadCatalogSchemaNames(context, schemas, kSchemaNamesSQL, "NAME");
}

int OracleLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"all_tables") || !context.CanSelectFrom(u"all_views"))
        return 0;
    const TastPtr<TSQLIdentifiersCollection> systemSchemas = NewNode<TSQLIdentifiersCollection>(context);
    for (const char16_t* schema : kSystemSchemas) systemSchemas->AddText(schema);
    const std::u16string tables = kTablesFilterPlaceholder;
    const std::u16string views = kViewsFilterPlaceholder;
    // The fetchers are held by pointer, so the address that add returns stays valid while the
    // vector grows and further fields can be set through it.
    std::vector<std::unique_ptr<TacMetadataObjectFetcherFromQuery>> steps;
    auto add = [&](std::u16string sql, const char* nameColumn, TacMetadataObjectClass kind) {
        steps.push_back(std::make_unique<TacMetadataObjectFetcherFromQuery>(context));
        SetUp(*steps.back(), *systemSchemas, std::move(sql), nameColumn, kind);
        return steps.back().get();
    };
    const TacMetadataObjectClass table = MetadataObjectClassOf<TacMetadataTable>();
    const TacMetadataObjectClass view = MetadataObjectClassOf<TacMetadataView>();
    if (!NamesDatabase(database)) {
        // The outer join marked (+) keeps tables that have no comment row. The inner select leaves
        // a single owner and table_name column, so the filter in the outer where can use the bare
        // names without ambiguity.
        add(u"select * from (select t.owner as owner, t.table_name as table_name, c.comments as comments from "
            u"all_tables t, all_tab_comments c where (t.owner=c.owner(+))and(t.table_name=c.table_name(+))) tables "
            u"where (" +
                tables + u")",
            "TABLE_NAME", table)
            ->LongDescriptionFieldName = "COMMENTS";
        // ALL_TAB_COMMENTS also holds the comments on views, under table_name, hence the join of
        // view_name with that column.
        add(u"select * from (select t.owner as owner, t.view_name as view_name, c.comments as comments from "
            u"all_views t, all_tab_comments c where (t.owner=c.owner(+))and(t.view_name=c.table_name(+))) views "
            u"where (" +
                views + u")",
            "VIEW_NAME", view)
            ->LongDescriptionFieldName = "COMMENTS";
        // Where the comments view cannot be read, a null column takes its place, so the COMMENTS
        // field named below exists in both forms.
        add(context.CanSelectFrom(u"all_mview_comments")
                ? ViewsQuery(u"c.comments as comments from all_mviews t, all_mview_comments c where "
                             u"(t.owner=c.owner(+))and(t.mview_name=c.mview_name(+))")
                : ViewsQuery(u"null as comments from all_mviews t"),
            "VIEW_NAME", view)
            ->LongDescriptionFieldName = "COMMENTS";
        // The join with ALL_OBJECTS keeps synonyms whose target is a table, view or synonym listed
        // there. One for a sequence or package is dropped, and so is one whose target has no row
        // in the local view.
        TacMetadataObjectFetcherFromQuery* synonyms =
            add(u"select * from (select s.owner, s.synonym_name, s.table_owner, s.table_name, s.db_link from "
                u"all_synonyms s, all_objects o where s.table_owner=o.owner and s.table_name=o.object_name and "
                u"o.object_type in ('TABLE','VIEW','SYNONYM')) where (" +
                    std::u16string(kSynonymsFilterPlaceholder) + u")",
                "SYNONYM_NAME", MetadataObjectClassOf<TacMetadataSynonym>());
        synonyms->RefDatabaseFieldName = "DB_LINK";
        synonyms->RefSchemaFieldName = "TABLE_OWNER";
        synonyms->RefNameFieldName = "TABLE_NAME";
        // ALL_PROCEDURES came with Oracle 9, so versions 7 and 8 skip it. The query picks
        // pipelined functions, which can stand in a from clause, and the null procedure_name
        // limits it to those outside packages.
        if (OracleGetMajorVersion(context.MetadataProvider()) > 8)
            add(u"select * from (select distinct owner, object_name from all_procedures where pipelined<>'NO' and "
                u"procedure_name is null)where (" +
                    std::u16string(kProceduresFilterPlaceholder) + u")",
                "OBJECT_NAME", MetadataObjectClassOf<TacMetadataProcedure>());
    } else {
        const std::u16string link = RealNameStr(*database);
        // Adds each system schema a second time as a quoted lower-case name, so SYS is joined by
        // "sys". Quotes make a name case-sensitive, so the upper-case entry alone need not match
        // it. The list is completed before the first add, so all fetchers of this branch are set
        // up with the full list.
        for (const char16_t* schema : kSystemSchemas) {
            std::u16string lower = schema;
            for (char16_t& c : lower) c = static_cast<char16_t>(c - u'A' + u'a');
            systemSchemas->AddText(u"\"" + lower + u"\"");
        }
        systemSchemas->AddText(u"information_schema");
        // Over a link, tables and views are read without their comments, and neither synonyms nor
        // pipelined functions are loaded. The plain select works because the dictionary views
        // themselves have the OWNER, TABLE_NAME and VIEW_NAME columns that SetUp expects.
        add(u"select * from all_tables@" + link + u" where " + tables, "TABLE_NAME", table);
        add(u"select * from all_views@" + link + u" where " + views, "VIEW_NAME", view);
        if (context.CanSelectFrom(u"all_mviews"))
            add(context.CanSelectFrom(u"all_mview_comments")
                    ? ViewsQuery(u"c.comments as comments from all_mviews@" + link + u" t, all_mview_comments@" + link +
                                 u" c where (t.owner=c.owner(+))and(t.mview_name=c.mview_name(+))")
                    : ViewsQuery(u"null as comments from all_mviews@" + link + u" t"),
                "VIEW_NAME", view)
                ->LongDescriptionFieldName = "COMMENTS";
    }
    int answer = 0;
    // The order of the steps matters: the first one that answers 0 ends the loading, and later
    // ones are not tried. A failure of the tables step gives 0 in all, while a failure further on
    // still gives 1 for what was already loaded.
    for (const std::unique_ptr<TacMetadataObjectFetcherFromQuery>& step : steps) {
        if (LoadCatalogObjects(*step, container, filter, database) == 0) return answer;
        answer = 1;
    }
    return answer;
}

int OracleLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    // Goes straight after the view names in kRelationsSQL and in the checks below, so a link named
    // SALES gives ALL_CONSTRAINTS@SALES, and an empty text leaves the local view.
    const std::u16string link = NamesDatabase(database) ? u"@" + RealNameStr(*database) : std::u16string();
    if (!context.CanSelectFrom(u"ALL_CONSTRAINTS" + link) || !context.CanSelectFrom(u"ALL_CONS_COLUMNS" + link))
        return 0;
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    // The conditions use the column aliases of the inner select, which is why that query is
    // wrapped in an outer one. They are joined by "or", so a key is kept when either of its two
    // tables passes the filter.
    fetcher.SQL = FormatSQL(kRelationsSQL, {Condition(context, filter, u"PK_SCHEMA_NAME", u"PK_TABLE_NAME"),
                                            Condition(context, filter, u"FK_SCHEMA_NAME", u"FK_TABLE_NAME"), link});
    ReadKeyPairColumns(fetcher, false);
    return LoadCatalogRelations(fetcher, container, filter, database);
}

// Without the right to read one of these views the object's fields are left untouched and nothing
// is reported. The schema is compared with OWNER as a literal, so it has to be given in the case
// the dictionary stores.
void OracleLoadFields(TacBaseSQLContext& context, TacMetadataObject& object, const std::u16string& schema) {
    for (const char16_t* view : {u"ALL_TAB_COLUMNS", u"ALL_IND_COLUMNS", u"ALL_CONSTRAINTS"})
        if (!context.CanSelectFrom(view)) return;
    // The name ends up in a string literal compared with TABLE_NAME, so it is printed without
    // identifier quotes.
    const std::u16string name = object.GetNameSQL(false, false, true, context.ExpandedUnquotedPrinter());
    TacMetadataFieldsFetcherFromQuery fetcher(context);
    // Rows come sorted by key position, and Oracle puts nulls last in ascending order. A table
    // with columns A, B, C and the key (B, A) is therefore read as B, A, C, the columns outside
    // the key following in table order.
    fetcher.SQL = FormatSQL(kFieldsSQL, {QuoteSQLString(schema), QuoteSQLString(name)});
    fetcher.NameFieldName = "COLUMN_NAME";
    fetcher.TypeNameFieldName = "DATA_TYPE";
    // CHAR_LENGTH counts characters, not bytes, so a VARCHAR2(20 CHAR) column gives 20 even in a
    // multi-byte character set. Numeric columns have their size in the precision and scale
    // instead.
    fetcher.SizeFieldName = "CHAR_LENGTH";
    fetcher.PrecisionFieldName = "DATA_PRECISION";
    fetcher.ScaleFieldName = "DATA_SCALE";
    fetcher.DefaultValueFieldName = "DATA_DEFAULT";
    fetcher.NullableFieldName = "NULLABLE";
    fetcher.NullableTrueValues = {Value("Y")};
    // The key position, null for a column outside the key.
    fetcher.PrimaryKeyFieldName = "PK";
    // Null is the only value listed as false, as the outer join yields it for columns that the
    // key's index lacks. Positions 1, 2 and so on thus mark key columns.
    fetcher.PrimaryKeyFalseValues = {Value::Null()};
    fetcher.DescriptionFieldName = "COMMENTS";
    fetcher.LoadFields(object.GetFields());
}

} // namespace velmar
