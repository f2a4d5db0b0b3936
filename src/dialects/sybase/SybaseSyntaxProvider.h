#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <cstdint>
#include <string>

namespace velmar {

class SybaseTreeBuilder;

extern template class TacDialectSyntaxProvider<SybaseTreeBuilder>;

// The two servers the provider tells apart: Adaptive Server Anywhere and Adaptive Server Enterprise.
enum class TacQBServerVersionSybase : std::uint8_t { svSybaseASA, svSybaseASE };

// The Sybase dialect: its scanner, grammar and tree builders read the texts of both servers alike; the server kind
// steers only the provider's own answers, never the parser.
class TacSybaseSyntaxProvider : public TacDialectSyntaxProvider<SybaseTreeBuilder> {
public:
    explicit TacSybaseSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacSybaseSyntaxProvider"; }
    // The base's settings, then, from another Sybase provider, its server kind; never DefaultSchema.
    void Assign(const TacUpdatablePersistent& source) override;

    const TacDialect* GetDialect() const override;
    std::u16string GetOpeningQuote() const override { return u"["; }
    std::u16string GetClosingQuote() const override { return u"]"; }

    TacQBServerVersionSybase ServerVersion() const { return serverVersion_; }
    // Each change of the kind makes the contexts parse again.
    void SetServerVersion(TacQBServerVersionSybase value);

    // Published for the form data only: no answer of the provider reads it.
    std::u16string DefaultSchema = u"dbo";

private:
    TacQBServerVersionSybase serverVersion_ = TacQBServerVersionSybase::svSybaseASA;
};

} // namespace velmar
