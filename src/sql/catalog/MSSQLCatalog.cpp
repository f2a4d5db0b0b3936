/*
 * Identifies a SQL Server and reads databases, schemas, objects, relations, user aggregates and
 * columns from its catalogue. MSSQLGetMajorVersion steers several loaders between the sys views (9
 * and up) and the older dbo tables. Loaders with a result return 0 when their source gave nothing
 * usable, which lets MSSQLLoadObjects and MSSQLLoadDatabaseNames move on to the next source.
 * Queries for another database carry its name as a prefix. Nothing is cached here: version and
 * current database are asked again whenever a loader needs them.
 */
#include "sql/catalog/MSSQLCatalog.h"

#include "data/TDataSet.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/SyntaxProvider.h"
#include "sql/catalog/CatalogLoading.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

namespace {

// The argument 1 limits the answer to a single attribute, the name of the database product, which
// MSSQLDetectServer compares.
constexpr char16_t kDetectSQL[] = u"exec sp_server_info 1";
// The major version sits in the top byte: 0x0A000640 divided by 0x1000000 gives 0x0A, that is 10.
// The mask drops whatever a sign could leave above that byte.
constexpr char16_t kVersionSQL[] = u"SELECT (@@microsoftversion / 0x1000000) & 0xff AS [VersionMajor]";
// The view has a row for each table, all with the current database's name; distinct folds them
// into one.
constexpr char16_t kDefaultDatabaseSQL[] =
    u"select distinct cast(TABLE_CATALOG as varchar(255)) as CATALOG_NAME from INFORMATION_SCHEMA.TABLES";
constexpr char16_t kUserNameSQL[] = u"select cast(USER_NAME() as varchar(255)) as user_name";
// An unknown version counts as 9, so the loaders start with the sys views.
constexpr int kDefaultVersion = 9;

// The pairs of one key stay together, in the order of the referenced key's columns.
constexpr char16_t kRelationsSQL[] =
    u"select  cast(pf.TABLE_CATALOG as varchar(255)) as PK_TABLE_DATABASE, cast(pf.TABLE_SCHEMA as varchar(255)) "
    u"as PK_SCHEMA_NAME, cast(pf.TABLE_NAME  as varchar(255)) as PK_TABLE_NAME, cast(pf.COLUMN_NAME  as "
    u"varchar(255)) as PK_FIELD_NAME, cast(ff.TABLE_CATALOG  as varchar(255)) as FK_TABLE_DATABASE, "
    u"cast(ff.TABLE_SCHEMA as varchar(255)) as FK_SCHEMA_NAME, cast(ff.TABLE_NAME as varchar(255)) as "
    u"FK_TABLE_NAME, cast(ff.COLUMN_NAME as varchar(255)) as FK_FIELD_NAME, pf.ORDINAL_POSITION as ORDINAL from "
    u"%0:sINFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS rc, %0:sINFORMATION_SCHEMA.KEY_COLUMN_USAGE ff, "
    u"%0:sINFORMATION_SCHEMA.KEY_COLUMN_USAGE pf where (rc.CONSTRAINT_NAME=ff.CONSTRAINT_NAME)and "
    u"(rc.CONSTRAINT_SCHEMA=ff.CONSTRAINT_SCHEMA)and (rc.CONSTRAINT_CATALOG=ff.CONSTRAINT_CATALOG)and "
    u"(rc.UNIQUE_CONSTRAINT_NAME=pf.CONSTRAINT_NAME)and (rc.UNIQUE_CONSTRAINT_SCHEMA=pf.CONSTRAINT_SCHEMA)and "
    u"(rc.UNIQUE_CONSTRAINT_CATALOG=pf.CONSTRAINT_CATALOG)and (ff.ORDINAL_POSITION=pf.ORDINAL_POSITION) order by "
    u"pf.TABLE_SCHEMA, pf.TABLE_NAME, ff.TABLE_SCHEMA, ff.TABLE_NAME, ff.CONSTRAINT_NAME, pf.ORDINAL_POSITION";

// The user-defined aggregates with their return types; %0:s is the database prefix.
constexpr char16_t kUserAggregatesSQL[] =
    u"SELECT u.name AS SCHEMA_NAME, o.name AS OBJECT_NAME, rs.name AS RETURN_TYPE_SCHEMA, rt.name AS RETURN_TYPE, "
    u"r.max_length AS RETURN_TYPE_LENGTH, r.precision AS RETURN_TYPE_PRECISION, r.scale AS RETURN_TYPE_SCALE FROM "
    u"%0:ssys.objects o INNER JOIN %0:ssys.schemas u ON u.schema_id = o.schema_id INNER JOIN %0:ssys.parameters r ON "
    u"(r.object_id = o.object_id) AND (r.is_output = 1) INNER JOIN %0:ssys.types rt ON r.user_type_id = "
    u"rt.user_type_id INNER JOIN %0:ssys.schemas rs ON rs.schema_id = rt.schema_id WHERE o.type = 'AF' ";

// The columns of one object through the catalogue views: %0:s the database prefix, %1:s the object's name and
// %2:s its schema, both as string literals.
constexpr char16_t kCatalogViewFieldsSQL[] =
    u"SELECT clmns.name AS [Name], CAST(ISNULL(cik.index_column_id, 0) AS bit) AS [InPrimaryKey], "
    u"CAST(ISNULL((select TOP 1 1 from %0:ssys.foreign_key_columns AS colfk where colfk.parent_column_id = "
    u"clmns.column_id and colfk.parent_object_id = clmns.object_id), 0) AS bit) AS [IsForeignKey], usrt.name AS "
    u"[DataType], ISNULL(baset.name, N'') AS [SystemType], CAST(CASE WHEN baset.name IN (N'nchar', N'nvarchar') AND "
    u"clmns.max_length <> -1 THEN clmns.max_length/2 ELSE clmns.max_length END AS int) AS [Length], "
    u"CAST(clmns.precision AS int) AS [NumericPrecision], CAST(clmns.scale AS int) AS [NumericScale], "
    u"clmns.is_nullable AS [Nullable], clmns.is_computed AS [Computed], CAST(xp.[value] as nvarchar(4000)) as "
    u"[Description] FROM %0:ssys.objects AS tbl INNER JOIN %0:ssys.all_columns AS clmns ON "
    u"clmns.object_id=tbl.object_id LEFT OUTER JOIN %0:ssys.indexes AS ik ON ik.object_id = clmns.object_id and "
    u"1=ik.is_primary_key LEFT OUTER JOIN %0:ssys.index_columns AS cik ON cik.index_id = ik.index_id and "
    u"cik.column_id = clmns.column_id and cik.object_id = clmns.object_id and 0 = cik.is_included_column LEFT OUTER "
    u"JOIN %0:ssys.types AS usrt ON usrt.user_type_id = clmns.user_type_id LEFT OUTER JOIN %0:ssys.types AS baset ON "
    u"baset.user_type_id = clmns.system_type_id and baset.user_type_id = baset.system_type_id LEFT OUTER JOIN "
    u"%0:ssys.extended_properties AS xp ON tbl.object_id=xp.major_id and clmns.column_id=xp.minor_id and "
    u"xp.name='MS_Description' WHERE (tbl.name=N%1:s and SCHEMA_NAME(tbl.schema_id)=N%2:s) ORDER BY "
    u"clmns.column_id ASC";

// The same through the system tables of the servers before 2005. The foreign-key test reads the current
// database's table, without the prefix.
constexpr char16_t kSystemTableFieldsSQL[] =
    u"SELECT clmns.name AS [Name], CAST(ISNULL(cik.colid, 0) AS bit) AS [InPrimaryKey], CAST(ISNULL((select top 1 1 "
    u"from dbo.sysforeignkeys AS colfk where colfk.fkey = clmns.colid and colfk.fkeyid = clmns.id), 0) AS bit) AS "
    u"[IsForeignKey], usrt.name AS [DataType], ISNULL(baset.name, N'') AS [SystemType], CAST(CASE WHEN baset.name "
    u"IN (N'char', N'varchar', N'binary', N'varbinary', N'nchar', N'nvarchar') THEN clmns.prec ELSE clmns.length "
    u"END AS int) AS [Length], CAST(clmns.xprec AS int) AS [NumericPrecision], CAST(clmns.xscale AS int) AS "
    u"[NumericScale], CAST(clmns.isnullable AS bit) AS [Nullable], CAST(clmns.iscomputed AS bit) AS [Computed], "
    u"Null as [Description] FROM %0:sdbo.sysobjects AS tbl INNER JOIN %0:sdbo.sysusers AS stbl ON stbl.uid = "
    u"tbl.uid INNER JOIN %0:sdbo.syscolumns AS clmns ON clmns.id=tbl.id LEFT OUTER JOIN %0:sdbo.sysindexes AS ik ON "
    u"ik.id = clmns.id and 0 != ik.status & 0x0800 LEFT OUTER JOIN %0:sdbo.sysindexkeys AS cik ON cik.indid = "
    u"ik.indid and cik.colid = clmns.colid and cik.id = clmns.id LEFT OUTER JOIN %0:sdbo.systypes AS usrt ON "
    u"usrt.xusertype = clmns.xusertype LEFT OUTER JOIN %0:sdbo.systypes AS baset ON baset.xusertype = clmns.xtype "
    u"and baset.xusertype = baset.xtype WHERE ((tbl.type='U' or tbl.type='S'))and(tbl.name=N%1:s and "
    u"stbl.name=N%2:s) ORDER BY CAST(clmns.colid AS int) ASC";

// The database when it is not the current one; null for the current one.
const TSQLQualifiedName* OtherDatabase(TacBaseSQLContext& context, const TSQLQualifiedName* database) {
    // The default database is fetched before the comparison, even for a null argument, so each
    // call may cost a query. The result is the caller's own pointer, not a copy, and must not
    // outlive the argument.
    return IsOtherDatabase(context, database, MSSQLGetDefaultDatabase(context)) ? database : nullptr;
}

// What goes in front of the catalogue views to read them in another database.
std::u16string PrefixOf(const TSQLQualifiedName* otherDatabase) {
    // The dot is part of the prefix, so callers can put it directly before sys. or dbo. and need
    // no special case for the current database, where it is empty.
    return otherDatabase != nullptr ? RealNameStr(*otherDatabase) + u"." : std::u16string();
}

// What sp_tables and INFORMATION_SCHEMA.TABLES have in common. They differ in the name of the
// schema column, passed in here, and in the word for an ordinary table, which the callers set
// afterwards.
void SetUpTablesAndViews(TacMetadataObjectFetcherFromQuery& fetcher, const char* schemaColumn) {
    fetcher.SchemaFieldName = schemaColumn;
    fetcher.NameFieldName = "TABLE_NAME";
    fetcher.TypeFieldName = "TABLE_TYPE";
    fetcher.SystemTableTypeValues = {"SYSTEM TABLE"};
    fetcher.ViewTypeValues = {"VIEW"};
    fetcher.SystemViewTypeValues = {"SYSTEM VIEW"};
    // These two schemas belong to the server itself; the brackets are its quoting for identifiers.
    fetcher.SystemSchemas().AddText(u"[sys]");
    fetcher.SystemSchemas().AddText(u"[INFORMATION_SCHEMA]");
}

// sp_tables calls the schema TABLE_OWNER and an ordinary table TABLE, where
// INFORMATION_SCHEMA.TABLES has TABLE_SCHEMA and BASE TABLE.
void SetUpSpTables(TacMetadataObjectFetcherFromQuery& fetcher, std::u16string sql) {
    fetcher.SQL = std::move(sql);
    SetUpTablesAndViews(fetcher, "TABLE_OWNER");
    fetcher.TableTypeValues = {"TABLE"};
}

// Loads the objects only when the query opens with a column TABLE_NAME.
int LoadWhenTableNamed(TacMetadataObjectFetcherFromQuery& fetcher, TacMetadataContainer& container,
                       const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // The filter has to be in place before the query is opened. A result set without TABLE_NAME is
    // taken as no answer, so the caller can try another source. An empty result that has the
    // column still returns 1 and ends the search.
    fetcher.Filter = filter;
    if (!TryOpenQuery(fetcher) || FindColumn(*fetcher.Dataset, "TABLE_NAME") == nullptr) return 0;
    fetcher.LoadObjects(container, filter, database);
    return 1;
}

std::u16string SysObjectsSQL(const TSQLQualifiedName* otherDatabase) {
    // The prefix steers which catalogue the views are read from, while the permission function
    // receives a text and needs the database inside that text. That is why the name is used in two
    // forms below.
    const std::u16string p = PrefixOf(otherDatabase);
    // The permission test names the object as text: another database's name goes in as a literal.
    const std::u16string databaseLiteral =
        otherDatabase == nullptr ? std::u16string()
                                 : u"QUOTENAME(N" + QuoteSQLString(NameStrNotQuoted(*otherDatabase)) + u")+N'.'+";
    // For a database Sales the function is given [Sales].[dbo].[Orders], put together by QUOTENAME
    // from unquoted parts; rows without select permission drop out. The outer joins keep objects
    // that have no description or are no synonym, and minor_id=0 picks the object's own
    // description instead of a column's. RTRIM matters because the type is stored in two
    // characters: "U " must become "U" to match the type values set by the caller.
    return u"SELECT sch.name AS TABLE_OWNER, ao.name AS TABLE_NAME, RTRIM(ao.type) AS TABLE_TYPE, "
           u"CAST(xp.value as NVARCHAR(4000)) as DESCRIPTION, ao.is_ms_shipped AS SYSTEM, s.base_object_name AS "
           u"REFERENCED_OBJECT_NAME FROM " +
           p + u"sys.all_objects AS ao INNER JOIN " + p + u"sys.schemas AS sch ON sch.schema_id=ao.schema_id " +
           u"LEFT OUTER JOIN " + p +
           u"sys.extended_properties AS xp ON (ao.object_id=xp.major_id)and(xp.name='MS_Description')and"
           u"(xp.minor_id=0) LEFT OUTER JOIN " +
           p + u"sys.synonyms s on s.object_id=ao.object_id " + u"WHERE ao.type in ('IF','S','SN','TF','U','V') AND " +
           u" HAS_PERMS_BY_NAME(" + databaseLiteral + u"QUOTENAME(sch.name)+N'.'+QUOTENAME(ao.name), " +
           u" 'object','select')=1";
}

// Whether every catalogue table, behind the prefix, can be selected from.
bool CanSelectFromAll(TacBaseSQLContext& context, const std::u16string& prefix,
                      std::initializer_list<const char16_t*> tables) {
    // Stops at the first table that cannot be read, so the remaining ones are not probed. The
    // prefix must already end with its dot.
    for (const char16_t* table : tables)
        if (!context.CanSelectFrom(prefix + table)) return false;
    return true;
}

// The database the user aggregates are read from: the one named, else the dialect's default one.
TastPtr<TSQLQualifiedName> AggregatesDatabase(TacBaseSQLContext& context, const TSQLQualifiedName* database) {
    // The caller gets a clone it owns, so adding name parts later does not change the argument.
    if (NamesDatabase(database)) return database->Clone(context);
    TastNodeHandle current = FetcherSyntaxProvider(context).GetDefaultDatabase(context);
    // The type is checked before the handle is moved, because NodeCast below relies on the node
    // being a qualified name. No default, or another kind of node, gives an empty pointer, and the
    // caller then loads nothing.
    if (!current || dynamic_cast<TSQLQualifiedName*>(current.get()) == nullptr) return {};
    return NodeCast<TSQLQualifiedName>(std::move(current));
}

} // namespace

