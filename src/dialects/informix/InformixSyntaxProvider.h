#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <cstdint>
#include <string>

namespace velmar {

class InformixTreeBuilder;

extern template class TacDialectSyntaxProvider<InformixTreeBuilder>;

// The server generations the provider tells apart.
enum class TacInformixVersion : std::uint8_t { svInformixDS8, svInformixDS9, svInformixDS10, svInformixDS11 };

// The Informix dialect: its scanner, grammar and tree builders read the texts of every generation alike; the
// version steers none of them.
class TacInformixSyntaxProvider : public TacDialectSyntaxProvider<InformixTreeBuilder> {
public:
    explicit TacInformixSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacInformixSyntaxProvider"; }

    const TacDialect* GetDialect() const override;

    TacInformixVersion ServerVersion() const { return serverVersion_; }
    // Each change of the version makes the contexts parse again.
    void SetServerVersion(TacInformixVersion value);

private:
    TacInformixVersion serverVersion_ = TacInformixVersion::svInformixDS11;
};

} // namespace velmar
