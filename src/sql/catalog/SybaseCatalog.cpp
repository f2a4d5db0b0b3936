/*
 * Reads the catalogue of two Sybase servers, ASA and ASE, whose system tables differ. Probe
 * queries decide which of them is connected, and the relation loader uses that answer to choose
 * between two queries, while the field loader is told the kind by its caller. Queries with %0:s
 * and %1:s are completed by FormatSQL, with names put in either as SQL text or as string literals.
 * Fetchers then map the result columns, so their field names must follow the aliases in the
 * queries.
 */
#include "sql/catalog/SybaseCatalog.h"

#include "data/TDataSet.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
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

namespace velmar {

namespace {

constexpr char16_t kCompanyNameSQL[] = u"select xp_msver('CompanyName')";
constexpr char16_t kVersionSQL[] = u"select @@version";
constexpr char16_t kDefaultDatabaseSQL[] = u"select cast(DB_NAME(DB_ID()) as varchar(255))";
constexpr char16_t kUserNameSQL[] = u"select cast(user_name() as varchar(255))";

// The %0:s is the database prefix, "db." or nothing. A key is identified by foreign_table_id
// together with foreign_key_id, which is why the join to SYSFKCOL compares both and the sort uses
// both to keep the rows of one key adjacent.
constexpr char16_t kASARelationsSQL[] =
    u"select   pktbluser.user_name as PK_SCHEMA_NAME, pktbl.table_name as PK_TABLE_NAME, pkcol.column_name as "
    u"PK_FIELD_NAME,   fktbluser.user_name as FK_SCHEMA_NAME, fktbl.table_name as FK_TABLE_NAME, fkcol.column_name "
    u"as FK_FIELD_NAME,   fkcols.foreign_key_id as FOREIGN_KEY_ID from SYSFOREIGNKEY fk   inner join "
    u"%0:sSYS.SYSFKCOL fkcols on fk.foreign_table_id=fkcols.foreign_table_id and "
    u"fk.foreign_key_id=fkcols.foreign_key_id   inner join %0:sSYS.SYSCOLUMN pkcol on "
    u"fk.primary_table_id=pkcol.table_id and fkcols.primary_column_id=pkcol.column_id   inner join "
    u"%0:sSYS.SYSCOLUMN fkcol on fk.foreign_table_id=fkcol.table_id and fkcols.foreign_column_id =fkcol.column_id "
    u"  inner join %0:sSYS.SYSTABLE pktbl on fk.primary_table_id=pktbl.table_id   inner join %0:sSYS.SYSUSERPERM "
    u"pktbluser on pktbluser.user_id=pktbl.creator   inner join %0:sSYS.SYSTABLE fktbl on "
    u"fk.foreign_table_id=fktbl.table_id   inner join %0:sSYS.SYSUSERPERM fktbluser on "
    u"fktbluser.user_id=fktbl.creator order by fk.foreign_table_id, fk.foreign_key_id";

// %1:s is the database name as a string literal.
constexpr char16_t kASERelationsSQL[] =
    u"select     pk_table_id,     pk_database_name = isnull(db_name(r.pk_database_id), %1:s),     pk_schema_name "
    u"= user_name(pko.uid),     pk_table_name = object_name(r.pk_table_id, r.pk_database_id),     pk_field_name = "
    u"col_name(r.pk_table_id,r.pk_field_id,r.pk_database_id),     fk_table_id,     fk_database_name = "
    u"isnull(db_name(r.fk_database_id), %1:s),     fk_schema_name = user_name(fko.uid),     fk_table_name = "
    u"object_name(r.fk_table_id, r.fk_database_id),     fk_field_name = "
    u"col_name(r.fk_table_id,r.fk_field_id,r.fk_database_id),     foreign_key_id from     (         select "
    u"pk_database_id = pmrydbid,             pk_table_id = reftabid,             pk_field_id=refkey1,             "
    u"fk_database_id = frgndbid,             fk_table_id = tableid,             fk_field_id=fokey1,             "
    u"foreign_key_id=constrid         from %0:sdbo.sysreferences         where fokey1!=0         union         "
    u"select pmrydbid, reftabid, refkey2, frgndbid, tableid, fokey2, constrid         from %0:sdbo.sysreferences   "
    u"      where fokey2!=0         union         select pmrydbid, reftabid, refkey3, frgndbid, tableid, fokey3, "
    u"constrid         from %0:sdbo.sysreferences         where fokey3!=0         union         select pmrydbid, "
    u"reftabid, refkey4, frgndbid, tableid, fokey4, constrid         from %0:sdbo.sysreferences         where "
    u"fokey4!=0     ) r,     %0:sdbo.sysobjects pko,     %0:sdbo.sysobjects fko where (r.pk_table_id=pko.id) and "
    u"(r.fk_table_id=fko.id) order by pk_table_id, fk_table_id, foreign_key_id";

// The first argument is the owner and the second the table name, both already quoted as string
// literals.
constexpr char16_t kASAFieldsSQL[] = u"select * from sys.syscolumns where creator=%0:s and tname=%1:s";

// %0:s is the database prefix ("db." or nothing), %1:s the object's name as a string literal.
constexpr char16_t kASEFieldsSQL[] =
    u"select *, column_type=isnull(X.xtname, isnull(get_xtypename(C.xtype,C.xdbid), T.name)), nulls=case when "
    u"status&8=8 then 'Y' else 'N' end from %0:sdbo.syscolumns C, %0:sdbo.systypes T, %0:sdbo.sysxtypes X where "
    u"C.usertype *= T.usertype and C.xtype *= X.xtid and C.id = object_id(%1:s)";

// True when the first column of the query's first row contains one of the texts.
bool FirstTextContains(TacBaseMetadataProvider& provider, const std::u16string& sql,
                       std::initializer_list<std::u16string_view> texts) {
    // No value counts as no match, so a server that gives no text is simply not recognised. The
    // search is case-sensitive and finds the text anywhere in the value.
    const std::optional<std::u16string> value = ReadCatalogText(provider, sql);
    if (!value) return false;
    for (const std::u16string_view text : texts)
        if (value->find(text) != std::u16string::npos) return true;
    return false;
}

// Whether the relations of another database than the current one are asked for.
bool IsOtherSybaseDatabase(TacBaseSQLContext& context, const TSQLQualifiedName* database) {
    // The current database is asked from the server on each call, so callers keep the answer in a
    // variable.
    return IsOtherDatabase(context, database, SybaseGetDefaultDatabase(context));
}

// The keys are told apart by their id; the queries give no ordinal.
void SetUpRelations(TacMetadataRelationsFetcherFromQuery& fetcher) {
    ReadKeyPairColumns(fetcher, false);
    // Cleared after ReadKeyPairColumns, so that no ordinal column stays set whatever that routine
    // does. Without ordinals, the pairs of one key are held together by FOREIGN_KEY_ID alone.
    fetcher.OrdinalFieldName.clear();
    fetcher.KeyIdFieldName = "FOREIGN_KEY_ID";
}

} // namespace

bool SybaseIsASA(TacBaseMetadataProvider& provider) {
    // Either text is enough to recognise the server.
    return FirstTextContains(provider, kCompanyNameSQL, {u"Sybase", u"iAnywhere"});
}

bool SybaseIsASE(TacBaseMetadataProvider& provider) {
    // Looks for the product name inside the longer @@version banner, so the version and platform
    // around it do not matter.
    return FirstTextContains(provider, kVersionSQL, {u"Adaptive Server Enterprise"});
}

int SybaseDetectServer(TacBaseMetadataProvider& provider) {
    if (!provider.CanExecSQL()) return daCannotTell;
    // ASA is tried first, and the ASE query is sent only if that fails, so detection costs one or
    // two queries.
    return SybaseIsASA(provider) || SybaseIsASE(provider) ? daThisServer : daNotThisServer;
}

// Gives an empty handle when the server returns no name; otherwise the handle holds a name of one
// part.
TastPtr<TSQLQualifiedName> SybaseGetDefaultDatabase(TacBaseSQLContext& context) {
    const std::optional<std::u16string> name = ReadCatalogText(context, kDefaultDatabaseSQL);
    if (!name) return {};
    return NewOnePartName(context, *name, false);
}

// Adds the current user's name and then dbo, which keeps the user's own schema ahead of the shared
// one. The answer is 1 once a name has been handed to the list: user "sales" gives sales and dbo,
// user "dbo" gives dbo once.
int SybaseGetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    if (context.MetadataProvider() == nullptr) return 0;
    int answer = 0;
    try {
        const std::unique_ptr<TDataSet> dataSet = context.MetadataProvider()->OpenSQL(kUserNameSQL);
        // An empty result or a null name is not a failure; the code goes on and can still add dbo.
        if (!dataSet->IsEmpty() && dataSet->FieldCount() > 0 && !dataSet->Fields()[0]->IsNull()) {
            schemas.AddText(ColumnText(dataSet->Fields()[0]));
            answer = 1;
        }
    } catch (const std::exception&) {
        // After an exception dbo is not added either, as it is offered only when the server has
        // replied.
        return answer;
    }
    // The check prevents a second dbo, whether the first came from the query or was already in the
    // caller's list.
    if (!schemas.ContainsText(u"dbo")) {
        schemas.AddText(u"dbo");
        answer = 1;
    }
    return answer;
}

int SybaseLoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    if (!CanRunCatalogSQL(context)) return 0;
    try {
        // The provider is dereferenced without a test of its own, so the check above has to stay
        // in front of it.
        TacBaseMetadataProvider& provider = *context.MetadataProvider();
        // Connecting inside the try block makes a failed connection end in 0, like a failed query.
        // Names added before a later exception are not taken back.
        if (!provider.GetConnected()) provider.Connect();
        TacMetadataDatabasesFetcherFromQuery fetcher(context);
        fetcher.SQL = u"exec sp_databases";
        fetcher.NameFieldName = "DATABASE_NAME";
        fetcher.OpenQuery();
        fetcher.LoadDatabases(names);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int SybaseLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                          const TSQLQualifiedName* database) {
    // SYSUSERS is read without a database prefix and so describes the current database; a request
    // that names a database is turned down.
    if (NamesDatabase(database)) return 0;
    return LoadCatalogSchemaNames(context, schemas, u"select NAME from SYSUSERS order by NAME", "NAME");
}

int SybaseLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    TacMetadataObjectFetcherFromQuery fetcher(context);
    // Running the procedure through the database's name makes it list that database: "sales" gives
    // "exec sales.dbo.sp_tables". The name is joined in as SQL text.
    fetcher.SQL = NamesDatabase(database) ? u"exec " + NameStr(*database) + u".dbo.sp_tables"
                                          : std::u16string(u"exec dbo.sp_tables");
    fetcher.SchemaFieldName = "TABLE_OWNER";
    fetcher.NameFieldName = "TABLE_NAME";
    fetcher.TypeFieldName = "TABLE_TYPE";
    fetcher.TableTypeValues = {"TABLE"};
    // The system types have their own lists, so that these rows are told apart from user tables
    // and views.
    fetcher.SystemTableTypeValues = {"SYSTEM TABLE"};
    fetcher.ViewTypeValues = {"VIEW"};
    fetcher.SystemViewTypeValues = {"SYSTEM VIEW"};
    // Objects of these owners count as system objects even when the procedure reports them as
    // plain TABLE or VIEW.
    fetcher.SystemSchemas().AddText(u"sys");
    fetcher.SystemSchemas().AddText(u"rs_systabgroup");
    return LoadCatalogObjects(fetcher, container, filter, database);
}

int SybaseLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database) {
    // Must come first, since the provider is dereferenced for the probes below. The probes are
    // sent again on each call, because the kind of server is not remembered here.
    if (context.MetadataProvider() == nullptr) return 0;
    if (SybaseIsASA(*context.MetadataProvider())) return SybaseASALoadRelations(context, container, filter, database);
    if (SybaseIsASE(*context.MetadataProvider())) return SybaseASELoadRelations(context, container, filter, database);
    // A server recognised as neither kind loads nothing.
    return 0;
}

int SybaseASALoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                           const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    const bool other = IsOtherSybaseDatabase(context, database);
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    // The database is dereferenced only when other is true, so IsOtherSybaseDatabase must not say
    // true for a null pointer. For the current database the prefix is empty and the names resolve
    // where the connection stands.
    fetcher.SQL = FormatSQL(kASARelationsSQL, {other ? NameStr(*database) + u"." : std::u16string()});
    SetUpRelations(fetcher);
    return LoadCatalogRelations(fetcher, container, filter, database);
}

// The system table sysreferences keeps the columns of a key side by side in one row, and the query
// turns them into one row per pair. A key with fokey1=3, fokey2=5 and zeros after them gives two
// rows with the same constrid, as a zero slot is skipped.
int SybaseASELoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                           const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    const bool other = IsOtherSybaseDatabase(context, database);
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    // The database name stands in the query as a string literal too, where the server gives none.
    fetcher.SQL = FormatSQL(kASERelationsSQL, {other ? NameStr(*database) + u"." : std::u16string(),
                                               QuoteSQLString(other ? NameStrNotQuoted(*database) : std::u16string())});
    SetUpRelations(fetcher);
    // Only this query returns database columns, so they are set here and not in the shared
    // SetUpRelations.
    fetcher.PKDatabaseFieldName = "PK_DATABASE_NAME";
    fetcher.FKDatabaseFieldName = "FK_DATABASE_NAME";
    return LoadCatalogRelations(fetcher, container, filter, database);
}