int MSSQLDetectServer(TacBaseMetadataProvider& provider) {
    if (!provider.CanExecSQL()) return daCannotTell;
    try {
        const std::unique_ptr<TDataSet> dataSet = provider.OpenSQL(kDetectSQL);
        const TField* value = FindColumn(*dataSet, "attribute_value");
        // The checks go from weak to strong evidence: without the column attribute_value this is
        // another server; with the column but no row, or with another product name, it may be one;
        // the exact product name makes it certain. A statement that fails counts as another
        // server.
        if (value == nullptr) return daNotThisServer;
        if (dataSet->IsEmpty()) return daPossiblyThisServer;
        return WideSameText(ColumnText(value), u"Microsoft SQL Server") ? daThisServer : daPossiblyThisServer;
    } catch (const std::exception&) {
        return daNotThisServer;
    }
}

int MSSQLGetMajorVersion(TacBaseMetadataProvider* provider) {
    if (provider == nullptr || !provider->CanExecSQL()) return kDefaultVersion;
    try {
        const std::unique_ptr<TDataSet> dataSet = provider->OpenSQL(kVersionSQL);
        if (dataSet->IsEmpty() || dataSet->FieldCount() == 0) return kDefaultVersion;
        // The result is kept within 7 to 10, the range the loaders distinguish: a server reporting
        // 16 is treated as 10, one reporting 6 as 7. Tests such as version >= 9 therefore hold for
        // newer servers too.
        const int version = dataSet->Fields()[0]->AsInteger();
        if (version > 10) return 10;
        return version >= 7 ? version : 7;
    } catch (const std::exception&) {
        return kDefaultVersion;
    }
}

