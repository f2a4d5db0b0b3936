#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

// Token kinds of the Sybase dialect outside the keyword table, and the few keyword kinds the builders and tests
// name. The scanner and the parser share this numbering.
enum SybaseTokenKind : int {
    syEOF = 0,
    syInteger = 1,
    syReal = 2,
    syEscape = 3,
    syIdent = 4,
    syBracketIdent = 5,
    syQuotedIdent = 6,
    syHex = 7,
    syString = 8,
    sySemicolon = 18,
    syComma = 20,
    syLParen = 22,
    syRParen = 23,
    sySelect = 34,
    syEq = 69,
    syPlus = 79,
    syMinus = 80,
    syAmp = 81,
    syCaret = 82,
    syBar = 83,
    syConcat = 84,
    syStar = 85,
    sySlash = 86,
    syPercent = 87,
    syTilde = 88,
    syAtAt = 89,
    syParam = 90,
    syColon = 91,
    syAt = 92,
    syDotStar = 129,
    syDot = 160,
    syNe = 203,
    syBangEq = 204,
    syLe = 205,
    syNotGt = 206,
    syLt = 207,
    syGe = 208,
    syNotLt = 209,
    syGt = 210,
    syUnknown = 211,
};

// Sybase SQL (ASA and ASE): names in square brackets or double quotes, {d '...'} escapes, nested block comments,
// '@@', '@', '?' and ':' as tokens of their own before the name or number that follows them, and '||'.
class SybaseScanner : public TacScannerKit {
public:
    SybaseScanner();
    static const TacTokenVocabulary& Vocabulary();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;
    void ReviewTokens(std::vector<TacToken>& tokens) override;
};

} // namespace velmar
