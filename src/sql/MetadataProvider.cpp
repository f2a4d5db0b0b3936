#include "sql/MetadataProvider.h"

#include "data/TDataSet.h"
#include "rtl/Exception.h"

namespace velmar {

std::unique_ptr<TDataSet> TacBaseMetadataProvider::OpenSQL(const std::u16string&) {
    throw EInvalidOperation(ClassName() + " has no connection to run SQL on");
}

} // namespace velmar
