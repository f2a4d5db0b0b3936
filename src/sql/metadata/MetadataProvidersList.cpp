/*
 * Looks up registered provider classes by index and holds the program-wide registry, built on
 * first use so that a static initializer can already register with it.
 */
#include "sql/metadata/MetadataProvidersList.h"

#include "rtl/Exception.h"
#include "rtl/Format.h"

namespace velmar {

const TacMetadataProviderClass& TacMetadataProvidersList::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
    return *classes_[static_cast<std::size_t>(index)];
}

TacMetadataProvidersList& GetMetadataProvidersList() {
    static TacMetadataProvidersList list;
    return list;
}

} // namespace velmar
