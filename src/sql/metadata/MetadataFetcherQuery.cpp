/*
 * Opens a fetcher's SQL text through the context's metadata provider, once it is known that one
 * exists and can run SQL.
 */
#include "sql/metadata/MetadataFetcherQuery.h"

#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataProvider.h"

namespace velmar {

void CheckCanExecuteSQL(const TacBaseSQLContext& context) {
    const TacBaseMetadataProvider* provider = context.MetadataProvider();
    if (provider == nullptr) throw Exception(QBMessageText(acQBNoMetadataProvider));
    if (!provider->CanExecSQL()) throw Exception("Executing SQL queries is not supported by this metadata provider.");
}

std::unique_ptr<TDataSet> OpenFetcherQuery(TacBaseSQLContext& context, const std::u16string& sql) {
    // Raises when there is no provider, so the pointer used next is not null.
    CheckCanExecuteSQL(context);
    return context.MetadataProvider()->OpenSQL(sql);
}

} // namespace velmar
