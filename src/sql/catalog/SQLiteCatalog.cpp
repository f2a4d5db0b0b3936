#include "sql/catalog/SQLiteCatalog.h"

#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

namespace {

// The database as SQL text: "main" without one; a name is written by the expanded printer, so that a name
// that needs quotes has them.
std::u16string DatabaseText(const TSQLQualifiedName* database) {
    if (database == nullptr || database->IsEmpty()) return u"main";
    const std::u16string text = const_cast<TSQLQualifiedName*>(database)->GetRealNameStr();
    // The name main in another letter case is brought to one spelling.
    return WideSameText(text, u"main") ? u"main" : text;
}

// The argument must already be SQL text, as it is joined in without quoting: "sales" gives
// sales.sqlite_master. Temporary objects are listed in a master table with a name of its own.
std::u16string MasterTable(const std::u16string& database) {
    return WideSameText(database, u"temp") ? u"temp.sqlite_temp_master" : database + u".sqlite_master";
}

} // namespace

// The probe needs no user table, since sqlite_master exists even in an empty SQLite database.
int SQLiteDetectServer(TacBaseMetadataProvider& provider) {
    return DetectByStatement(provider, u"select NAME from sqlite_master", daThisServer);
}

TastNodeHandle SQLiteGetDefaultDatabase(TacBaseSQLContext& context) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
    name->AddName(u"main", false);
    return name;
}

int SQLiteLoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    if (!CanRunCatalogSQL(context)) return 0;
    TacMetadataDatabasesFetcherFromQuery fetcher(context);
    fetcher.SQL = u"pragma database_list";
    fetcher.NameFieldName = "NAME";
    if (!TryOpenQuery(fetcher)) return 0;
    fetcher.LoadDatabases(names);
    return 1;
}

int SQLiteLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    TacMetadataObjectFetcherFromQuery fetcher(context);
    fetcher.SQL = u"select * from " + MasterTable(DatabaseText(database));
    fetcher.Filter = filter;
    fetcher.NameFieldName = "NAME";
    fetcher.TypeFieldName = "TYPE";
    // The master table also has rows of type "index" and "trigger", which match neither of the two
    // lists.
    fetcher.TableTypeValues = {"table"};
    fetcher.ViewTypeValues = {"view"};
    if (!TryOpenQuery(fetcher)) return 0;
    fetcher.LoadObjects(container, filter, database);
    return 1;
}

int SQLiteLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context)) return 0;
    // The pragma takes the database's own name, not SQL text.
    const std::u16string schema = database != nullptr && !database->IsEmpty()
                                      ? const_cast<TSQLQualifiedName*>(database)->GetNameStrNotQuoted()
                                      : u"main";
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    // SQLite counts seq from 0, so 1 is added: a two-column key gives ordinals 1 and 2 under one
    // KEY_ID. Ids start again at 0 for each table, hence the sort by table name before id. The
    // words table, from and to are quoted because they are SQL keywords.
    fetcher.SQL = u"select m.name as FK_TABLE_NAME, k.\"table\" as PK_TABLE_NAME, k.\"from\" as FK_FIELD_NAME, "
                  u"k.\"to\" as PK_FIELD_NAME, k.id as KEY_ID, k.seq + 1 as ORDINAL from " +
                  MasterTable(DatabaseText(database)) + u" m, pragma_foreign_key_list(m.name, " +
                  QuoteSQLString(schema) + u") k where m.type = 'table' order by m.name, k.id, k.seq";
    fetcher.PKNameFieldName = "PK_TABLE_NAME";
    fetcher.PKColumnFieldName = "PK_FIELD_NAME";
    fetcher.FKNameFieldName = "FK_TABLE_NAME";
    fetcher.FKColumnFieldName = "FK_FIELD_NAME";
    fetcher.OrdinalFieldName = "ORDINAL";
    // Two keys from one table to the same parent both start at ordinal 1; the id, say 0 and 1,
    // keeps their column pairs apart.
    fetcher.KeyIdFieldName = "KEY_ID";
    if (!TryOpenQuery(fetcher)) return 0;
    fetcher.LoadRelations(container, filter, database);
    return 1;
}

} // namespace velmar
