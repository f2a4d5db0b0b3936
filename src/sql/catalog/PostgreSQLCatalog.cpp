/*
 * Recognises a PostgreSQL server and reads its database, schemas, tables, views and foreign keys
 * by sending fixed queries to pg_catalog. The small questions read one text and turn it into a
 * name or a list of names. The larger loaders first check that the catalogue may be read, then
 * give a fetcher the query and the names of its result columns, and leave the run to the shared
 * loading routines. The column names and type letters set on a fetcher must match the query text,
 * so the two have to be changed together.
 */
#include "sql/catalog/PostgreSQLCatalog.h"

#include "data/TDataSet.h"
#include "sql/SQLContext.h"
#include "sql/catalog/CatalogLoading.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

namespace {

// The scalar sub-query proves that pg_catalog is there; "limit 1" keeps it to one row.
constexpr char16_t kDetectSQL[] =
    u"select cast(version() as char(10)), (select 1 from pg_catalog.pg_class limit 1) as t";
constexpr char16_t kDefaultDatabaseSQL[] = u"select cast(current_database() as varchar(255))";
// The argument true also lists the schemas searched implicitly, such as pg_catalog. The array is
// flattened with ';' because the reader takes one text value and splits it again.
constexpr char16_t kDefaultSchemasSQL[] = u"select cast(array_to_string(current_schemas(true),';') as varchar(255))";
constexpr char16_t kSchemaNamesSQL[] = u"select nspname as name from pg_catalog.pg_namespace order by name";

// Tables are ordinary (r), partitioned (p) and foreign (f) relations; views are plain (v) and materialized (m).
const std::u16string kObjectsSQL =
    u"select * from (select ns.nspname as SCHEMANAME, c.relname as TABLENAME, c.relkind as TABLETYPE "
    u" from pg_catalog.pg_class c    inner join pg_catalog.pg_namespace ns on c.relnamespace=ns.oid) q "
    u"where (q.TABLETYPE in ('v','m') and " +
    std::u16string(kViewsFilterPlaceholder) + u")or   (q.TABLETYPE in ('r','p','f') and " + kTablesFilterPlaceholder +
    u")";

// One row per column pair, the referenced table on the primary-key side; the pairs follow the key's own
// column order (conkey and confkey by subscript), and the rows of one key stay together.
constexpr char16_t kRelationsSQL[] =
    u"select current_database() as PK_TABLE_DATABASE, pn.nspname as PK_TABLE_SCHEMA, pt.relname as "
    u"PK_TABLE_NAME, pa.attname as PK_FIELD_NAME, current_database() as FK_TABLE_DATABASE, fn.nspname as "
    u"FK_TABLE_SCHEMA, ft.relname as FK_TABLE_NAME, fa.attname as FK_FIELD_NAME, k.i as ORDINAL "
    u"from pg_catalog.pg_constraint c "
    u"inner join pg_catalog.pg_class pt on c.confrelid=pt.oid "
    u"inner join pg_catalog.pg_namespace pn on pt.relnamespace=pn.oid "
    u"inner join pg_catalog.pg_class ft on c.conrelid=ft.oid "
    u"inner join pg_catalog.pg_namespace fn on ft.relnamespace=fn.oid "
    u"cross join generate_series(1, array_upper(c.conkey, 1)) k(i) "
    u"inner join pg_catalog.pg_attribute pa on pa.attrelid=c.confrelid and pa.attnum=c.confkey[k.i] "
    u"inner join pg_catalog.pg_attribute fa on fa.attrelid=c.conrelid and fa.attnum=c.conkey[k.i] "
    u"where c.contype='f' "
    u"order by fn.nspname, ft.relname, c.conname, k.i";

} // namespace

// The general test runs first and its yes is final; the prefix can only add system objects. The
// comparison is case-sensitive and includes the underscore: "pg_stats" matches, while "PG_stats"
// and "pgdata" do not.
bool TacPgSQLMetadataObjectFetcherFromQuery::IsSystemObject() {
    if (TacMetadataObjectFetcherFromQuery::IsSystemObject()) return true;
    const TField* name = Dataset != nullptr ? FindColumn(*Dataset, NameFieldName) : nullptr;
    return ColumnText(name).starts_with(u"pg_");
}

