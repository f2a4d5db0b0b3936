#pragma once

#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataObjectsFetcher.h"

#include <string>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TacMetadataObject;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// Classifies Informix's table types: "T" a table, "V" and "S" views; any other value as configured.
class TacIfxSQLMetadataObjectFetcherFromQuery : public TacMetadataObjectFetcherFromQuery {
public:
    using TacMetadataObjectFetcherFromQuery::TacMetadataObjectFetcherFromQuery;

protected:
    TacMetadataObjectClass GetObjectClass() override;
};

// Reads SYSCOLUMNS.COLTYPE twice: its low byte names the type (codes after LIST give no name), and the bit 256
// marks a column that does not allow NULL.
class TacMetadataFieldsFetcherFromQueryInformix : public TacMetadataFieldsFetcherFromQuery {
public:
    using TacMetadataFieldsFetcherFromQuery::TacMetadataFieldsFetcherFromQuery;

protected:
    std::u16string GetFieldTypeName() override;
    Value GetNullableValue() override;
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
// The columns of the table or view in their order, with type and nullability. The owner and the name go into
// the query as string literals, so any name reads only its own columns; an object without owner is looked up by
// its name alone. Nothing is loaded when SYSCOLUMNS or SYSTABLES cannot be read; a failing query reaches the
// caller.
void InformixLoadFields(TacBaseSQLContext& context, TacMetadataObject& object);

} // namespace velmar
