/*
 * Probes with a date literal and returns 3 if the provider cannot run SQL, 0 if the query raises
 * or lacks the column, 1 if no value comes back and 2 if one does.
 */
#include "sql/MSAccessCatalog.h"

#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "sql/MetadataFetcherColumns.h"
#include "sql/MetadataProvider.h"

namespace velmar {

int MSAccessDetectServer(TacBaseMetadataProvider& provider) {
    if (!provider.CanExecSQL()) return 3;
    try {
        const std::unique_ptr<TDataSet> dataSet = provider.OpenSQL(u"select #01/01/01# as AccessDate");
        const TField* date = FindColumn(*dataSet, "AccessDate");
        if (date == nullptr) return 0;
        return dataSet->IsEmpty() || date->IsNull() ? 1 : 2;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace velmar
