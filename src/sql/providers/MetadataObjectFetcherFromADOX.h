#pragma once

#include "sql/metadata/MetadataObjectsFetcher.h"

namespace velmar {

struct TAccessCatalogue;

// The objects of an Access database's catalogue: first its tables, typed by the catalogue's type texts, then,
// when the catalogue could read them, its procedures, of the type "procedure". Names are marked by the
// dialect's case rule; no object has a schema.
class TacMetadataObjectFetcherFromADOX : public TacBaseMetadataObjectsFetcherVariants {
public:
    using TacBaseMetadataObjectsFetcherVariants::TacBaseMetadataObjectsFetcherVariants;

    // Not owned; it must outlive LoadObjects.
    const TAccessCatalogue* Catalog = nullptr;

protected:
    void First() override;
    bool Eof() override;
    void Next() override;
    void GetSchemaAndName(TastTokenIdentifier& schema, TastTokenIdentifier& name) override;
    Value GetTypeValue() override;

private:
    std::size_t RowCount() const;
    bool OnTable() const;

    std::size_t rowIndex_ = 0;
};

} // namespace velmar
