/*
 * Loads the databases, tables, views and foreign keys of a MySQL server by running SQL through the
 * metadata provider and handing prepared fetchers to the shared catalogue loaders. Objects come
 * from INFORMATION_SCHEMA when the server version and the rights allow it, otherwise from SHOW
 * TABLES. Loading objects also stores the current database in the container when it has none yet,
 * and that name then decides how the loaded objects are qualified. Without a named or current
 * database, objects are gathered by one recursive call per database.
 */
#include "sql/catalog/MySQLCatalog.h"

#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/catalog/CatalogLoading.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/QualifiedNamesList.h"

#include <algorithm>

namespace velmar {

namespace {

constexpr char16_t kDetectSQL[] = u"select DATABASE() as `database`, VERSION() as `version`";
constexpr char16_t kVersionSQL[] = u"select version()";
constexpr char16_t kDefaultDatabaseSQL[] = u"select DATABASE()";
constexpr char16_t kDatabaseNamesSQL[] = u"show databases";
// Lies below the 49999 limit tested in MySQLLoadObjects, so a server whose version cannot be read
// is asked with SHOW TABLES instead of INFORMATION_SCHEMA.
constexpr int kUnreadableVersion = 30000;

// The referenced table fills the primary-key side, the table holding the key the foreign-key side; keys
// without a referenced table are left out, and the rows of one key stay together in their order.
constexpr char16_t kRelationsSQL[] =
    u"select  cast(kcu.REFERENCED_TABLE_SCHEMA as char(255)) as PK_TABLE_DATABASE,  "
    u"cast(kcu.REFERENCED_TABLE_NAME as char(255)) as PK_TABLE_NAME,  "
    u"cast(kcu.REFERENCED_COLUMN_NAME as char(255)) as PK_FIELD_NAME,  "
    u"cast(kcu.TABLE_SCHEMA as char(255)) as FK_TABLE_DATABASE,  "
    u"cast(kcu.TABLE_NAME as char(255)) as FK_TABLE_NAME,  "
    u"cast(kcu.COLUMN_NAME as char(255)) as FK_FIELD_NAME,  "
    u"kcu.ORDINAL_POSITION as ORDINAL from  INFORMATION_SCHEMA.KEY_COLUMN_USAGE kcu where  kcu.TABLE_SCHEMA ";
// Follows the schema condition that MySQLLoadRelations puts between the two texts, so it has to
// start with a space and "and". CONSTRAINT_NAME comes before ORDINAL_POSITION so that two keys of
// one table do not mix their columns.
constexpr char16_t kRelationsOrder[] =
    u" and kcu.REFERENCED_TABLE_NAME is not null order by   kcu.TABLE_SCHEMA,   kcu.TABLE_NAME,   "
    u"kcu.CONSTRAINT_NAME,   kcu.ORDINAL_POSITION";

// The largest major number whose version number still fits an int.
constexpr int kMostMajor = 214747;

} // namespace

// The column name of SHOW TABLES depends on the database, so it is known only once the query has
// been opened. The first Open gets the columns, then the base Open runs again with NameFieldName
// set. Without a dataset or columns the first Open stands and NameFieldName keeps its value.
void TacMySQLMetadataObjectFetcherFromQuery::Open() {
    TacMetadataObjectFetcherFromQuery::Open();
    if (Dataset != nullptr && Dataset->FieldCount() > 0) {
        NameFieldName = Dataset->Fields()[0]->FieldName();
        TacMetadataObjectFetcherFromQuery::Open();
    }
}

int MySQLDetectServer(TacBaseMetadataProvider& provider) {
    return DetectByStatement(provider, kDetectSQL, daThisServer);
}

int MySQLParseVersion(const std::u16string& text) {
    // Positions count from 1, so a position beyond the size means that no digit was found.
    int pos = SkipNonDigits(text, 1);
    if (pos > static_cast<int>(text.size())) throw Exception(Utf16ToUtf8(text) + " is invalid version value");
    // The caps keep the parts from running into each other and the sum within an int: 214747 *
    // 10000 + 99 * 100 + 99 is 2147479999, just under the limit of 2147483647. A text of 8.0.123
    // gives 80099, since its release is cut to 99.
    const int major = std::min(ReadDigits(text, pos), kMostMajor);
    pos = SkipNonDigits(text, pos);
    const int minor = std::min(ReadDigits(text, pos), 99);
    pos = SkipNonDigits(text, pos);
    const int release = std::min(ReadDigits(text, pos), 99);
    return major * 10000 + minor * 100 + release;
}

int MySQLGetServerVersion(TacBaseMetadataProvider& provider) {
    if (!provider.CanExecSQL()) return 0;
    const std::unique_ptr<TDataSet> dataSet = provider.OpenSQL(kVersionSQL);
    if (!dataSet->Active() || dataSet->IsEmpty() || dataSet->FieldCount() == 0) return kUnreadableVersion;
    const std::u16string text = ColumnText(dataSet->Fields()[0]);
    if (text.empty()) return kUnreadableVersion;
    // Only the parsing is guarded. A text without digits ends as the unreadable version, while an
    // error from OpenSQL above is not caught here.
    try {
        return MySQLParseVersion(text);
    } catch (const std::exception&) {
        return kUnreadableVersion;
    }
}

// DATABASE() is null in a session that has selected no database. A missing text and an empty one
// both give an empty pointer, which callers must test before use.
TastPtr<TSQLQualifiedName> MySQLGetDefaultDatabase(TacBaseSQLContext& context) {
    if (context.MetadataProvider() == nullptr) return {};
    const std::optional<std::u16string> name = ReadCatalogText(*context.MetadataProvider(), kDefaultDatabaseSQL);
    if (!name || name->empty()) return {};
    return NewOnePartName(context, *name, true);
}

int MySQLLoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    return LoadCatalogDatabaseNames(context, names, kDatabaseNamesSQL, "DATABASE");
}

int MySQLLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    // Asked only while the container has no default, so a default set earlier by the caller is
    // kept.
    if (container.DefaultDatabase().IsEmpty()) {
        const TastPtr<TSQLQualifiedName> current = MySQLGetDefaultDatabase(context);
        container.SetDefaultDatabase(current.get());
    }
    // The recursion goes one level deep, because the inner call gets a database that is not empty.
    // With no default either, each database is loaded in turn, and one success is enough for the
    // answer 1 even if others fail.
    if (database == nullptr || database->IsEmpty()) {
        if (!container.DefaultDatabase().IsEmpty())
            return MySQLLoadObjects(context, container, filter, &container.DefaultDatabase());
        TSQLQualifiedNamesList names(context);
        if (MySQLLoadDatabaseNames(context, names) == 0) return 0;
        int answer = 0;
        for (int i = 0; i < names.GetCount(); ++i)
            if (MySQLLoadObjects(context, container, filter, names.GetItem(i)) == 1) answer = 1;
        return answer;
    }
    // In the INFORMATION_SCHEMA branch the default database is handed to the loader as null and
    // any other by name. The SHOW TABLES branch passes the name in both cases.
    const bool isDefault = container.DefaultDatabase().SameName(*database);
    // 5.0.0 parses to 50000, the first number that passes. The values 0 and 30000 for an unknown
    // version both fail here and lead to SHOW TABLES.
    if (MySQLGetServerVersion(*context.MetadataProvider()) > 49999 &&
        context.CanSelectFrom(u"information_schema.tables")) {
        TacMetadataObjectFetcherFromQuery fetcher(context);
        // The database is compared as a string here, so its name is taken without identifier
        // quotes and then quoted as a literal with backslashes in mind, which MySQL treats as
        // escapes by default. SHOW TABLES below needs an identifier and uses NameStr.
        fetcher.SQL = u"select table_name,table_type from information_schema.tables where table_schema = " +
                      QuoteBackslashSQLString(NameStrNotQuoted(*database));
        fetcher.NameFieldName = "table_name";
        fetcher.TypeFieldName = "table_type";
        fetcher.TableTypeValues = {"BASE TABLE"};
        fetcher.SystemTableTypeValues = {"SYSTEM TABLE"};
        fetcher.ViewTypeValues = {"VIEW"};
        fetcher.SystemViewTypeValues = {"SYSTEM VIEW"};
        return LoadCatalogObjects(fetcher, container, filter, isDefault ? nullptr : database);
    }
    TacMySQLMetadataObjectFetcherFromQuery fetcher(context);
    fetcher.SQL = u"show tables from " + NameStr(*database);
    // The statement returns names without a type, so the rows are given the table class.
    fetcher.DefaultObjectClass = MetadataObjectClassOf<TacMetadataTable>();
    return LoadCatalogObjects(fetcher, container, filter, database);
}

int MySQLLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || !context.CanSelectFrom(u"information_schema.key_column_usage")) return 0;
    // Completes "where kcu.TABLE_SCHEMA " at the end of kRelationsSQL. For a database named shop
    // it becomes = 'shop'; with neither a given nor a current database, like '%' lets all schemas
    // through. The condition applies to the table holding the foreign key, so keys of other
    // databases that point into this one are not loaded.
    std::u16string schemaCondition = u"like '%'";
    if (database != nullptr && !database->IsEmpty()) {
        schemaCondition = u"= " + QuoteBackslashSQLString(NameStrNotQuoted(*database));
    } else if (const TastPtr<TSQLQualifiedName> current = MySQLGetDefaultDatabase(context)) {
        schemaCondition = u"= " + QuoteBackslashSQLString(NameStrNotQuoted(*current));
    }
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    fetcher.SQL = kRelationsSQL + schemaCondition + kRelationsOrder;
    fetcher.PKDatabaseFieldName = "PK_TABLE_DATABASE";
    fetcher.PKNameFieldName = "PK_TABLE_NAME";
    fetcher.PKColumnFieldName = "PK_FIELD_NAME";
    fetcher.FKDatabaseFieldName = "FK_TABLE_DATABASE";
    fetcher.FKNameFieldName = "FK_TABLE_NAME";
    fetcher.FKColumnFieldName = "FK_FIELD_NAME";
    fetcher.OrdinalFieldName = "Ordinal";
    return LoadCatalogRelations(fetcher, container, filter, database);
}

} // namespace velmar
