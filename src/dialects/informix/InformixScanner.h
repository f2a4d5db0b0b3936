#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

// Token kinds of the Informix dialect outside the keyword table, and the few keyword kinds the builders and tests
// name. The scanner and the parser share this numbering.
enum InformixTokenKind : int {
    ifxEOF = 0,
    ifxInteger = 1,
    ifxReal = 2,
    ifxEscape = 3,
    ifxIdent = 4,
    ifxQuotedIdent = 5,
    ifxHex = 6,
    ifxString = 7,
    ifxAtName = 8,
    ifxSemicolon = 20,
    ifxComma = 26,
    ifxLParen = 33,
    ifxRParen = 34,
    ifxSelect = 37,
    ifxStar = 45,
    ifxEq = 46,
    ifxDotStar = 47,
    ifxPlus = 69,
    ifxMinus = 70,
    ifxSlash = 71,
    ifxConcat = 72,
    ifxDoubleColon = 73,
    ifxDot = 74,
    ifxLBracket = 76,
    ifxRBracket = 77,
    ifxParam = 78,
    ifxColon = 79,
    ifxHash = 129,
    ifxNe = 141,
    ifxBangEq = 142,
    ifxLe = 143,
    ifxNotGt = 144,
    ifxLt = 145,
    ifxGe = 146,
    ifxNotLt = 147,
    ifxGt = 148,
    ifxUnknown = 149,
};

// Informix SQL: names in double quotes, '@' names, {d '...'} escapes, '::' casts, '[' ']' substrings, '#' in
// a typed name list, and /* */ and -- comments that do not nest.
class INFORMIXScanner : public TacScannerKit {
public:
    INFORMIXScanner();
    static const TacTokenVocabulary& Vocabulary();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;
};

} // namespace velmar
