#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

// Token kinds of the Access (Jet) dialect outside the keyword table, and the keyword kinds the builders and tests
// name. The scanner and the parser share this numbering; the keyword table gives the kinds of the other words.
enum AccessTokenKind : int {
    accEOF = 0,
    accInteger = 1,
    accReal = 2,
    accIdent = 3,
    accBracketIdent = 4,
    accHex = 5,
    accString = 6,
    accDate = 7,
    accGuid = 8,
    accParam = 9,
    accColonParam = 10,
    accAtName = 11,
    accCurrentDate = 82,
    accEnd = 110,
    accEndExec = 111,
    accInto = 164,
    accLeft = 172,
    accPercent = 216,
    accSelect = 241,
    accTop = 270,
    accSemicolon = 306,
    accOrder = 307,
    accComma = 308,
    accLParen = 309,
    accRParen = 310,
    accDistinctRow = 311,
    accStar = 312,
    accDotStar = 313,
    accOn = 314,
    accOr = 315,
    accEq = 316,
    accNe = 317,
    accLt = 318,
    accLe = 319,
    accGt = 320,
    accGe = 321,
    accPlus = 322,
    accMinus = 323,
    accAmp = 324,
    accSlash = 325,
    accBackslash = 326,
    accCaret = 327,
    accMod = 328,
    accChrDollar = 339,
    accLeftDollar = 378,
    accUCaseDollar = 423,
    accDot = 427,
    accBang = 428,
    accLBrace = 429,
    accRBrace = 430,
    accUnknown = 431,
};

// Jet SQL: names in brackets, dates between '#' signs, GUIDs in braces, '?', ':' and '@' parameters, the built-in
// function names that end in '$', and /* */ and -- comments that do not nest.
class ACCESSScanner : public TacScannerKit {
public:
    ACCESSScanner();
    static const TacTokenVocabulary& Vocabulary();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;

private:
    void ReadAccessNumber(char16_t first, TacTokenDraft& token);
    void ReadWord(TacTokenDraft& token);
    void TakeDollar(TacTokenDraft& token);
    void ReadDate(TacTokenDraft& token);
    void ReadGuid(TacTokenDraft& token);
    void ReadParameter(int kind, TacTokenDraft& token);
};

} // namespace velmar
