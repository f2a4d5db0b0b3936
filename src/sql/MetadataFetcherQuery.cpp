/*
 * Opens a query on the context's metadata provider, after checking that there is a provider and
 * that it can run SQL. A missing provider thus raises a message instead of being dereferenced as
 * null.
 */
#include "sql/MetadataFetcherQuery.h"

#include "rtl/Exception.h"
#include "sql/MetadataProvider.h"
#include "sql/QBMessages.h"
#include "sql/SQLContext.h"

namespace velmar {

void CheckCanExecuteSQL(const TacBaseSQLContext& context) {
    const TacBaseMetadataProvider* provider = context.MetadataProvider();
    if (provider == nullptr) throw Exception(QBMessageText(acQBNoMetadataProvider));
    if (!provider->CanExecSQL()) throw Exception("Executing SQL queries is not supported by this metadata provider.");
}

std::unique_ptr<TDataSet> OpenFetcherQuery(TacBaseSQLContext& context, const std::u16string& sql) {
    CheckCanExecuteSQL(context);
    return context.MetadataProvider()->OpenSQL(sql);
}

} // namespace velmar
