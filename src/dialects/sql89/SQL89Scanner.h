#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

#include <string>

namespace velmar {

// Token kinds of the SQL-89 dialect that its scanner produces outside the keyword table.
enum SQL89TokenKind : int {
    sql89EOF = 0,
    sql89Integer = 1,
    sql89Real = 2,
    sql89Escape = 3,
    sql89Ident = 4,
    sql89QuotedIdent = 5,
    sql89Hex = 6,
    sql89String = 7,
    sql89Semicolon = 16,
    sql89Comma = 19,
    sql89LParen = 26,
    sql89RParen = 27,
    sql89Star = 33,
    sql89Eq = 34,
    sql89DotStar = 35,
    sql89Plus = 49,
    sql89Minus = 50,
    sql89Concat = 51,
    sql89Slash = 52,
    sql89Percent = 53,
    sql89Tilde = 54,
    sql89Param = 55,
    sql89Colon = 56,
    sql89Dot = 75,
    // The first and the last of the non-reserved words, which run in alphabetical order.
    sql89Ada = 76,
    sql89Unnamed = 125,
    sql89Ne = 130,
    sql89BangEq = 131,
    sql89Le = 132,
    sql89NotGt = 133,
    sql89Lt = 134,
    sql89Ge = 135,
    sql89NotLt = 136,
    sql89Gt = 137,
    sql89Unknown = 138,
};

class SQL89Scanner : public TacScannerKit {
public:
    SQL89Scanner();
    // The token names its grammar file uses, with their kinds.
    static const TacTokenVocabulary& Vocabulary();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;

private:
    // An identifier that may go on into one of the words with hyphens (class-origin, row-count, ...).
    void ReadHyphenatedWord(TacTokenDraft& token);
    // From the first hyphen, with the lower-cased text read up to it and the hyphen.
    void ReadAfterHyphen(std::u16string& read, TacTokenDraft& token);
};

} // namespace velmar
