#pragma once

#include "sql/providers/ZEOSMetadataProvider.h"

namespace velmar {

// The driver pack's metadata provider, which takes an object's fields from the ODBC driver's column catalogue
// where the probe query gives none. The Access file's driver (MDB Tools) reads no table alias, so the dialect's
// probe fails there on every table.
class TCatalogueColumnsMetadataProvider : public TacZEOSMetadataProvider {
public:
    using TacZEOSMetadataProvider::TacZEOSMetadataProvider;

    // The probe first; when it fails on an ODBC connection, the catalogue's columns of the object's name, in
    // their order. The probe's error stands when the catalogue lists no column either.
    void LoadFieldsByProbe(TacBaseSQLContext& context, TacMetadataObject& object) override;
};

} // namespace velmar
