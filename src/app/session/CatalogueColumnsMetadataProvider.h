#pragma once

#include "sql/providers/ZEOSMetadataProvider.h"

namespace velmar {

// The driver pack's metadata provider, which takes an object's fields from the ODBC driver's column catalogue
// where the probe query gives none. On an Access file (MDB Tools) the dialect's probe gives none: the driver reads
// no table alias, and describes no column of a statement before it runs.
class TCatalogueColumnsMetadataProvider : public TacZEOSMetadataProvider {
public:
    using TacZEOSMetadataProvider::TacZEOSMetadataProvider;

    // The probe first; where it gives no field on an ODBC connection, the catalogue's columns of the object's
    // name, in their order. The probe's error stands when the catalogue lists no column either.
    void LoadFieldsByProbe(TacBaseSQLContext& context, TacMetadataObject& object) override;
};

} // namespace velmar
