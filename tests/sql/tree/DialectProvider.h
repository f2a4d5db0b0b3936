#pragma once

#include "dialects/sql92/SQL92SyntaxProvider.h"

#include <string>

namespace velmar::test {

// The SQL-92 syntax provider, so that identifiers get the dialect's plain-name test and are read by its
// builders, with settable quotes and one name it refuses to write plainly. Names fold to upper case, quoted
// ones keep theirs; whether the server folds ASCII letters alone is a setting too.
class DialectProvider : public TacSQL92SyntaxProvider {
public:
    DialectProvider() { SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    std::u16string Open = u"\"";
    std::u16string Close = u"\"";
    std::u16string Refused;
    bool AsciiFoldingOnly = false;

    std::u16string GetOpeningQuote() const override { return Open; }
    std::u16string GetClosingQuote() const override { return Close; }
    bool AcceptsPlainIdentifier(const std::u16string& text) const override { return text != Refused; }
    bool FoldsOnlyAsciiLetters() const override { return AsciiFoldingOnly; }
};

} // namespace velmar::test
