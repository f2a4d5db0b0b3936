#pragma once

#include "dialects/firebird/FirebirdFamilyScanner.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

// Token kinds of the Firebird dialect that its scanner produces outside the keyword table.
enum FirebirdTokenKind : int {
    fbEOF = 0,
    fbInteger = 1,
    fbReal = 2,
    fbEscape = 3,
    fbIdent = 4,
    fbQuotedIdent = 5,
    fbHex = 6,
    fbString = 7,
    fbHexString = 8,
    fbParam = 9,
    fbColonParam = 10,
    fbAtName = 11,
    fbSemicolon = 303,
    fbComma = 304,
    fbLParen = 305,
    fbRParen = 306,
    fbEq = 311,
    fbPlus = 315,
    fbMinus = 316,
    fbConcat = 317,
    fbStar = 318,
    fbSlash = 319,
    fbTilde = 320,
    fbDotStar = 331,
    fbDot = 333,
    fbLt = 334,
    fbGt = 335,
    fbLe = 336,
    fbGe = 337,
    fbNotLt = 338,
    fbNotGt = 339,
    fbNe = 340,
    fbBangEq = 341,
    fbUnknown = 342,
};

// Firebird's SQL: hex strings and q'...' strings, parameters named after '?', ':' and '@'.
class FBScanner : public FirebirdFamilyScanner {
public:
    FBScanner();
    static const TacTokenVocabulary& Vocabulary();
};

} // namespace velmar
