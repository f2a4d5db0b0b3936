#pragma once

#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/tree/NodeClass.h"

#include <string>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// Reads "show tables", whose one column is named after the database: the first column is the object name.
class TacMySQLMetadataObjectFetcherFromQuery : public TacMetadataObjectFetcherFromQuery {
public:
    using TacMetadataObjectFetcherFromQuery::TacMetadataObjectFetcherFromQuery;

protected:
    void Open() override;
};

// The catalogue of a MySQL server, whose databases play the part of schemas.
int MySQLDetectServer(TacBaseMetadataProvider& provider);
// A version text as major * 10000 + minor * 100 + release, each of the two lower parts at most 99, so that
// versions compare in order: 5.0.51 gives 50051, 5.1.30 gives 50130. Raises Exception "<text> is invalid
// version value" when the text has no digits.
int MySQLParseVersion(const std::u16string& text);
// 0 when the provider cannot run SQL, 30000 when the version cannot be read; a failing query reaches the caller.
int MySQLGetServerVersion(TacBaseMetadataProvider& provider);
TastPtr<TSQLQualifiedName> MySQLGetDefaultDatabase(TacBaseSQLContext& context);
int MySQLLoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names);
// Without a database: the current one, or every database when there is none.
int MySQLLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database);
int MySQLLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database);

} // namespace velmar