// The view lists what the user may access, so a database without such tables yields no row and the
// result is empty. Failures give the same empty result, and callers must be ready for it.
TastPtr<TSQLQualifiedName> MSSQLGetDefaultDatabase(TacBaseSQLContext& context) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"INFORMATION_SCHEMA.TABLES")) return {};
    try {
        const std::unique_ptr<TDataSet> dataSet = context.MetadataProvider()->OpenSQL(kDefaultDatabaseSQL);
        if (dataSet->IsEmpty()) return {};
        const TField* column = nullptr;
        // A single column with a value is taken whatever its name is, so a driver that drops the
        // alias does no harm. In other cases the column has to be found as CATALOG_NAME.
        if (dataSet->FieldCount() == 1 && !dataSet->Fields()[0]->IsNull())
            column = dataSet->Fields()[0];
        else
            column = FindColumn(*dataSet, "CATALOG_NAME");
        if (column == nullptr) return {};
        return NewOnePartName(context, ColumnText(column), FetcherCaseSensitive(context));
    } catch (const std::exception&) {
        return {};
    }
}

int MSSQLGetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    if (!CanRunCatalogSQL(context)) return 0;
    try {
        const std::unique_ptr<TDataSet> dataSet = context.MetadataProvider()->OpenSQL(kUserNameSQL);
        if (!dataSet->IsEmpty()) {
            // The user's name goes in ahead of dbo, so the user's own schema comes first in what
            // is added here.
            const TField* column = FindFirstTextField(*dataSet);
            if (column != nullptr && !column->IsNull()) schemas.AddText(ColumnText(column));
        }
    } catch (const std::exception&) {
        return 0;
    }
    // Someone connected as dbo already has this entry from the query above, and the test keeps it
    // from appearing twice. After a failed query this line is not reached.
    if (!schemas.ContainsText(u"dbo")) schemas.AddText(u"dbo");
    return 1;
}

