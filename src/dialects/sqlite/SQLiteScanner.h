/*
 * Defines the token kinds that SQLite text yields outside the keyword table, and the scanner that
 * produces them by overriding the start-state, token-reading and token-review hooks of
 * TacScannerKit. Tree builders switch on these kinds, while keyword kinds are looked up by word in
 * the static vocabulary.
 */
#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

// Token kinds of the SQLite dialect that its scanner produces outside the keyword table.
enum SQLiteTokenKind : int {
    sqliteEOF = 0,
    // MakeDataType switches on this kind and on the comma and parenthesis kinds to tell the
    // arguments of a type from its words, which it looks up in the type word table.
    sqliteInteger = 1,
    sqliteReal = 2,
    sqliteEscape = 3,
    sqliteIdent = 4,
    sqliteBracketIdent = 5,
    sqliteQuotedIdent = 6,
    sqliteHex = 7,
    sqliteString = 8,
    sqliteVariable = 9,
    sqliteGt = 10,
    sqliteLt = 11,
    sqliteLe = 12,
    sqliteGe = 13,
    sqliteSemicolon = 22,
    sqliteComma = 25,
    sqliteStar = 40,
    sqliteDotStar = 41,
    sqliteLParen = 44,
    sqliteRParen = 45,
    sqliteAmp = 65,
    sqliteBar = 66,
    sqliteShiftLeft = 67,
    sqliteShiftRight = 68,
    sqlitePlus = 69,
    sqliteMinus = 70,
    sqliteConcat = 71,
    sqliteSlash = 72,
    sqlitePercent = 73,
    sqliteBang = 74,
    sqliteTilde = 75,
    sqliteParam = 77,
    sqliteBackquoteIdent = 78,
    sqliteDot = 139,
    sqliteEq = 144,
    sqliteEqEq = 145,
    sqliteNe = 146,
    sqliteBangEq = 147,
    sqliteUnknown = 149,
};

class SQLiteScanner : public TacScannerKit {
public:
    SQLiteScanner();
    static const TacTokenVocabulary& Vocabulary();

protected:
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;
    void ReviewTokens(std::vector<TacToken>& tokens) override;

private:
    void ReadVariable(TacTokenDraft& token);
};

} // namespace velmar
