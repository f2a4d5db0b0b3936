#pragma once

#include "sql/UpdatablePersistent.h"

#include <string>

namespace velmar {

// The connection side of the SQL core: how metadata and query results are read from the connected server.
// The syntax side asks it whether it can run SQL before it sends any probe; contexts drop it when it goes.
class TacBaseMetadataProvider : public TacUpdatablePersistent {
public:
    explicit TacBaseMetadataProvider(TacUpdatablePersistent* owner = nullptr) : TacUpdatablePersistent(owner) {}
    std::string ClassName() const override { return "TacBaseMetadataProvider"; }

    virtual bool CanExecSQL() const { return false; }
};

} // namespace velmar
