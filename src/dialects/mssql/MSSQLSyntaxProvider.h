#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <cstdint>
#include <string>

namespace velmar {

class MSSQLTreeBuilder;

extern template class TacDialectSyntaxProvider<MSSQLTreeBuilder>;

// The servers the provider tells apart; svMSSQLAuto stands for a version not yet learnt from the connection.
enum class TacQBServerVersionMSSQL : std::uint8_t { svMSSQLAuto, svMSSQL7, svMSSQL2000, svMSSQL2005, svMSSQL2008 };

// The SQL Server dialect: its scanner, grammar and tree builders read the texts for the server version set, and its
// five extenders write COLLATE, TOP and INTO, GROUP BY ALL with CUBE or ROLLUP, COMPUTE and FOR XML or FOR BROWSE,
// and table hints.
class TacMSSQLSyntaxProvider : public TacDialectSyntaxProvider<MSSQLTreeBuilder> {
public:
    explicit TacMSSQLSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacMSSQLSyntaxProvider"; }

    const TacDialect* GetDialect() const override;
    void ConfigureParser(TacBaseParser& parser) const override;
    std::u16string GetOpeningQuote() const override { return u"["; }
    std::u16string GetClosingQuote() const override { return u"]"; }

    TacQBServerVersionMSSQL ServerVersion() const { return serverVersion_; }
    void SetServerVersion(TacQBServerVersionMSSQL value) { SetOption(serverVersion_, value); }
    // The number the grammar's version guards compare: 7 for SQL Server 7, 8 for 2000, 9 for 2005, 10 for 2008
    // and, until the version is learnt, 10.
    static int ParserVersionNumber(TacQBServerVersionMSSQL version);

private:
    TacQBServerVersionMSSQL serverVersion_ = TacQBServerVersionMSSQL::svMSSQLAuto;
};

} // namespace velmar
