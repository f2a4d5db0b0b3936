/*
 * Recognises a DB2 server and reads its current database and schema, schema names, objects,
 * foreign keys and columns by SQL on the system catalogue. The loaders first check that the
 * catalogue table can be selected from, then describe the query's columns to a fetcher, which
 * fills the caller's container or field list. A 0 leaves the work to the caller's fallback. The
 * object and relation queries put a database name in front of the catalogue table when the asked
 * database differs from the one the connection reports.
 */
#include "sql/catalog/DB2Catalog.h"

#include "data/TDataSet.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/SyntaxProvider.h"
#include "sql/catalog/CatalogLoading.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

#include <array>

namespace velmar {

namespace {

constexpr char16_t kDetectSQL[] = u"select USER as USER_NAME from SYSIBM.SYSDUMMY1";
constexpr char16_t kDefaultDatabaseSQL[] = u"select CURRENT_SERVER as CATALOG_NAME from SYSIBM.SYSDUMMY1";
constexpr char16_t kDefaultSchemaSQL[] = u"select CURRENT SCHEMA as DEF_SCHEMA from SYSIBM.SYSDUMMY1";
constexpr char16_t kSchemaNamesSQL[] = u"select SCHEMANAME as NAME from SYSCAT.SCHEMATA order by NAME";
constexpr std::array<const char16_t*, 7> kSystemSchemas = {u"syscat",  u"sysfun",   u"sysibm",   u"sysstat",
                                                           u"sysproc", u"systools", u"sysibmadm"};

// Empty when the asked database is absent, is the current one, or the current one cannot be read;
// otherwise the printed name and a dot, so that SALES gives SALES.sysibm.systables in the query.
// The current database is fetched before the comparison, so a call can cost a round trip even for
// a null database.
std::u16string PrefixOf(TacBaseSQLContext& context, const TSQLQualifiedName* database) {
    if (!IsOtherDatabase(context, database, DB2GetDefaultDatabase(context))) return {};
    return NameStr(*database) + u".";
}

// The rows of one table's columns of the types of the given kind; the two kinds make the halves of one union.
std::u16string ColumnsOf(const std::u16string& table, const char16_t* columns, const char16_t* typeKind) {
    // The last argument is the comparison operator itself: "=" keeps the columns whose type
    // belongs to SYSIBM and "<>" keeps the rest. The type schema is trimmed because it can be
    // padded with blanks. The table condition goes in as it stands, so its literals must already
    // be quoted.
    return std::u16string(u"select ") + columns + u" from sysibm.syscolumns where " + table +
           u" and HIDDEN<>'S' and trim(typeschema)" + typeKind + u"'SYSIBM' ";
}

void AddSystemSchemas(TacMetadataObjectFetcherFromQuery& fetcher) {
    for (const char16_t* schema : kSystemSchemas) fetcher.SystemSchemas().AddText(schema);
}

} // namespace

// The probe reads a SYSIBM table, so its success is answered as certain.
int DB2DetectServer(TacBaseMetadataProvider& provider) { return DetectByStatement(provider, kDetectSQL, daThisServer); }

TastPtr<TSQLQualifiedName> DB2GetDefaultDatabase(TacBaseSQLContext& context) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"SYSIBM.SYSDUMMY1")) return {};
    const std::optional<std::u16string> name = ReadCatalogText(context, kDefaultDatabaseSQL);
    if (!name) return {};
    return NewOnePartName(context, *name, false);
}

int DB2GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"SYSIBM.SYSDUMMY1")) return 0;
    const std::unique_ptr<TDataSet> dataSet = context.MetadataProvider()->OpenSQL(kDefaultSchemaSQL);
    // Checked before AddItem, so that a 0 leaves no blank identifier behind in the collection.
    if (dataSet->IsEmpty() || dataSet->FieldCount() == 0 || dataSet->Fields()[0]->IsNull()) return 0;
    // The cast is unchecked and relies on the collection making its items as TastTokenIdentifier.
    auto& schema = static_cast<TastTokenIdentifier&>(schemas.AddItem());
    schema.SetText(ColumnText(dataSet->Fields()[0]));
    schema.CaseSensitive = FetcherSyntaxProvider(context).IdentCaseSensitive();
    return 1;
}

int DB2LoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                       const TSQLQualifiedName* database) {
    // The query has no database prefix, so a named database is refused, even when it is the
    // current one.
    if (NamesDatabase(database)) return 0;
    return LoadCatalogSchemaNames(context, schemas, kSchemaNamesSQL, "NAME");
}

