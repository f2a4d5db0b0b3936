#pragma once

#include "dialects/sql92/SQL92Dialect.h"
#include "sql/SyntaxProvider.h"

#include <string>

namespace velmar::test {

// A syntax provider over the SQL-92 dialect, so that identifiers get the dialect's plain-name test, with
// settable quotes and one name it refuses to write plainly.
class DialectProvider : public TacBaseSyntaxProvider {
public:
    std::u16string Open = u"\"";
    std::u16string Close = u"\"";
    std::u16string Refused;

    const TacDialect* GetDialect() const override { return &kSQL92Dialect; }
    std::u16string GetOpeningQuote() const override { return Open; }
    std::u16string GetClosingQuote() const override { return Close; }
    bool AcceptsPlainIdentifier(const std::u16string& text) const override { return text != Refused; }
};

} // namespace velmar::test
