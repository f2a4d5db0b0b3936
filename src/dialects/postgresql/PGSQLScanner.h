#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

#include <string>
#include <string_view>

namespace velmar {

// Token kinds of the PostgreSQL dialect outside its keyword words, shared by its scanner and its grammar.
namespace pgsql {
enum TokenKind : int {
    tokEOF = 0,
    tokIdent = 1,
    tokQuotedIdent = 2,
    tokInteger = 3,
    tokReal = 4,
    tokHexString = 5,
    tokBitString = 6,
    tokEscapeString = 7,
    tokUnicodeString = 8,
    tokString = 9,
    tokOperator = 10,
    tokEq = 11,
    tokGt = 12,
    tokLt = 13,
    tokSemicolon = 25,
    tokComma = 30,
    tokLParen = 40,
    tokRParen = 41,
    tokStar = 51,
    tokDotStar = 52,
    tokPlus = 75,
    tokMinus = 76,
    tokSlash = 77,
    tokPercent = 78,
    tokCaret = 79,
    tokLBracket = 82,
    tokColon = 83,
    tokRBracket = 84,
    tokDoubleColon = 85,
    tokDot = 86,
    tokDollar = 87,
    tokParam = 89,
    kwSelect = 48,
    tokUnknown = 214,
};
} // namespace pgsql

// PostgreSQL's SQL as the server reads it: names and keywords, quoted names, operator runs split where the
// server splits them, standard, escape, Unicode, bit and hex strings, dollar quoting, nested block comments.
// A positional parameter such as $1 is the '$' token followed by its number.
class PGSQLScanner : public TacScannerKit {
public:
    PGSQLScanner();
    static const TacTokenVocabulary& Vocabulary();

    // The server's standard_conforming_strings: when on (every server's default since 9.1) a backslash in a
    // standard string is an ordinary character; when off it escapes the character after it, as in E''.
    bool StandardConformingStrings = true;

    // The value a string token stands for: quotes, prefix and delimiters removed, doubled quotes and escapes
    // read. Other tokens stand for their text.
    std::u16string LiteralValue(const TacToken& token) const;

protected:
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;

private:
    void ReadOperatorRun(TacTokenDraft& token);
    void ReadNumberOrHexString(char16_t first, TacTokenDraft& token);
    void ReadStandardString(TacTokenDraft& token);
    void ReadPrefixedString(char16_t prefix, TacTokenDraft& token);
    void ReadDigitString(bool (*accepts)(std::int32_t), int kind, TacTokenDraft& token);
    void ReadDollar(TacTokenDraft& token);
    void ReadBackquotes(TacTokenDraft& token);
};

} // namespace velmar
