#include "dialects/oracle/OracleSyntaxProvider.h"

#include "dialects/oracle/OracleDialect.h"
#include "dialects/oracle/OracleExtenders.h"
#include "sql/engine/BaseParser.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <array>
#include <utility>

namespace velmar {

TacOracleSyntaxProvider::TacOracleSyntaxProvider(TacUpdatablePersistent* owner) : TacBaseSyntaxProvider(owner) {
    RegisterExtender(TSQLFromQuery::StaticClass(), oracle::ToraSQLFromQueryExtender::StaticClass());
    RegisterExtender(TSQLFromObject::StaticClass(), oracle::ToraSQLFromObjectExtender::StaticClass());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(), oracle::ToraSQLSubQueryExtender::StaticClass());
    RegisterExtender(TSQLSelectStatement::StaticClass(), oracle::ToraSQLSelectStatementExtender::StaticClass());
}

void TacOracleSyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacBaseSyntaxProvider::Assign(source);
        if (const auto* from = dynamic_cast<const TacOracleSyntaxProvider*>(&source))
            SetServerVersion(from->ServerVersion());
    });
}

std::vector<TacPublishedProperty> TacOracleSyntaxProvider::PublishedProperties() {
    static constexpr std::array<const char*, 5> kVersionNames = {"svOracle7", "svOracle8", "svOracle9", "svOracle10",
                                                                 "svOracle11"};
    const auto versionText = [this] { return std::string(kVersionNames[static_cast<std::size_t>(serverVersion_)]); };
    // While the version is learnt from the connection its default is the value itself, so it is not kept.
    TacPublishedProperty serverVersion{
        "ServerVersion", versionText,
        [this](const std::string& text) {
            SetServerVersion(static_cast<TacQBServerVersionOracle>(
                EnumIndexFromPropertyText(text, kVersionNames.data(), kVersionNames.size())));
        },
        StoresServerVersion() ? std::string() : versionText(), nullptr};
    TacPublishedProperty detect{"DetectServerVersion", [this] { return BoolPropertyText(DetectServerVersion()); },
                                [this](const std::string& text) { SetDetectServerVersion(BoolFromPropertyText(text)); },
                                BoolPropertyText(true), nullptr};
    return {std::move(serverVersion), std::move(detect)};
}

const TacDialect* TacOracleSyntaxProvider::GetDialect() const { return &kOracleDialect; }

void TacOracleSyntaxProvider::ConfigureParser(TacBaseParser& parser) const {
    TacBaseSyntaxProvider::ConfigureParser(parser);
    parser.ServerVersionNumber = ParserVersionNumber(serverVersion_);
}

int TacOracleSyntaxProvider::ParserVersionNumber(TacQBServerVersionOracle version) {
    switch (version) {
    case TacQBServerVersionOracle::svOracle7: return 7;
    case TacQBServerVersionOracle::svOracle8: return 8;
    case TacQBServerVersionOracle::svOracle9: return 9;
    default: return 10;
    }
}

} // namespace velmar