int DB2LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                   const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"sysibm.systables")) return 0;
    TacMetadataObjectFetcherFromQuery objects(context);
    // The inner query does the casts and gives the aliases, because a where clause cannot use an
    // alias of its own select list. Each branch of the outer condition joins a group of type
    // letters to its own placeholder, so the conditions for one kind of object do not restrict the
    // others. The parentheses around a placeholder keep an "or" inside a filter from escaping its
    // branch.
    objects.SQL = u"select * from   (select     cast(creator as varchar(254)) as TABLE_SCHEMA,     cast(name as "
                  u"varchar(254)) as TABLE_NAME,     cast(type as char(1)) as TABLE_TYPE,     cast(base_schema as "
                  u"varchar(254)) as REF_TABLE_SCHEMA,     cast(base_name as varchar(254)) as REF_TABLE_NAME    from " +
                  PrefixOf(context, database) + u"sysibm.systables) as q " +
                  u"where (TABLE_TYPE in ('H','L','P','T','U'))and(" + kTablesFilterPlaceholder + u") or" +
                  u" (TABLE_TYPE in ('V','W','M','S'))and(" + kViewsFilterPlaceholder + u") or" +
                  u" (TABLE_TYPE in ('A','N'))and(" + kSynonymsFilterPlaceholder + u") " + u"for fetch only";
    objects.SchemaFieldName = "TABLE_SCHEMA";
    objects.NameFieldName = "TABLE_NAME";
    objects.TypeFieldName = "TABLE_TYPE";
    objects.TableTypeValues = {"H", "L", "P", "N", "S", "T", "U"};
    objects.ViewTypeValues = {"V", "W", "M"};
    objects.SynonymTypeValues = {"A"};
    objects.RefSchemaFieldName = "REF_TABLE_SCHEMA";
    objects.RefNameFieldName = "REF_TABLE_NAME";
    // A cast to varchar keeps the trailing blanks of a padded name, which would otherwise become
    // part of the identifier.
    objects.TrimValues = true;
    AddSystemSchemas(objects);
    if (LoadCatalogObjects(objects, container, filter, database) == 0) return 0;
    // From here on the answer is 1 whatever becomes of the functions: the tables and views are
    // already in the container, and a 0 would send the caller to load them a second time.
    if (!context.CanSelectFrom(u"sysibm.sysroutines")) return 1;
    TacMetadataObjectFetcherFromQuery functions(context);
    functions.SQL = u"select * from sysibm.sysroutines where routinetype = 'F' and function_type = 'T' and (" +
                    std::u16string(kProceduresFilterPlaceholder) + u") " + u"FOR FETCH ONLY";
    functions.SchemaFieldName = "ROUTINESCHEMA";
    functions.NameFieldName = "ROUTINENAME";
    // The where clause leaves one kind of routine, so no type column is named and the default
    // class serves for the rows.
    functions.DefaultObjectClass = MetadataObjectClassOf<TacMetadataProcedure>();
    functions.TrimValues = true;
    AddSystemSchemas(functions);
    LoadCatalogObjects(functions, container, filter, database);
    return 1;
}

int DB2LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"sysibm.sqlforeignkeys")) return 0;
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    // The condition drops pairs in which a column refers to itself. A key from EMP.MGR to EMP.ID
    // stays because the column names differ, while EMP.ID to EMP.ID goes. The order keeps the
    // columns of one key next to each other in KEY_SEQ order, so a key of several columns arrives
    // as one run of rows.
    fetcher.SQL = u"select * from " + PrefixOf(context, database) + u"sysibm.sqlforeignkeys " +
                  u"where pktable_schem<>fktable_schem or pktable_name<>fktable_name or "
                  u"pkcolumn_name<>fkcolumn_name " +
                  u"order by fktable_schem, fktable_name, fk_name, key_seq " + u"for fetch only";
    fetcher.PKSchemaFieldName = "PKTABLE_SCHEM";
    fetcher.PKNameFieldName = "PKTABLE_NAME";
    fetcher.PKColumnFieldName = "PKCOLUMN_NAME";
    fetcher.FKSchemaFieldName = "FKTABLE_SCHEM";
    fetcher.FKNameFieldName = "FKTABLE_NAME";
    fetcher.FKColumnFieldName = "FKCOLUMN_NAME";
    fetcher.OrdinalFieldName = "KEY_SEQ";
    return LoadCatalogRelations(fetcher, container, filter, database);
}

void DB2LoadFields(TacBaseSQLContext& context, TacMetadataObject& object) {
    if (!context.CanSelectFrom(u"sysibm.syscolumns")) return;
    // The identifiers' own texts, as the catalogue stores them; a printed name would leave out a default schema.
    const std::u16string schema = object.Schema().Text();
    const std::u16string name = object.Name().Text();
    // An empty creator matches no table: the server's CURRENT SCHEMA is where an unqualified name is found.
    const std::u16string table = u"tbcreator=" + (schema.empty() ? u"CURRENT SCHEMA" : QuoteSQLString(schema)) +
                                 u" and tbname=" + QuoteSQLString(name);
    TacMetadataFieldsFetcherFromQuery fetcher(context);
    // The two halves differ in how they spell COLTYPE: a type MONEY of schema APP comes out as
    // "APP"."MONEY", a built-in one as plain INTEGER. A union matches columns by position, so both
    // lists must keep the same columns in the same order. The closing order by applies to the
    // whole union and puts the columns back into table order.
    fetcher.SQL = ColumnsOf(table,
                            u"colno, name, '\"' || trim(typeschema) || '\"' || '.' || '\"' || typename || '\"' as "
                            u"coltype, length, scale, default, nulls, keyseq, identity, generated, remarks",
                            u"<>") +
                  u"union " +
                  ColumnsOf(table,
                            u"colno, name, typename as coltype, length, scale, default, nulls, keyseq, identity, "
                            u"generated, remarks",
                            u"=") +
                  u"order by colno FOR FETCH ONLY";
    fetcher.NameFieldName = "NAME";
    fetcher.TypeNameFieldName = "COLTYPE";
    fetcher.SizeFieldName = "LENGTH";
    fetcher.ScaleFieldName = "SCALE";
    fetcher.DefaultValueFieldName = "DEFAULT";
    fetcher.NullableFieldName = "NULLS";
    fetcher.NullableTrueValues = {Value("Y")};
    fetcher.PrimaryKeyFieldName = "KEYSEQ";
    // Only the false value is given: a null KEYSEQ means the column is outside the primary key,
    // and the number itself is not compared.
    fetcher.PrimaryKeyFalseValues = {Value::Null()};
    fetcher.ReadOnlyFieldName = "GENERATED";
    // "A" stands for a value the server always generates, which a statement cannot supply.
    fetcher.ReadOnlyTrueValues = {Value("A")};
    fetcher.LongDescriptionFieldName = "REMARKS";
    fetcher.LoadFields(object.GetFields());
}

} // namespace velmar