void SybaseLoadFields(TacBaseSQLContext& context, TacMetadataObject& object, bool asa) {
    // Leaves the object's fields untouched and reports nothing when the system table cannot be
    // read.
    if (!context.CanSelectFrom(asa ? u"sys.syscolumns" : u"dbo.syscolumns")) return;
    // The names end up inside string literals, where identifier quotes would be taken as part of
    // the name; hence the unquoted printer.
    TSQLBuilderFast& plain = context.ExpandedUnquotedPrinter();
    // The three flags choose the database, schema and name part in that order, so this call gives
    // the bare name and the next one the bare schema.
    const std::u16string name = object.GetNameSQL(false, false, true, plain);
    const std::u16string schema = object.GetNameSQL(false, true, false, plain);
    TacMetadataFieldsFetcherFromQuery fetcher(context);
    fetcher.SizeFieldName = "length";
    // Both queries deliver nulls as a column to compare with "Y". In the ASE query it is computed
    // from the bit 8 of status: 24 gives 'Y' because 24&8=8, and 16 gives 'N'.
    fetcher.NullableFieldName = "nulls";
    fetcher.NullableTrueValues = {Value("Y")};
    if (asa) {
        fetcher.SQL = FormatSQL(kASAFieldsSQL, {QuoteSQLString(schema), QuoteSQLString(name)});
        fetcher.NameFieldName = "cname";
        fetcher.TypeNameFieldName = "coltype";
        fetcher.DefaultValueFieldName = "default_value";
        fetcher.PrimaryKeyFieldName = "in_primary_key";
        fetcher.PrimaryKeyTrueValues = {Value("Y")};
    } else {
        // Here the database becomes SQL text in front of dbo.syscolumns and the other tables, so
        // it is printed by the printer that quotes where needed.
        const std::u16string database = object.GetNameSQL(true, false, false, context.ExpandedPrinter());
        const std::u16string prefix = database.empty() ? std::u16string() : database + u".";
        // Without a schema the server's "db..name" names the object of the current user or the owner dbo.
        std::u16string owner = schema.empty() ? std::u16string() : schema + u".";
        // The prefix already ends in a dot, so one more gives the double dot: "sales." and "." and
        // "orders" make "sales..orders". Without a database the owner stays empty and the literal
        // is just "orders"; with schema dbo it is "dbo.orders".
        if (schema.empty() && !prefix.empty()) owner = u".";
        // The prefix is used twice, as SQL text before the system tables and inside the literal
        // for object_id, so that both refer to the same database.
        fetcher.SQL = FormatSQL(kASEFieldsSQL, {prefix, QuoteSQLString(prefix + owner + name)});
        fetcher.NameFieldName = "name";
        // The alias takes the first name that is not null: the extended type from sysxtypes, then
        // get_xtypename, then the name in systypes. The *= outer joins keep a column that has no
        // match in one of the type tables.
        fetcher.TypeNameFieldName = "column_type";
        fetcher.PrecisionFieldName = "prec";
        fetcher.ScaleFieldName = "scale";
    }
    // No exception is caught here, so one thrown while the fields are loaded reaches the caller,
    // unlike in SybaseLoadDatabaseNames.
    fetcher.LoadFields(object.GetFields());
}

} // namespace velmar