int MSSQLLoadDatabaseNamesBySQL(TacBaseSQLContext& context, TSQLQualifiedNamesList& names, const std::u16string& sql,
                                const std::string& column) {
    return LoadCatalogDatabaseNames(context, names, sql, column);
}

int MSSQLLoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    const int version = MSSQLGetMajorVersion(context.MetadataProvider());
    // Three sources in turn, each tried only when the one before did not return 1. The version
    // test spares older servers a query on a view they lack; an unreadable version counts as 9 and
    // so starts here as well.
    if (version >= 9 &&
        MSSQLLoadDatabaseNamesBySQL(context, names,
                                    u"SELECT dtb.name AS DATABASE_NAME FROM master.sys.databases AS dtb ORDER BY "
                                    u"DATABASE_NAME ASC",
                                    "DATABASE_NAME") == 1)
        return 1;
    // The older system table also serves newer servers as the second choice, since they keep it as
    // a compatibility view.
    if (MSSQLLoadDatabaseNamesBySQL(context, names,
                                    u"SELECT dtb.name AS DATABASE_NAME FROM master.dbo.sysdatabases AS dtb ORDER BY "
                                    u"DATABASE_NAME ASC",
                                    "DATABASE_NAME") == 1)
        return 1;
    // The last resort is the stored procedure, whose own result column is already called
    // DATABASE_NAME; its result is passed on as it is.
    return MSSQLLoadDatabaseNamesBySQL(context, names, u"EXEC sp_databases", "DATABASE_NAME");
}

int MSSQLLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                         const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    // Any named database becomes a prefix here, even the current one, which reads the same
    // catalogue and saves the query for the default database.
    const std::u16string prefix = NamesDatabase(database) ? RealNameStr(*database) + u"." : std::u16string();
    // Before version 9 a schema was simply the user owning the objects, so the names come from
    // SYSUSERS without the database roles and application roles. From 9 on, schemas have a view of
    // their own.
    const std::u16string sql =
        MSSQLGetMajorVersion(context.MetadataProvider()) < 9
            ? u"select NAME from " + prefix + u"SYSUSERS where ISSQLROLE=0 and ISAPPROLE=0 order by NAME"
            : u"select NAME from " + prefix + u"SYS.SCHEMAS order by NAME";
    return LoadCatalogSchemaNames(context, schemas, sql, "NAME");
}

int MSSQLLoadObjectsFromSysObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                   const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    const TSQLQualifiedName* other = OtherDatabase(context, database);
    TacMetadataObjectFetcherFromQuery fetcher(context);
    // Servers before version 9 have no sys.all_objects, so sp_tables stands in, with its own
    // column names and type words.
    if (MSSQLGetMajorVersion(context.MetadataProvider()) < 9) {
        SetUpSpTables(fetcher, u"exec " + PrefixOf(other) + u"dbo.sp_tables");
    } else {
        fetcher.SQL = SysObjectsSQL(other);
        fetcher.SchemaFieldName = "TABLE_OWNER";
        fetcher.NameFieldName = "TABLE_NAME";
        fetcher.TypeFieldName = "TABLE_TYPE";
        // The type codes are those let through by the WHERE clause of SysObjectsSQL. Extending
        // that list means adding the code here as well, or the fetcher is not told how to class
        // it.
        fetcher.TableTypeValues = {"S", "U"};
        fetcher.ViewTypeValues = {"V"};
        // IF and TF are the inline and the multi-statement table functions. They can stand in a
        // FROM clause with arguments and are classed as procedures; scalar functions are not
        // selected.
        fetcher.ProcedureTypeValues = {"IF", "TF"};
        fetcher.SynonymTypeValues = {"SN"};
        fetcher.LongDescriptionFieldName = "DESCRIPTION";
        // The flag comes from is_ms_shipped and marks system objects apart from their type, since
        // codes such as V cover the server's own views and the user's alike.
        fetcher.SystemFlagFieldName = "SYSTEM";
        fetcher.SystemFlagValues = {true};
        // For a synonym this holds the name of the object it stands for; for other rows the outer
        // join leaves it null.
        fetcher.RefFullNameFieldName = "REFERENCED_OBJECT_NAME";
    }
    return LoadWhenTableNamed(fetcher, container, filter, database);
}

