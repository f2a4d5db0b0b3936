#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <string>

namespace velmar {

class IBTreeBuilder;

extern template class TacDialectSyntaxProvider<IBTreeBuilder>;

// The InterBase dialect: its scanner, grammar and tree builders read the texts, and its extenders carry FOR
// UPDATE, the TRANSACTION name, FIRST/SKIP and PLAN.
class TacIBSyntaxProvider : public TacDialectSyntaxProvider<IBTreeBuilder> {
public:
    explicit TacIBSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacIBSyntaxProvider"; }

    const TacDialect* GetDialect() const override;
};

} // namespace velmar
