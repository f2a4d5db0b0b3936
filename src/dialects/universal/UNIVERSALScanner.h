#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

namespace universal {

// Token kinds of the universal dialect, shared by its scanner and its grammar.
enum TokenKind : int {
    tokEOF = 0,
    tokInteger = 1,
    tokReal = 2,
    tokEscape = 3,
    tokIdent = 4,
    tokBracketIdent = 5,
    tokQuotedIdent = 6,
    tokBackquoteIdent = 7,
    tokHex = 8,
    tokString = 9,
    tokDot = 10,
    tokComma = 11,
    kwAvg = 12,
    kwMin,
    kwMax,
    kwSum,
    kwCount,
    kwLike,
    kwBetween,
    kwIn,
    tokSemicolon = 20,
    kwOrder = 21,
    kwBy,
    kwAsc,
    kwDesc,
    kwUnion,
    kwExcept,
    kwIntersect,
    kwAll,
    tokLParen = 29,
    tokRParen = 30,
    kwWhere = 31,
    kwHaving,
    kwSelect,
    kwDistinct,
    kwGroup,
    tokStar = 36,
    tokEq = 37,
    tokDotStar = 38,
    kwAs = 39,
    kwFrom,
    kwCross,
    kwJoin,
    kwInner,
    kwLeft,
    kwRight,
    kwFull,
    kwOuter,
    kwOn,
    kwOr,
    kwAnd,
    kwNot,
    kwTrue,
    kwFalse,
    kwIs,
    kwNull,
    kwEscape,
    kwExists,
    kwSome,
    kwAny,
    tokPlus = 60,
    tokMinus = 61,
    tokConcat = 62,
    tokSlash = 63,
    tokPercent = 64,
    tokTilde = 65,
    tokParam = 66,
    tokColon = 67,
    tokAt = 68,
    kwYear = 69,
    kwMonth,
    kwDay,
    kwHour,
    kwMinute,
    kwCase,
    kwWhen,
    kwThen,
    kwElse,
    kwEnd,
    kwInt,
    kwInteger,
    kwSmallint,
    kwReal,
    kwDouble,
    kwPrecision,
    kwDate,
    kwNational,
    kwChar,
    kwCharacter,
    kwVarying,
    kwVarchar,
    kwNchar,
    kwBit,
    kwFloat,
    kwDecimal,
    kwDec,
    kwNumeric,
    kwTime,
    kwTimestamp,
    kwWith,
    kwZone,
    kwInterval,
    kwTo,
    kwSecond,
    kwCast,
    kwSubstring,
    kwFor,
    kwPosition,
    kwCharLength,
    kwCharacterLength,
    kwOctetLength,
    kwBitLength,
    kwExtract,
    kwUpper,
    kwLower,
    kwConvert,
    kwTranslate,
    kwTrim,
    kwCurrentTime,
    kwCurrentTimestamp,
    kwMicrosecond,
    kwNullif,
    kwCoalesce,
    kwCurrentUser,
    kwSessionUser,
    kwSystemUser,
    tokNe = 126,
    tokBangEq = 127,
    tokLe = 128,
    tokNotGt = 129,
    tokLt = 130,
    tokGe = 131,
    tokNotLt = 132,
    tokGt = 133,
    tokUnknown = 134,
};

} // namespace universal

// The scanner of the universal dialect: the SQL the universal provider reads for every server, with names in
// square brackets, double quotes or back quotes and parameters written ?, :name or @name.
class UNIVERSALScanner : public TacScannerKit {
public:
    UNIVERSALScanner();
    // The token names its grammar file uses, with their kinds.
    static const TacTokenVocabulary& Vocabulary();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;

private:
    void ReadQuotedName(char16_t closing, int kind, TacTokenDraft& token);
};

} // namespace velmar