int MSSQLLoadObjectsFromSpTables(TacBaseSQLContext& context, TacMetadataContainer& container,
                                 const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    TacMetadataObjectFetcherFromQuery fetcher(context);
    // A procedure name that opens a batch runs without EXEC, so this is the same procedure in
    // another spelling than the one MSSQLLoadObjectsFromSysObjects uses for old servers.
    SetUpSpTables(fetcher, PrefixOf(OtherDatabase(context, database)) + u"dbo.sp_tables");
    return LoadWhenTableNamed(fetcher, container, filter, database);
}

int MSSQLLoadFunctions(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) {
    const std::u16string p = PrefixOf(OtherDatabase(context, database));
    const int version = MSSQLGetMajorVersion(context.MetadataProvider());
    TacMetadataObjectFetcherFromQuery fetcher(context);
    // Version 9 and up have the sys views, version 8 keeps functions in sysobjects, and version 7
    // has no user-defined functions, which leads to the final 0.
    if (version >= 9) {
        if (!context.CanSelectFrom(p + u"sys.all_objects")) return 0;
        // The first type list admits scalar functions too, but the second condition leaves IF, TF
        // and FT, the ones that return a table. CASE turns the shipped flag into the two type
        // words matched at the end of this function.
        fetcher.SQL = u"SELECT SCHEMA_NAME(udf.schema_id) AS PROCEDURE_SCHEMA, udf.name AS PROCEDURE_NAME, CASE "
                      u"udf.is_ms_shipped WHEN 0 THEN N'PROCEDURE' WHEN 1 THEN N'SYSTEM PROCEDURE' END AS "
                      u"PROCEDURE_TYPE FROM " +
                      p + u"sys.all_objects AS udf" + u" WHERE (udf.type in ('TF', 'FN', 'IF', 'FS', 'FT'))and" +
                      u"  (('IF' = udf.type)or('TF' = udf.type)or('FT' = udf.type))" +
                      u" ORDER BY PROCEDURE_SCHEMA,PROCEDURE_NAME";
    } else if (version == 8) {
        if (!context.CanSelectFrom(p + u"dbo.sysobjects") || !context.CanSelectFrom(p + u"dbo.sysusers")) return 0;
        // The inner CASE grades a function as 3 for inline, 2 for another table function, 1 for
        // scalar and 0 otherwise; keeping 3 and 2 leaves those that return a table. The last
        // condition drops what the server ships, and the name test drops names that begin with #.
        fetcher.SQL =
            u"SELECT sudf.name AS PROCEDURE_SCHEMA, udf.name AS PROCEDURE_NAME, CASE WHEN "
            u"(OBJECTPROPERTY(udf.id, N'IsMSShipped')=1)or(1=OBJECTPROPERTY(udf.id, N'IsSystemTable')) THEN N'SYSTEM "
            u"PROCEDURE' ELSE N'PROCEDURE' END as PROCEDURE_TYPE FROM " +
            p + u"dbo.sysobjects AS udf INNER JOIN " + p + u"dbo.sysusers AS sudf ON sudf.uid = udf.uid" +
            u" WHERE (udf.xtype in ( 'TF', 'FN', 'IF') and udf.name not like N'#%%')and" +
            u"(((case when 1 = OBJECTPROPERTY(udf.id, N'IsScalarFunction') then 1 when 1 = OBJECTPROPERTY(udf.id, "
            u"N'IsInlineFunction') then 3 when 1 = OBJECTPROPERTY(udf.id, N'IsTableFunction') then 2 else 0 end) in "
            u"(3,2))and" +
            u" CAST(CASE WHEN (OBJECTPROPERTY(udf.id, N'IsMSShipped')=1) THEN 1 WHEN 1 = OBJECTPROPERTY(udf.id, "
            u"N'IsSystemTable') THEN 1 ELSE 0 END AS bit)=0)" +
            u" ORDER BY PROCEDURE_SCHEMA,PROCEDURE_NAME";
    } else {
        return 0;
    }
    // Both queries use the same aliases and type words, so one set of assignments serves either
    // version.
    fetcher.SchemaFieldName = "PROCEDURE_SCHEMA";
    fetcher.NameFieldName = "PROCEDURE_NAME";
    fetcher.TypeFieldName = "PROCEDURE_TYPE";
    fetcher.ProcedureTypeValues = {"PROCEDURE"};
    fetcher.SystemProcedureTypeValues = {"SYSTEM PROCEDURE"};
    return LoadCatalogObjects(fetcher, container, filter, database);
}

