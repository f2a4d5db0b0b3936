#pragma once

#include "sql/metadata/MetadataObjectsFetcher.h"

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// Classifies Informix's table types: "T" a table, "V" and "S" views; any other value as configured.
class TacIfxSQLMetadataObjectFetcherFromQuery : public TacMetadataObjectFetcherFromQuery {
public:
    using TacMetadataObjectFetcherFromQuery::TacMetadataObjectFetcherFromQuery;

protected:
    TacMetadataObjectClass GetObjectClass() override;
};

// The catalogue of an Informix server: the system tables of the current database.
int InformixDetectServer(TacBaseMetadataProvider& provider);
// 8 to 11; 11 without a provider that runs SQL or when the version cannot be read.
int InformixGetMajorVersion(TacBaseMetadataProvider* provider);
int InformixLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                            const TSQLQualifiedName* database);
int InformixLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database);
int InformixLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                          const TSQLQualifiedName* database);

} // namespace velmar
