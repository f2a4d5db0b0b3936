#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

namespace oracle {

// Token kinds of the Oracle dialect outside the keyword table, and the keyword kinds the tests and builders name.
// The scanner and the parser share this numbering; the keywords take the kinds between the punctuation's.
enum TokenKind : int {
    tokEOF = 0,
    tokInteger = 1,
    tokReal = 2,
    tokEscape = 3,
    tokIdent = 4,
    tokQuotedIdent = 5,
    tokHex = 6,
    tokString = 7,
    tokNationalString = 8,
    tokParam = 9,
    tokColonParam = 10,
    tokAmpName = 11,
    kwConnect = 38,
    kwSelect = 102,
    tokSemicolon = 129,
    tokSlash = 130,
    tokComma = 131,
    tokLParen = 132,
    tokRParen = 133,
    tokEq = 147,
    tokLBracket = 148,
    tokRBracket = 149,
    tokPlus = 169,
    tokMinus = 170,
    tokConcat = 171,
    tokStar = 172,
    kwTimezoneHour = 177,
    tokDotStar = 218,
    tokDot = 236,
    kwRownum = 237,
    tokAt = 238,
    tokNe = 274,
    tokBangEq = 275,
    tokLe = 276,
    tokNotGt = 277,
    tokLt = 278,
    tokGe = 279,
    tokNotLt = 280,
    tokGt = 281,
    tokUnknown = 282,
};

} // namespace oracle

// Oracle's SQL: names in double quotes, strings in single quotes or in q'[...]' with a delimiter of the writer's
// choice, N'...' strings, {d '...'} escapes, nested block comments, numbers with a float or double suffix, and
// names after '?', ':' and '&'.
class OracleScanner : public TacScannerKit {
public:
    OracleScanner();
    static const TacTokenVocabulary& Vocabulary();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;

private:
    // After '"': a name up to the closing quote, a doubled one standing for one.
    void ReadQuotedName(TacTokenDraft& token);
    // After a number: an f or d directly after it makes it a float or double literal.
    void ReadNumberSuffix(TacTokenDraft& token);
    // After q': the delimiter, the text and the delimiter again before the closing quote.
    void ReadDelimitedQuoted(int kind, TacTokenDraft& token);
    // After the q of q'...' (or the n of Nq'...'): a string of the kind if the quote follows, else the rest of the name.
    void ReadQuotedOrName(int kind, TacTokenDraft& token);
    // After '?', ':' or '&': the name that follows it, plain or in double quotes, if any.
    void ReadPrefixedName(int kind, TacTokenDraft& token);
};

} // namespace velmar
