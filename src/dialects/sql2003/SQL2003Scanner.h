#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

// Token kinds of the SQL:2003 dialect that its scanner produces outside the keyword table.
enum SQL2003TokenKind : int {
    sql2003EOF = 0,
    sql2003Integer = 1,
    sql2003Real = 2,
    sql2003Ident = 3,
    sql2003QuotedIdent = 4,
    sql2003String = 5,
    sql2003NationalString = 6,
    sql2003UnicodeString = 7,
    sql2003HexString = 8,
    sql2003Dot = 9,
    sql2003Comma = 10,
    sql2003EndExec = 99,
    sql2003Semicolon = 299,
    sql2003LParen = 300,
    sql2003RParen = 301,
    sql2003Star = 307,
    sql2003Eq = 308,
    sql2003DotStar = 309,
    sql2003Plus = 310,
    sql2003Minus = 311,
    sql2003Concat = 312,
    sql2003Slash = 313,
    sql2003Percent = 314,
    sql2003Tilde = 315,
    sql2003Param = 316,
    sql2003Colon = 317,
    sql2003Ne = 326,
    sql2003BangEq = 327,
    sql2003Le = 328,
    sql2003Lt = 329,
    sql2003Ge = 330,
    sql2003Gt = 331,
    sql2003Unknown = 332,
};

// The ANSI SQL:2003 scanner: every keyword is reserved, and strings may carry the national (N), Unicode
// (U&) or hexadecimal (X) prefix.
class SQL2003Scanner : public TacScannerKit {
public:
    SQL2003Scanner();
    // The token names its grammar file uses, with their kinds.
    static const TacTokenVocabulary& Vocabulary();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;

private:
    void ReadUnicodeString(TacTokenDraft& token);
    // Whether the current character is a large object length's multiplier (the K of 10K), which no further name
    // character follows.
    bool AtMultiplier();
};

} // namespace velmar
