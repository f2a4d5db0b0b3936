#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <string>

namespace velmar {

class FirebirdTreeBuilder;

extern template class TacDialectSyntaxProvider<FirebirdTreeBuilder>;

// The Firebird dialect: its scanner, grammar and tree builders read the texts for the server version set, and its
// extenders carry FOR UPDATE, TRANSACTION, FIRST/SKIP and PLAN.
class TacFirebirdSyntaxProvider : public TacDialectSyntaxProvider<FirebirdTreeBuilder> {
public:
    // The servers the grammar tells apart; each reads what the older ones read and more.
    enum class TacFirebirdServerVersion { svFirebird1, svFirebird1_5, svFirebird2, svFirebird2_5 };

    explicit TacFirebirdSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacFirebirdSyntaxProvider"; }

    const TacDialect* GetDialect() const override;
    void ConfigureParser(TacBaseParser& parser) const override;

    // Firebird 2 unless set; a change makes the contexts parse again.
    TacFirebirdServerVersion ServerVersion() const { return serverVersion_; }
    void SetServerVersion(TacFirebirdServerVersion value) { SetOption(serverVersion_, value); }
    // The number the parser's version guards compare: 10, 15, 20 or 25.
    static int ParserVersionNumber(TacFirebirdServerVersion version);

private:
    TacFirebirdServerVersion serverVersion_ = TacFirebirdServerVersion::svFirebird2;
};

} // namespace velmar