int MSSQLLoadSynonyms(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database) {
    const std::u16string p = PrefixOf(OtherDatabase(context, database));
    if (MSSQLGetMajorVersion(context.MetadataProvider()) < 9 || !context.CanSelectFrom(p + u"sys.all_objects"))
        return 0;
    TacMetadataObjectFetcherFromQuery fetcher(context);
    // The type words are made up by the query itself so that shipped and user synonyms can be told
    // apart below; base_object_name gives the fetcher the target of each synonym.
    fetcher.SQL = u"SELECT SCHEMA_NAME(syn.schema_id) AS SYNONYM_SCHEMA, syn.name AS SYNONYM_NAME, CASE "
                  u"syn.is_ms_shipped WHEN 0 THEN N'SYNONYM' WHEN 1 THEN N'SYSTEM SYNONYM' END AS SYNONYM_TYPE,  "
                  u"syn.base_object_name as REFERENCED_OBJECT_NAME FROM " +
                  p + u"sys.synonyms AS syn" + u" ORDER BY SYNONYM_SCHEMA,SYNONYM_NAME";
    fetcher.SchemaFieldName = "SYNONYM_SCHEMA";
    fetcher.NameFieldName = "SYNONYM_NAME";
    fetcher.TypeFieldName = "SYNONYM_TYPE";
    fetcher.SynonymTypeValues = {"SYNONYM"};
    fetcher.SystemSynonymTypeValues = {"SYSTEM SYNONYM"};
    fetcher.RefFullNameFieldName = "REFERENCED_OBJECT_NAME";
    return LoadCatalogObjects(fetcher, container, filter, database);
}

int MSSQLLoadObjectsFromInformationSchema(TacBaseSQLContext& context, TacMetadataContainer& container,
                                          const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    const std::u16string p = PrefixOf(OtherDatabase(context, database));
    if (!context.CanSelectFrom(p + u"INFORMATION_SCHEMA.TABLES")) return 0;
    TacMetadataObjectFetcherFromQuery fetcher(context);
    fetcher.SQL = u"select cast(TABLE_SCHEMA as varchar(255)) as TABLE_SCHEMA,cast(TABLE_NAME as varchar(255)) as "
                  u"TABLE_NAME,cast(TABLE_TYPE as varchar(255)) as TABLE_TYPE from " +
                  p + u"INFORMATION_SCHEMA.TABLES";
    SetUpTablesAndViews(fetcher, "TABLE_SCHEMA");
    // The view has its own word for ordinary tables; the system and view words set just before
    // remain in force.
    fetcher.TableTypeValues = {"BASE TABLE"};
    return LoadCatalogObjects(fetcher, container, filter, database);
}

int MSSQLLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    // The first source is preferred because, from version 9, one query brings tables, views, table
    // functions and synonyms with descriptions. Returning at the first success matters: running a
    // second source would deliver the same tables again.
    if (MSSQLLoadObjectsFromSysObjects(context, container, filter, database) == 1) return 1;
    if (MSSQLLoadObjectsFromSpTables(context, container, filter, database) == 1) {
        // sp_tables reports tables and views only, so functions and synonyms are fetched
        // separately. Their results are ignored, as the tables are already loaded and the call has
        // succeeded.
        MSSQLLoadFunctions(context, container, filter, database);
        MSSQLLoadSynonyms(context, container, filter, database);
        return 1;
    }
    return MSSQLLoadObjectsFromInformationSchema(context, container, filter, database);
}

int MSSQLLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    const std::u16string p = PrefixOf(OtherDatabase(context, database));
    // The query joins these two views, so both must be readable under the same prefix before it is
    // worth sending.
    if (!context.CanSelectFrom(p + u"INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS") ||
        !context.CanSelectFrom(p + u"INFORMATION_SCHEMA.KEY_COLUMN_USAGE"))
        return 0;
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    // The one argument replaces every %0:s, so the three view references all read the same
    // database; for the current one they become plain INFORMATION_SCHEMA names.
    fetcher.SQL = FormatSQL(kRelationsSQL, {p});
    ReadKeyPairColumns(fetcher, true);
    return LoadCatalogRelations(fetcher, container, filter, database);
}

