#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

// Token kinds of the SQL-92 dialect that its scanner produces outside the keyword table.
enum SQL92TokenKind : int {
    sql92EOF = 0,
    sql92Integer = 1,
    sql92Real = 2,
    sql92Escape = 3,
    sql92Ident = 4,
    sql92QuotedIdent = 5,
    sql92Hex = 6,
    sql92String = 7,
    sql92Dot = 8,
    sql92Comma = 9,
    sql92EndExec = 87,
    sql92Semicolon = 237,
    sql92LParen = 238,
    sql92RParen = 239,
    sql92Star = 240,
    sql92Eq = 241,
    sql92DotStar = 242,
    sql92Plus = 243,
    sql92Minus = 244,
    sql92Concat = 245,
    sql92Slash = 246,
    sql92Percent = 247,
    sql92Tilde = 248,
    sql92Param = 249,
    sql92Colon = 250,
    sql92Ne = 251,
    sql92BangEq = 252,
    sql92Le = 253,
    sql92NotGt = 254,
    sql92Lt = 255,
    sql92Ge = 256,
    sql92NotLt = 257,
    sql92Gt = 258,
    sql92Unknown = 259,
};

class SQL92Scanner : public TacScannerKit {
public:
    SQL92Scanner();
    // The token names its grammar file uses, with their kinds.
    static const TacTokenVocabulary& Vocabulary();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;
};

} // namespace velmar
