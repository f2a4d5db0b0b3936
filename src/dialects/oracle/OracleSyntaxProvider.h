#pragma once

#include "sql/SyntaxProvider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

// The servers the provider tells apart, oldest first: every version test compares in this order.
enum class TacQBServerVersionOracle : std::uint8_t { svOracle7, svOracle8, svOracle9, svOracle10, svOracle11 };

// The Oracle dialect: its scanner and grammar read the texts for the server version set, and its four extenders
// write FOR UPDATE and the restriction clauses, the hierarchical and MODEL clauses, PARTITION and SAMPLE.
class TacOracleSyntaxProvider : public TacBaseSyntaxProvider {
public:
    explicit TacOracleSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacOracleSyntaxProvider"; }
    // The base's settings, then, from another Oracle provider, its server version.
    void Assign(const TacUpdatablePersistent& source) override;
    // The server version, kept only while it is not learnt from the connection, and the detection switch.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const TacDialect* GetDialect() const override;
    void ConfigureParser(TacBaseParser& parser) const override;

    TacQBServerVersionOracle ServerVersion() const { return serverVersion_; }
    // A change makes the contexts parse again.
    void SetServerVersion(TacQBServerVersionOracle value) { SetOption(serverVersion_, value); }
    // The number the grammar's version guards compare: 7, 8, 9, and 10 for Oracle 10 and later.
    static int ParserVersionNumber(TacQBServerVersionOracle version);

private:
    TacQBServerVersionOracle serverVersion_ = TacQBServerVersionOracle::svOracle11;
};

} // namespace velmar
