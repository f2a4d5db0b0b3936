#pragma once

#include "sql/tree/NodeClass.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace velmar {

class TDataSet;
class TField;
class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TacMetadataObjectFetcherFromQuery;
class TacMetadataRelationsFetcherFromQuery;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The steps the per-server catalogue routines share around the fetchers.

// The objects of the fetcher's query (its placeholders taking the filter's conditions): 0 when the query
// fails to open, else 1 once they are loaded. A failure while loading reaches the caller.
int LoadCatalogObjects(TacMetadataObjectFetcherFromQuery& fetcher, TacMetadataContainer& container,
                       const TacMetadataFilter* filter, const TSQLQualifiedName* database);
// The names of the query's column through a schema-name or database-name fetcher: 0 when the provider
// cannot run SQL or the query fails to open, else 1 once they are loaded.
int LoadCatalogSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas, const std::u16string& sql,
                           const std::string& column);
int LoadCatalogDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names, const std::u16string& sql,
                             const std::string& column);
// Reads the referenced side from PK_SCHEMA_NAME, PK_TABLE_NAME and PK_FIELD_NAME, the referencing side from
// the FK_ columns of the same names and the pair's place in its key from ORDINAL; with databases also from
// PK_TABLE_DATABASE and FK_TABLE_DATABASE.
void ReadKeyPairColumns(TacMetadataRelationsFetcherFromQuery& fetcher, bool withDatabases);
// The same for relations.
int LoadCatalogRelations(TacMetadataRelationsFetcherFromQuery& fetcher, TacMetadataContainer& container,
                         const TacMetadataFilter* filter, const TSQLQualifiedName* database);

// The first column of the query's first row as text; none when the query fails, gives no row or no column,
// or the value is null.
std::optional<std::u16string> ReadCatalogText(TacBaseMetadataProvider& provider, const std::u16string& sql);
// The same through the context's metadata provider; none without one or when it cannot run SQL.
std::optional<std::u16string> ReadCatalogText(TacBaseSQLContext& context, const std::u16string& sql);

// The dataset's first column of a text type; null when it has none.
TField* FindFirstTextField(const TDataSet& dataSet);

// A new one-part name.
TastPtr<TSQLQualifiedName> NewOnePartName(TacBaseSQLContext& context, const std::u16string& text, bool caseSensitive);

// Whether the name names a database: it is given and has parts.
bool NamesDatabase(const TSQLQualifiedName* database);
// The name by the context's default printer, its expanded printer (no alternate names) and without quotes.
std::u16string NameStr(const TSQLQualifiedName& name);
std::u16string RealNameStr(const TSQLQualifiedName& name);
std::u16string NameStrNotQuoted(const TSQLQualifiedName& name);
// The format text with "%0:s", "%1:s" and so on replaced by the texts, in one pass.
std::u16string FormatSQL(std::u16string_view format, std::initializer_list<std::u16string> args);

// The text as a string literal of a server whose literals take backslash escapes: quotes and backslashes
// doubled, so that it reads as the same text whether or not the server treats the backslash as an escape
// (where it does not, a name with a backslash does not match, and nothing else happens).
std::u16string QuoteBackslashSQLString(const std::u16string& text);

} // namespace velmar
