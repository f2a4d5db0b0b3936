#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

namespace db2 {

// Token kinds of the DB2 dialect outside the keyword table, and the keyword kinds that the scanner itself or
// the tests name. The scanner and the parser share this numbering; the keywords take 11 to 575 around the marks.
enum TokenKind : int {
    tokEOF = 0,
    tokInteger = 1,
    tokReal = 2,
    tokEscape = 3,
    tokIdent = 4,
    tokQuotedIdent = 5,
    tokHex = 6,
    tokString = 7,
    tokNString = 8,
    tokDot = 9,
    tokComma = 10,
    kwEnd = 143,
    kwEndExec = 144,
    kwEnding = 145,
    kwFrom = 167,
    kwSelect = 340,
    tokSemicolon = 509,
    tokLParen = 518,
    tokRParen = 519,
    tokStar = 524,
    tokEq = 525,
    tokDotStar = 526,
    tokPlus = 531,
    tokMinus = 532,
    tokConcat = 533,
    tokSlash = 534,
    tokPercent = 535,
    kwTilde = 536,
    tokParam = 537,
    tokColon = 538,
    tokNe = 576,
    tokBangEq = 577,
    tokLe = 578,
    tokNotGt = 579,
    tokLt = 580,
    tokGe = 581,
    tokNotLt = 582,
    tokGt = 583,
    tokUnknown = 584,
};

} // namespace db2

// DB2 SQL: names in double quotes, N'...' national strings, 0x hexadecimal numbers, {d '...'} escapes,
// END-EXEC as one token, and /* */ and -- comments that do not nest.
class DB2Scanner : public TacScannerKit {
public:
    DB2Scanner();
    static const TacTokenVocabulary& Vocabulary();
    // The keyword table in lookup order, for the checks of its numbering.
    static std::span<const TacKeyword> KeywordEntries();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;
};

} // namespace velmar