void MSSQLLoadUserAggregates(TacBaseSQLContext& context, TacMetadataContainer& container,
                             const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return;
    try {
        const TastPtr<TSQLQualifiedName> scope = AggregatesDatabase(context, database);
        // Without a database there is no prefix and no first part for the names below, so nothing
        // is loaded.
        if (!scope || scope->IsEmpty()) return;
        const std::unique_ptr<TDataSet> dataSet =
            context.MetadataProvider()->OpenSQL(FormatSQL(kUserAggregatesSQL, {RealNameStr(*scope) + u"."}));
        if (dataSet->IsEmpty()) return;
        // The schema and the name are all that is read from a row; the return type columns of the
        // query are not used here.
        const TField* schema = RequireColumn(*dataSet, "SCHEMA_NAME");
        const TField* object = RequireColumn(*dataSet, "OBJECT_NAME");
        const bool caseSensitive = FetcherCaseSensitive(context);
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            // Built from its parts: a schema or name holding dots, blanks or brackets stays one part.
            TastPtr<TSQLQualifiedName> name = scope->Clone(context);
            // The clone starts with the database, so an aggregate dbo.Median in Sales becomes
            // Sales, dbo, Median. A fresh clone per row is needed because AddName extends the name
            // it is called on.
            name->AddName(ColumnText(schema), caseSensitive);
            name->AddName(ColumnText(object), caseSensitive);
            // Loading twice, or for a database already covered, adds no second entry. An error
            // part way ends the loop quietly and keeps the names added so far.
            if (container.CustomAggregateFunctions().IndexOf(*name) == -1)
                container.CustomAggregateFunctions().Add(*name);
        }
    } catch (const std::exception&) {}
}

// The three flags of GetNameSQL select the part wanted, as the calls show: database, schema,
// object. Name and schema are printed unquoted because they are compared as text with catalogue
// values; brackets would make the comparison fail.
void MSSQLLoadFields(TacBaseSQLContext& context, TacMetadataObject& object, bool catalogViews) {
    TSQLBuilderFast& plain = context.ExpandedUnquotedPrinter();
    const std::u16string name = object.GetNameSQL(false, false, true, plain);
    const std::u16string schema = object.GetNameSQL(false, true, false, plain);
    // Unlike the two others, the database is used as an identifier in front of the catalogue
    // tables, so it is printed by the other printer and not turned into a literal.
    const std::u16string database = object.GetNameSQL(true, false, false, context.ExpandedPrinter());
    // An object of the current database reads its own catalogue, without a prefix.
    const std::u16string prefix = database.empty() ? std::u16string() : database + u".";
    const bool readable =
        (catalogViews &&
         CanSelectFromAll(context, prefix, {u"sys.tables", u"sys.indexes", u"sys.index_columns", u"sys.types"})) ||
        CanSelectFromAll(
            context, prefix,
            {u"dbo.sysobjects", u"dbo.syscolumns", u"dbo.sysindexes", u"dbo.sysindexkeys", u"dbo.systypes"});
    if (!readable) return;

    TacMetadataFieldsFetcherFromQuery fetcher(context);
    // The order of the list fixes the placeholders: %0 prefix, %1 name, %2 schema. QuoteSQLString
    // supplies the quotes and the template puts N before them, so Orders arrives as N'Orders'.
    // Both templates return the same column aliases, which is why the assignments below need no
    // distinction.
    fetcher.SQL = FormatSQL(catalogViews ? kCatalogViewFieldsSQL : kSystemTableFieldsSQL,
                            {prefix, QuoteSQLString(name), QuoteSQLString(schema)});
    fetcher.NameFieldName = "Name";
    // This is the built-in type beneath a user-defined one: a column declared with an alias type
    // over nvarchar is loaded as nvarchar. The declared name is also in the result, as DataType,
    // but is not read.
    fetcher.TypeNameFieldName = "SystemType";
    // Lengths of character types count characters, not bytes. With the catalogue views an
    // nvarchar(50) has max_length 100 and is halved to 50, while nvarchar(max) keeps its -1.
    fetcher.SizeFieldName = "Length";
    fetcher.PrecisionFieldName = "NumericPrecision";
    fetcher.ScaleFieldName = "NumericScale";
    // The flags are bit columns; a driver that hands them over as numbers gives 1 for set.
    fetcher.NullableFieldName = "Nullable";
    fetcher.NullableTrueValues = {Value(1)};
    fetcher.PrimaryKeyFieldName = "InPrimaryKey";
    // The query casts the column's position in the key to bit, so the third key column gives 1
    // just like the first, and a column outside the key gives 0.
    fetcher.PrimaryKeyTrueValues = {Value(1)};
    // The server works out computed columns itself and accepts no values for them.
    fetcher.ReadOnlyFieldName = "Computed";
    fetcher.ReadOnlyTrueValues = {Value(1)};
    // The system table query returns null here, so descriptions come with the catalogue views
    // alone.
    fetcher.DescriptionFieldName = "Description";
    fetcher.LoadFields(object.GetFields());
}

} // namespace velmar
