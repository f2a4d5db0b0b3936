/*
 * Queries the INFORMATION_SCHEMA views and turns their rows, through fetchers, into metadata
 * objects, relations and fields. The default database, objects and relations routines first test
 * that the catalogue can be read and otherwise return an empty handle or 0; ANSILoadFields tests
 * the column views alone. ScopeOf turns the optional database into SQL text for the objects and
 * relations queries, with ANSIGetDefaultDatabase telling the current database from another. A
 * fetcher gets its SQL and the names of its result columns before it is opened or loaded.
 */
#include "sql/catalog/ANSICatalog.h"

#include "data/TDataSet.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataFetcherQuery.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

namespace {

// The database prefix of the catalogue views and the condition on their catalogue column; both empty for
// the current database.
struct DatabaseScope {
    // Ends in ".", so it can be put directly in front of a view name.
    std::u16string Prefix;
    // A whole clause with its leading blank, so it goes straight after the view name of a query
    // that has no where of its own.
    std::u16string Where;
};

DatabaseScope ScopeOf(TacBaseSQLContext& context, const TSQLQualifiedName* database) {
    // The default database is read here on each call, even for a null database, because the
    // argument is evaluated before IsOtherDatabase runs. The dereference below relies on a null
    // database not counting as another one.
    if (!IsOtherDatabase(context, database, ANSIGetDefaultDatabase(context))) return {};
    auto& name = const_cast<TSQLQualifiedName&>(*database);
    // The name serves once as an identifier and once as a string literal of its unquoted text. A
    // database Sales that needs no quotes gives "Sales." and " where TABLE_CATALOG='Sales'".
    return {name.GetRealNameStr() + u".",
            u" where TABLE_CATALOG=" + QuoteSQLString(name.GetSQLText(context.ExpandedUnquotedPrinter()))};
}

// Whether the context can read the column views behind the prefix ("" or a database and ".").
bool ColumnViewsOpen(TacBaseSQLContext& context, const std::u16string& prefix) {
    // The query of ANSILoadFields joins all three views, so a single unreadable one makes the
    // answer false.
    for (const char16_t* view : {u"INFORMATION_SCHEMA.COLUMNS", u"INFORMATION_SCHEMA.TABLE_CONSTRAINTS",
                                 u"INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE"})
        if (!context.CanSelectFrom(prefix + view)) return false;
    return true;
}

} // namespace

TastNodeHandle ANSIGetDefaultDatabase(TacBaseSQLContext& context) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"information_schema.tables")) return {};
    try {
        std::unique_ptr<TDataSet> rows = OpenFetcherQuery(
            context,
            u"select distinct cast(table_catalog as varchar(255)) as CATALOG_NAME from information_schema.tables");
        // No rows or a null name mean that the default database is unknown, which is not an error.
        if (rows->IsEmpty() || rows->Fields()[0]->IsNull()) return {};
        TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
        // The catalogue's own spelling, compared as the dialect compares the names the fetchers read.
        name->AddName(ColumnText(rows->Fields()[0]), FetcherCaseSensitive(context));
        return name;
    } catch (const std::exception&) {
        // A failing query ends in the same empty handle, so ScopeOf goes on without a known
        // default.
        return {};
    }
}

int ANSILoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                    const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"information_schema.tables")) return 0;
    const DatabaseScope scope = ScopeOf(context, database);
    {
        // The block ends this fetcher's life before the query on the views is opened.
        TacMetadataObjectFetcherFromQuery tables(context);
        // The casts turn the catalogue's own column types into plain strings of at most 255
        // characters.
        tables.SQL = u"select cast(table_schema as varchar(255)) as TABLE_SCHEMA, cast(table_name as varchar(255)) "
                     u"as TABLE_NAME, cast(table_type as varchar(255)) as TABLE_TYPE from " +
                     scope.Prefix + u"information_schema.tables" + scope.Where;
        // Set before the query opens, so that the filter's conditions can go to the server;
        // LoadObjects receives the filter as well.
        tables.Filter = filter;
        tables.SchemaFieldName = "TABLE_SCHEMA";
        tables.NameFieldName = "TABLE_NAME";
        tables.TypeFieldName = "TABLE_TYPE";
        // A TABLE_TYPE of "VIEW" stands in neither list; views come from the second query below.
        tables.TableTypeValues = {"TABLE", "BASE TABLE"};
        tables.SystemTableTypeValues = {"SYSTEM TABLE"};
        if (!TryOpenQuery(tables)) return 0;
        tables.LoadObjects(container, filter, database);
    }
    // From here on the result is 1, because the tables are loaded and absent or unreadable views
    // do not undo that.
    if (!context.CanSelectFrom(u"information_schema.views")) return 1;
    TacMetadataObjectFetcherFromQuery views(context);
    views.SQL = u"select cast(table_schema as varchar(255)) as TABLE_SCHEMA, cast(table_name as varchar(255)) as "
                u"TABLE_NAME from " +
                scope.Prefix + u"information_schema.views" + scope.Where;
    views.Filter = filter;
    views.SchemaFieldName = "TABLE_SCHEMA";
    views.NameFieldName = "TABLE_NAME";
    // This query selects no type column, so the class of its rows is given as the default.
    views.DefaultObjectClass = MetadataObjectClassOf<TacMetadataView>();
    if (TryOpenQuery(views)) views.LoadObjects(container, filter, database);
    return 1;
}

int ANSILoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"information_schema.referential_constraints") ||
        !context.CanSelectFrom(u"information_schema.key_column_usage"))
        return 0;
    // Where is left out: its unqualified TABLE_CATALOG would be ambiguous between ff and pf, and
    // the query has a where clause of its own. The prefix alone picks the database.
    const std::u16string p = ScopeOf(context, database).Prefix;
    // Each referencing column pairs with the referenced column at its position in the unique constraint, and
    // the rows of one constraint stay together in the order of its columns.
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    // rc links the foreign key's columns (ff) to those of the unique constraint (pf). Constraints
    // are matched by catalogue, schema and name, as a name alone may recur in another schema. A
    // key (B, A) that references (X, Y) gives the rows B-X and A-Y with ORDINAL 1 and 2; without
    // the position condition it would give four rows.
    fetcher.SQL =
        u"select  cast(pf.TABLE_CATALOG as varchar(255)) as PK_TABLE_DATABASE, cast(pf.TABLE_SCHEMA as varchar(255)) "
        u"as PK_SCHEMA_NAME, cast(pf.TABLE_NAME as varchar(255)) as PK_TABLE_NAME, cast(pf.COLUMN_NAME as "
        u"varchar(255)) as PK_FIELD_NAME, cast(ff.TABLE_CATALOG as varchar(255)) as FK_TABLE_DATABASE, "
        u"cast(ff.TABLE_SCHEMA as varchar(255)) as FK_SCHEMA_NAME, cast(ff.TABLE_NAME as varchar(255)) as "
        u"FK_TABLE_NAME, cast(ff.COLUMN_NAME as varchar(255)) as FK_FIELD_NAME, ff.ORDINAL_POSITION as ORDINAL from " +
        p + u"INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS rc, " + p + u"INFORMATION_SCHEMA.KEY_COLUMN_USAGE ff, " + p +
        u"INFORMATION_SCHEMA.KEY_COLUMN_USAGE pf where (rc.CONSTRAINT_NAME=ff.CONSTRAINT_NAME)and "
        u"(rc.CONSTRAINT_SCHEMA=ff.CONSTRAINT_SCHEMA)and (rc.CONSTRAINT_CATALOG=ff.CONSTRAINT_CATALOG)and "
        u"(rc.UNIQUE_CONSTRAINT_NAME=pf.CONSTRAINT_NAME)and (rc.UNIQUE_CONSTRAINT_SCHEMA=pf.CONSTRAINT_SCHEMA)and "
        u"(rc.UNIQUE_CONSTRAINT_CATALOG=pf.CONSTRAINT_CATALOG)and "
        u"(ff.POSITION_IN_UNIQUE_CONSTRAINT=pf.ORDINAL_POSITION) order by pf.TABLE_SCHEMA, pf.TABLE_NAME, "
        u"ff.TABLE_SCHEMA, ff.TABLE_NAME, ff.CONSTRAINT_SCHEMA, ff.CONSTRAINT_NAME, ff.ORDINAL_POSITION";
    fetcher.PKDatabaseFieldName = "PK_TABLE_DATABASE";
    fetcher.PKSchemaFieldName = "PK_SCHEMA_NAME";
    fetcher.PKNameFieldName = "PK_TABLE_NAME";
    fetcher.PKColumnFieldName = "PK_FIELD_NAME";
    fetcher.FKDatabaseFieldName = "FK_TABLE_DATABASE";
    fetcher.FKSchemaFieldName = "FK_SCHEMA_NAME";
    fetcher.FKNameFieldName = "FK_TABLE_NAME";
    fetcher.FKColumnFieldName = "FK_FIELD_NAME";
    fetcher.OrdinalFieldName = "Ordinal";
    if (!TryOpenQuery(fetcher)) return 0;
    fetcher.LoadRelations(container, filter, database);
    return 1;
}

