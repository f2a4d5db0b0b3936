/*
 * Reads the RDB$ system tables of an InterBase or Firebird server to recognise it and to load its
 * tables, views, procedures and foreign-key relations. Each loader first checks that SQL can run,
 * that no database is named and that the tables it needs can be selected from, then hands a
 * configured fetcher to the shared catalogue routines. A result of 0 tells the caller that nothing
 * was obtained here and another source may be asked. The Firebird loaders delegate to the
 * InterBase ones.
 */
#include "sql/catalog/InterbaseCatalog.h"

#include "data/TDataSet.h"
#include "sql/SQLContext.h"
#include "sql/catalog/CatalogLoading.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

namespace {

// The statement names a system table of this server family, so whether it runs at all is the test;
// its rows do not matter.
constexpr char16_t kDetectSQL[] = u"select * from rdb$relations";
// A view is a relation with a compiled definition in RDB$VIEW_BLR, so the null test here and its
// opposite in the next query split the relations without overlap.
constexpr char16_t kTablesSQL[] = u"select rdb$relation_name table_name,rdb$system_flag table_system from "
                                  u"rdb$relations where rdb$view_blr is null";
constexpr char16_t kViewsSQL[] = u"select rdb$relation_name table_name,rdb$system_flag table_system from "
                                 u"rdb$relations where rdb$view_blr is not null";
constexpr char16_t kProceduresSQL[] = u"select RDB$PROCEDURE_NAME as TABLE_NAME from RDB$PROCEDURES";
// The rows of one key stay together, in the key's column order.
constexpr char16_t kRelationsSQL[] =
    u"select pt.RDB$RELATION_NAME as PK_TABLE_NAME, pc.RDB$FIELD_NAME as PK_FIELD_NAME, ct.RDB$RELATION_NAME as "
    u"FK_TABLE_NAME, cc.RDB$FIELD_NAME as FK_FIELD_NAME, cc.RDB$FIELD_POSITION as ORDINAL from rdb$indices pt, "
    u"rdb$index_segments pc, rdb$indices ct, rdb$index_segments cc where pt.RDB$INDEX_NAME=ct.RDB$FOREIGN_KEY and "
    u"pc.RDB$INDEX_NAME=pt.RDB$INDEX_NAME and cc.RDB$INDEX_NAME=ct.RDB$INDEX_NAME and "
    u"pc.RDB$FIELD_POSITION=cc.RDB$FIELD_POSITION order by ct.RDB$RELATION_NAME, ct.RDB$INDEX_NAME, "
    u"cc.RDB$FIELD_POSITION";

// The three object queries share the alias TABLE_NAME, which lets one routine configure them. The
// rows carry no type column, so the kind passed in classifies each of them.
void SetUpObjectFetcher(TacMetadataObjectFetcherFromQuery& fetcher, const char16_t* sql, TacMetadataObjectClass kind,
                        bool systemFlag) {
    fetcher.SQL = sql;
    // System names may come back padded with blanks to the column width; untrimmed, they would not
    // match the names used in SQL.
    fetcher.TrimValues = true;
    fetcher.NameFieldName = "TABLE_NAME";
    fetcher.DefaultObjectClass = kind;
    // The procedure query selects no TABLE_SYSTEM column, so its caller passes false.
    if (systemFlag) {
        fetcher.SystemFlagFieldName = "TABLE_SYSTEM";
        fetcher.SystemFlagValues = {1};
    }
}

} // namespace

int InterbaseDetectServer(TacBaseMetadataProvider& provider) {
    return DetectByStatement(provider, kDetectSQL, daThisServer);
}

int FirebirdDetectServer(TacBaseMetadataProvider& provider) {
    return DetectByStatement(provider, kDetectSQL, daPossiblyThisServer);
}

int InterbaseLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                         const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || NamesDatabase(database) || !context.CanSelectFrom(u"rdb$relations")) return 0;
    TacMetadataObjectFetcherFromQuery tables(context);
    SetUpObjectFetcher(tables, kTablesSQL, MetadataObjectClassOf<TacMetadataTable>(), true);
    // Without tables the load counts as failed, and the caller is free to use its own fallback.
    if (LoadCatalogObjects(tables, container, filter, database) == 0) return 0;
    TacMetadataObjectFetcherFromQuery views(context);
    SetUpObjectFetcher(views, kViewsSQL, MetadataObjectClassOf<TacMetadataView>(), true);
    // From here on the tables are in the container, so the result stays 1 even when views or
    // procedures fail; 0 would make the caller load the objects again from elsewhere.
    if (LoadCatalogObjects(views, container, filter, database) == 0) return 1;
    if (!context.CanSelectFrom(u"RDB$PROCEDURES")) return 1;
    TacMetadataObjectFetcherFromQuery procedures(context);
    SetUpObjectFetcher(procedures, kProceduresSQL, MetadataObjectClassOf<TacMetadataProcedure>(), false);
    LoadCatalogObjects(procedures, container, filter, database);
    return 1;
}

int FirebirdLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database) {
    return InterbaseLoadObjects(context, container, filter, database);
}

int InterbaseLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                           const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || NamesDatabase(database) || !context.CanSelectFrom(u"rdb$indices") ||
        !context.CanSelectFrom(u"rdb$index_segments"))
        return 0;
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    fetcher.SQL = kRelationsSQL;
    fetcher.TrimValues = true;
    // If ORDERS.CUSTOMER_ID refers to CUSTOMERS.ID, the row reads CUSTOMERS, ID, ORDERS,
    // CUSTOMER_ID with ordinal 0; a key of two columns gives two rows, 0 and 1.
    fetcher.PKNameFieldName = "PK_TABLE_NAME";
    fetcher.PKColumnFieldName = "PK_FIELD_NAME";
    fetcher.FKNameFieldName = "FK_TABLE_NAME";
    fetcher.FKColumnFieldName = "FK_FIELD_NAME";
    fetcher.OrdinalFieldName = "ORDINAL";
    return LoadCatalogRelations(fetcher, container, filter, database);
}

int FirebirdLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                          const TSQLQualifiedName* database) {
    return InterbaseLoadRelations(context, container, filter, database);
}

} // namespace velmar
