#pragma once

#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

namespace velmar {

// Token kinds of the MySQL dialect that its scanners produce outside the keyword table. Both scanners and
// the parser share this numbering.
enum MySQLTokenKind : int {
    mysqlEOF = 0,
    mysqlInteger = 1,
    mysqlReal = 2,
    mysqlEscape = 3,
    mysqlIdent = 4,
    mysqlBackquoteIdent = 5,
    mysqlQuotedIdent = 6,
    mysqlHex = 7,
    mysqlString = 8,
    mysqlParam = 9,
    mysqlColonParam = 10,
    mysqlAtName = 11,
    mysqlSelect = 187,
    mysqlDate = 244,
    mysqlTime = 248,
    mysqlTimeStamp = 249,
    mysqlSemicolon = 250,
    mysqlComma = 251,
    mysqlLParen = 252,
    mysqlRParen = 253,
    mysqlStar = 263,
    mysqlDotStar = 264,
    mysqlConcat = 266,
    mysqlDoubleAmp = 267,
    mysqlEq = 268,
    mysqlPlus = 272,
    mysqlMinus = 273,
    mysqlSlash = 274,
    mysqlPercent = 275,
    mysqlBar = 276,
    mysqlAmp = 277,
    mysqlShiftLeft = 278,
    mysqlShiftRight = 279,
    mysqlCaret = 280,
    mysqlTilde = 281,
    mysqlDot = 310,
    mysqlNe = 352,
    mysqlBangEq = 353,
    mysqlLe = 354,
    mysqlNotGt = 355,
    mysqlLt = 356,
    mysqlGe = 357,
    mysqlNotLt = 358,
    mysqlGt = 359,
    mysqlNullSafeEq = 360,
    mysqlIntroducer = 361,
    mysqlUnknown = 362,
};

// MySQL text in the server's default quoting: double quotes delimit strings, backquotes names. Strings
// take backslash escapes; '#' starts a comment, and '--' does when a blank or control character follows.
class MySQLScanner : public TacScannerKit {
public:
    MySQLScanner();
    static const TacTokenVocabulary& Vocabulary();
    // Whether the word is an underscore and a character set the server knows (_utf8): bare before a string, it
    // is the string's character set, never a name.
    static bool IsCharsetIntroducer(std::u16string_view word);

    // The server's version as the provider numbers it (10.11.2 is 101102), which decides the executable comments
    // /*!NNNNN ... */ that are read; 0 reads them all.
    int ServerVersion = 0;

protected:
    explicit MySQLScanner(bool ansiQuotes);
    void InitStartStates(TacStartStates& states) override;
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override;
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override;
    CommentResult SkipComment(TacTokenDraft& unterminated) override;
    void ReviewTokens(std::vector<TacToken>& tokens) override;

private:
    // After an 'x' or a 'b': a hex or bit literal when a quote follows, else a word.
    void ReadHexOrBit(char16_t first, TacTokenDraft& token);
    // After a digit: a number, or a name where the server reads one (3_000_000, 1a, 0x1g).
    void ReadNumberOrName(char16_t first, TacTokenDraft& token);
    // After the opening quote: the string and every string of the same quote that follows it, or the string
    // alone where the server reads it alone.
    void ReadString(char16_t quote, TacTokenDraft& token);
    // Whether a string starting here is read alone: right after DATE, TIME or TIMESTAMP, and right after the
    // string of such a literal.
    bool StringStandsAlone() const;
    // After an '_': a character-set introducer when the rest names a character set and a string follows,
    // else a word.
    void ReadUnderscoreWord(TacTokenDraft& token);
    // After '?', ':' or '@': the name that follows it, if any.
    void ReadPrefixedName(int kind, TacTokenDraft& token);
    // At "/*": enters an executable comment the server reads, its text read as SQL up to the closing "*/".
    bool EnterExecutableComment();

    const bool ansiQuotes_;
    bool inExecutableComment_ = false;
    // The reading in place within an executable comment is off, so that its closing "*/" reaches SkipComment.
    bool readInPlaceOutside_ = true;
};

// MySQL text in ANSI quoting: double quotes delimit names, never strings.
class MySQLANSIScanner final : public MySQLScanner {
public:
    MySQLANSIScanner() : MySQLScanner(true) {}
};

} // namespace velmar