void ANSILoadFields(TacBaseSQLContext& context, TacMetadataObject& object) {
    TSQLBuilderFast& plain = context.ExpandedUnquotedPrinter();
    // The three flags select the database, schema and name part, in that order. Parts printed with
    // the plain printer are meant for string literals.
    const std::u16string name = object.GetNameSQL(false, false, true, plain);
    const std::u16string schema = object.GetNameSQL(false, true, false, plain);
    // Printed with the other printer because this text becomes an identifier in front of the view
    // names, while databaseText is compared with TABLE_CATALOG.
    const std::u16string database = object.GetNameSQL(true, false, false, context.ExpandedPrinter());
    const std::u16string databaseText = object.GetNameSQL(true, false, false, plain);
    const std::u16string prefix = database.empty() ? std::u16string() : database + u".";
    // Gives up when neither form opens, leaving the object's fields as they were and raising no
    // error. Without a database part the first test is skipped and the unprefixed views decide.
    if (!(!database.empty() && ColumnViewsOpen(context, prefix)) && !ColumnViewsOpen(context, u"")) return;

    // The query keeps the prefixed form for an object with a database part even where only the unprefixed
    // views opened. The names go in as string literals of their plain text.
    TacMetadataFieldsFetcherFromQuery fetcher(context);
    // The left join keeps columns outside the primary key, with PRIMARY_KEY null. The constraint
    // type is tested inside the join, so a unique constraint does not mark its columns. A table
    // with key Id and a column Name gives the rows Id with PRIMARY_KEY "Id" and Name with null.
    fetcher.SQL =
        u"select c.TABLE_CATALOG, c.TABLE_SCHEMA, c.TABLE_NAME, c.COLUMN_NAME, c.DATA_TYPE, "
        u"c.CHARACTER_MAXIMUM_LENGTH, c.NUMERIC_PRECISION, c.NUMERIC_SCALE, c.IS_NULLABLE, c.COLUMN_DEFAULT, "
        u"ccu.COLUMN_NAME as PRIMARY_KEY from " +
        prefix + u"INFORMATION_SCHEMA.COLUMNS c left join (" + prefix +
        u"INFORMATION_SCHEMA.TABLE_CONSTRAINTS tc inner join  " + prefix +
        u"INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE ccu on \tccu.CONSTRAINT_NAME=tc.CONSTRAINT_NAME and "
        u"ccu.CONSTRAINT_SCHEMA=tc.CONSTRAINT_SCHEMA and \tccu.CONSTRAINT_CATALOG=tc.CONSTRAINT_CATALOG and "
        u"tc.CONSTRAINT_TYPE='PRIMARY KEY') on c.TABLE_NAME=tc.TABLE_NAME and c.TABLE_SCHEMA=tc.TABLE_SCHEMA "
        u"and c.TABLE_CATALOG=tc.TABLE_CATALOG and c.COLUMN_NAME=ccu.COLUMN_NAME where " +
        (database.empty() ? std::u16string() : u"c.TABLE_CATALOG=" + QuoteSQLString(databaseText) + u" and ") +
        u"c.TABLE_SCHEMA=" + QuoteSQLString(schema) + u" and c.TABLE_NAME=" + QuoteSQLString(name) +
        u" order by c.ORDINAL_POSITION";
    fetcher.NameFieldName = "COLUMN_NAME";
    fetcher.TypeNameFieldName = "DATA_TYPE";
    fetcher.SizeFieldName = "CHARACTER_MAXIMUM_LENGTH";
    fetcher.PrecisionFieldName = "NUMERIC_PRECISION";
    fetcher.ScaleFieldName = "NUMERIC_SCALE";
    fetcher.DefaultValueFieldName = "COLUMN_DEFAULT";
    // The views hold "YES" and "NO".
    fetcher.NullableFieldName = "IS_NULLABLE";
    fetcher.NullableTrueValues = {"YES"};
    fetcher.PrimaryKeyFieldName = "PRIMARY_KEY";
    // Null is the one value that means "not in the key"; otherwise the column holds the key
    // column's own name.
    fetcher.PrimaryKeyFalseValues = {Value::Null()};
    // There is no TryOpenQuery in front of this, unlike in the other loaders, so a failing query
    // is not turned into a silent return.
    fetcher.LoadFields(object.GetFields());
}

} // namespace velmar
