#pragma once

#include "dialects/firebird/FirebirdFamilyScanner.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

// Token kinds of the InterBase dialect that its scanner produces outside the keyword table.
enum InterBaseTokenKind : int {
    ibEOF = 0,
    ibInteger = 1,
    ibReal = 2,
    ibEscape = 3,
    ibIdent = 4,
    ibQuotedIdent = 5,
    ibHex = 6,
    ibString = 7,
    ibSemicolon = 288,
    ibComma = 289,
    ibLParen = 290,
    ibRParen = 291,
    ibEq = 294,
    ibPlus = 297,
    ibMinus = 298,
    ibConcat = 299,
    ibStar = 300,
    ibSlash = 301,
    ibTilde = 302,
    ibParam = 303,
    ibColon = 304,
    ibDotStar = 305,
    ibDot = 306,
    ibLt = 307,
    ibGt = 308,
    ibLe = 309,
    ibGe = 310,
    ibNotLt = 311,
    ibNotGt = 312,
    ibNe = 313,
    ibBangEq = 314,
    ibUnknown = 315,
};

// InterBase's SQL, which the program also reads for Firebird servers: Firebird's scanner without hex strings,
// q'...' strings and named parameters. x'...' and q'...' are each one token it does not know, as a Firebird
// server reads either as one literal.
class IBScanner : public FirebirdFamilyScanner {
public:
    IBScanner();
    static const TacTokenVocabulary& Vocabulary();
};

} // namespace velmar
