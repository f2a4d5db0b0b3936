#pragma once

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TSQLQualifiedName;

// The catalogue of an InterBase or Firebird server, read from its RDB$ tables. A connection sees one database
// without schemas, so the loaders answer 0 for a named database. The two families differ only in how sure
// the probe makes them: a server that answers it is InterBase, or possibly Firebird.
int InterbaseDetectServer(TacBaseMetadataProvider& provider);
int FirebirdDetectServer(TacBaseMetadataProvider& provider);
int InterbaseLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                         const TSQLQualifiedName* database);
int FirebirdLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database);
int InterbaseLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                           const TSQLQualifiedName* database);
int FirebirdLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                          const TSQLQualifiedName* database);

} // namespace velmar