// A row that cannot be confirmed still gives "possibly", because the query did run against
// pg_catalog.pg_class; an exception from it means another server.
int PostgreSQLDetectServer(TacBaseMetadataProvider& provider) {
    if (!provider.CanExecSQL()) return daCannotTell;
    try {
        const std::unique_ptr<TDataSet> dataSet = provider.OpenSQL(kDetectSQL);
        if (dataSet->IsEmpty() || dataSet->FieldCount() == 0) return daPossiblyThisServer;
        // The query cuts version() to 10 characters, exactly the length of "PostgreSQL", so a
        // banner that goes on with a version number still compares equal.
        return ColumnText(dataSet->Fields()[0]) == u"PostgreSQL" ? daThisServer : daPossiblyThisServer;
    } catch (const std::exception&) {
        return daNotThisServer;
    }
}

// Gives an empty handle when the name cannot be read, so callers must be ready for no database.
TastPtr<TSQLQualifiedName> PostgreSQLGetDefaultDatabase(TacBaseSQLContext& context) {
    const std::optional<std::u16string> name = ReadCatalogText(context, kDefaultDatabaseSQL);
    if (!name) return {};
    return NewOnePartName(context, *name, true);
}

int PostgreSQLGetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    const std::optional<std::u16string> names = ReadCatalogText(context, kDefaultSchemasSQL);
    if (!names) return 0;
    // The names are added in the order of the search path: "pg_catalog;public" gives pg_catalog
    // first, then public.
    for (const std::u16string& name : SplitFieldNames(*names))
        static_cast<TastTokenIdentifier&>(schemas.AddItem()).SetText(name);
    return 1;
}

int PostgreSQLLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                              const TSQLQualifiedName* database) {
    if (NamesDatabase(database)) return 0;
    return LoadCatalogSchemaNames(context, schemas, kSchemaNamesSQL, "name");
}

int PostgreSQLLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                          const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || NamesDatabase(database) || !context.CanSelectFrom(u"pg_catalog.pg_class"))
        return 0;
    TacPgSQLMetadataObjectFetcherFromQuery fetcher(context);
    // The text still contains the placeholders for the view and table filters, one in each branch
    // of its where clause.
    fetcher.SQL = kObjectsSQL;
    fetcher.SchemaFieldName = "SCHEMANAME";
    fetcher.NameFieldName = "TABLENAME";
    fetcher.TypeFieldName = "TABLETYPE";
    // These five letters are the same ones that the query's where clause lets through; a relation
    // kind added to one place must be added to the other.
    fetcher.ViewTypeValues = {"v", "m"};
    fetcher.TableTypeValues = {"r", "p", "f"};
    fetcher.DefaultObjectClass = MetadataObjectClassOf<TacMetadataTable>();
    fetcher.SystemSchemas().AddText(u"pg_catalog");
    fetcher.SystemSchemas().AddText(u"information_schema");
    return LoadCatalogObjects(fetcher, container, filter, database);
}

int PostgreSQLLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                            const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Here the given database is compared with the current one, so the current database may be
    // named. The argument is evaluated on each call, which means the name is asked for even when
    // no database is given.
    if (IsOtherDatabase(context, database, PostgreSQLGetDefaultDatabase(context))) return 0;
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"pg_catalog.pg_constraint")) return 0;
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    fetcher.SQL = kRelationsSQL;
    fetcher.PKDatabaseFieldName = "PK_TABLE_DATABASE";
    fetcher.PKSchemaFieldName = "PK_TABLE_SCHEMA";
    fetcher.PKNameFieldName = "PK_TABLE_NAME";
    fetcher.PKColumnFieldName = "PK_FIELD_NAME";
    fetcher.FKDatabaseFieldName = "FK_TABLE_DATABASE";
    fetcher.FKSchemaFieldName = "FK_TABLE_SCHEMA";
    fetcher.FKNameFieldName = "FK_TABLE_NAME";
    fetcher.FKColumnFieldName = "FK_FIELD_NAME";
    // The ordinal is the array subscript, counted from 1. A key with conkey {2,5} and confkey
    // {1,3} gives two rows: ordinal 1 pairs column 2 with 1, ordinal 2 pairs 5 with 3.
    fetcher.OrdinalFieldName = "ORDINAL";
    return LoadCatalogRelations(fetcher, container, filter, database);
}

} // namespace velmar
