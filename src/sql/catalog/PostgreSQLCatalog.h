#pragma once

#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/tree/NodeClass.h"

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// Rows of objects whose names begin with "pg_" are system objects, wherever they live.
class TacPgSQLMetadataObjectFetcherFromQuery : public TacMetadataObjectFetcherFromQuery {
public:
    using TacMetadataObjectFetcherFromQuery::TacMetadataObjectFetcherFromQuery;

protected:
    bool IsSystemObject() override;
};

// The catalogue of a PostgreSQL server, read from pg_catalog. A connection sees one database, so the loaders
// answer 0 for any other.
int PostgreSQLDetectServer(TacBaseMetadataProvider& provider);
TastPtr<TSQLQualifiedName> PostgreSQLGetDefaultDatabase(TacBaseSQLContext& context);
int PostgreSQLGetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas);
int PostgreSQLLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                              const TSQLQualifiedName* database);
// Tables (also partitioned and foreign tables) and views (also materialized views).
int PostgreSQLLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                          const TSQLQualifiedName* database);
int PostgreSQLLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                            const TacMetadataFilter* filter, const TSQLQualifiedName* database);

} // namespace velmar
