/*
 * Recognises an Access database by running a select with a date literal between # signs and
 * looking at what comes back.
 */
#include "sql/catalog/MSAccessCatalog.h"

#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataProvider.h"

namespace velmar {

int MSAccessDetectServer(TacBaseMetadataProvider& provider) {
    if (!provider.CanExecSQL()) return daCannotTell;
    try {
        const std::unique_ptr<TDataSet> dataSet = provider.OpenSQL(u"select #01/01/01# as AccessDate");
        const TField* date = FindColumn(*dataSet, "AccessDate");
        // The alias must return as a column; without it the statement was not understood as Access
        // reads it. A statement that fails ends in the same answer through the catch.
        if (date == nullptr) return daNotThisServer;
        return dataSet->IsEmpty() || date->IsNull() ? daPossiblyThisServer : daThisServer;
    } catch (const std::exception&) {
        return daNotThisServer;
    }
}

} // namespace velmar
