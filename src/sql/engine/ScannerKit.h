#pragma once

#include "rtl/NameUnits.h"
#include "sql/engine/BaseScanner.h"
#include "sql/engine/PunctuationTable.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace velmar {

struct TacKeyword {
    std::u16string_view Word; // lower case
    int Kind;
};

// A dialect's keyword table. Searched as the ordered table would be: the first entry of a word decides.
class TacKeywordTable {
public:
    explicit TacKeywordTable(std::span<const TacKeyword> entries);
    // The kind of a lower-cased word, or -1.
    int Find(std::u16string_view lowerWord) const;
    // The kind of a word whose ASCII letters may be in either case (KeywordLowerChar), or -1; the scanners
    // look up every name they read, so the word is not copied to be lower-cased first.
    int FindAnyCase(std::u16string_view word) const;
    // The hash of a word is made a lower-cased character at a time, so that a reader can make it as it reads
    // the word, and look the word up with it.
    static constexpr std::uint32_t kHashStart = 2166136261u;
    static std::uint32_t HashStep(std::uint32_t hash, char16_t lower) { return (hash ^ lower) * 16777619u; }
    // FindAnyCase of a word whose hash is given.
    int FindAnyCaseHashed(std::u16string_view word, std::uint32_t hash) const;
    std::span<const TacKeyword> Entries() const { return entries_; }

private:
    // Open addressing on the hash of the lower-cased word; a slot holds 1 + the index of the word's first
    // entry, 0 where it is free.
    static std::uint32_t Hash(std::u16string_view word);
    template <typename Lower>
    int Lookup(std::u16string_view word, std::uint32_t hash, Lower lower) const;

    std::span<const TacKeyword> entries_;
    std::vector<std::uint32_t> slots_;
    std::size_t longest_ = 0;
};

// The kinds of the literal classes and dot tokens that the shared readers produce.
struct TacLiteralKinds {
    int Integer = 1;
    int Real = 2;
    int Escape = 0;
    int Hex = 0;
    int String = 0;
    int Dot = 0;
    int DotStar = 0;
    int Identifier = 0;
    int Unknown = 0;
};

// The pieces every dialect scanner is made of: the token reader's frame (blanks, comments, start state),
// identifiers of the dialect's characters with keyword lookup, numbers, quoted forms (doubled closing
// quotes, backslash escapes, dollar quotes, strings continued on the next line), escape literals and the
// comment skippers that hand out the line breaks they held, and the marks of the dialect's punctuation table that
// are whole tokens or read as the longest mark. A dialect scanner may read a token its own way and hand the rest to
// the kit's reader.
class TacScannerKit : public TacBaseScanner {
protected:
    TacScannerKit(const TacKeywordTable& keywords, const TacLiteralKinds& kinds,
                  const TacPunctuationTable& punctuation = TacPunctuationTable::None());
    // The start state of the punctuation marks the kit reads, which never reaches ReadStartState.
    static constexpr std::uint16_t kPunctuationState = 0xFFFF;

    TacTokenDraft ReadToken() override;
    // Past the blanks: names of ASCII characters (their keywords looked up), the characters the start table makes
    // whole tokens and the tokens that StartInPlace says its start states read as written. A token that may start
    // a comment is left to ReadToken.
    void ReadTokensInPlace(std::vector<TacToken>& tokens) override;
    // What ReadTokensInPlace makes of a token whose first character has a start state of its own, as the text
    // from that character on shows.
    struct InPlaceStart {
        enum class Form : std::uint8_t {
            // Left to ReadToken.
            None,
            // A name, read as the identifier state reads one.
            Name,
            // An integer, read as ReadNumber reads it, where neither a '.' nor a name character (an exponent's
            // 'e' and a hexadecimal 'x' among them) follows its digits.
            Number,
            // The first Length characters, a token of the kind.
            Chars,
            // A token of the kind read as ReadQuoted reads one up to the closing character, where the text holds
            // that character with no line break before it. Where a string continued after white space would join
            // it (JoinsContinued), it is left to ReadToken if the closing character follows the white space.
            Quoted,
        };
        Form Read = Form::None;
        int Kind = 0;
        char16_t Closing = 0;
        bool JoinsContinued = false;
        std::uint8_t Length = 1;
    };
    virtual InPlaceStart StartInPlace(std::uint16_t /*state*/, std::u16string_view /*text*/) const { return {}; }
    // For StartInPlace: the code unit after the token's first character, kEnd past the text.
    static std::int32_t SecondUnit(std::u16string_view text) { return text.size() > 1 ? text[1] : kEnd; }
    void LookupKeyword(TacTokenDraft& token) override;
    // Reads the rest of a token whose first character (already in the text) had the given start state.
    virtual void ReadStartState(std::uint16_t state, TacTokenDraft& token) = 0;
    // Marks 1 to 32 ignorable with start state 0, makes the identifier state the default, whose token
    // ReadIdentifier reads, and gives the punctuation marks the kit reads their state.
    void InitCommonStates(TacStartStates& states, std::uint16_t identifierState) const;

    void Take(TacTokenDraft& token);
    // Takes the code units from the current character up to the end index, as written, in one go.
    void TakeTo(std::int32_t end, TacTokenDraft& token, bool withinLine = false);
    bool TakeIf(char16_t c, TacTokenDraft& token);
    // Takes characters while they are accepted; whether it took any.
    bool TakeWhile(bool (*accepts)(std::int32_t), TacTokenDraft& token);
    static bool IsDigit(std::int32_t c) { return c >= u'0' && c <= u'9'; }
    static bool IsHexDigit(std::int32_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f'); }
    // Letters, digits, '_' and '$', code 0 and every code from 126 on, unless the dialect changes the ASCII
    // ones. The current character is lower-cased, so only lower-case letters need be set.
    bool IsIdentifierChar(std::int32_t c) const {
        if (c >= 128) return !StandardNameUnits || IsStandardNameUnit(static_cast<char16_t>(c));
        return c >= 0 && identifierChars_[static_cast<std::size_t>(c)];
    }
    void SetIdentifierChar(char16_t asciiChar, bool value);
    bool TakeIdentifierChars(TacTokenDraft& token);

    void ReadIdentifier(TacTokenDraft& token);
    void ReadNumber(char16_t first, TacTokenDraft& token);
    // After a number that ReadNumber or ReadDot read: name characters joined to it make one token with it that
    // the dialect does not know (1a, 1.5e3x, 3_000_000), as the databases read it; a number and an alias would
    // change what the text means. A '.', '.*' or a token already unknown (0xg) is left as it is.
    void RefuseNameAfterNumber(TacTokenDraft& token);
    // ReadNumber and ReadDot, each followed by RefuseNameAfterNumber.
    void ReadWholeNumber(char16_t first, TacTokenDraft& token);
    void ReadWholeDot(TacTokenDraft& token);
    // After a '.': a real such as ".5", '.*' or '.'.
    void ReadDot(TacTokenDraft& token);
    // What ReadDot makes of the text from a '.' on, read in place: the '.' alone where no digit or '*' follows it.
    InPlaceStart DotInPlace(std::u16string_view text) const;
    // After the opening quote: up to the closing one; a doubled closing quote stands for one.
    void ReadQuoted(char16_t closing, int kind, TacTokenDraft& token);
    // After an 'e': END-EXEC (each letter in either case) as one token of the kind; "end" or a longer word as an
    // identifier; END- followed by anything but EXEC as an unknown token of what was read, '-' included.
    void ReadEndExec(int endExecKind, TacTokenDraft& token);
    // Whether the text begins with END- (each letter in either case), which ReadEndExec reads as no name.
    static bool StartsEndExec(std::u16string_view text);
    // After the X of X'1F' or the B of B'101': the quoted hexadecimal digits, which come in pairs, or binary
    // digits as one token of the kind; an unknown token where the quotes hold anything else or are never
    // closed. False, with nothing more read, where no quote follows the letter.
    bool ReadQuotedDigits(bool hex, int kind, TacTokenDraft& token);
    // After an X: a hexadecimal string of the kind where a quote follows it (ReadQuotedDigits), else a name.
    void ReadHexString(int kind, TacTokenDraft& token);
    // After the letter that prefixes a string (N'abc', B'101'): the string, with the letter, as one token of the
    // kind, which is the unknown kind where the dialect has no such literal; a letter and a string after it would
    // read as a name and its alias. A name where no quote follows the letter.
    void ReadPrefixedString(int kind, TacTokenDraft& token);
    // For StartInPlace: what a letter that prefixes a string starts, left to ReadToken where the quote follows it.
    static InPlaceStart PrefixInPlace(std::u16string_view text) {
        return {SecondUnit(text) == u'\'' ? InPlaceStart::Form::None : InPlaceStart::Form::Name};
    }
    // After '{': {d '...'}, {t '...'}, {ts '...'}, each with an optional n before the string.
    void ReadEscapeLiteral(TacTokenDraft& token);
    // After the opening quote: up to the closing one; a backslash takes the character after it as it
    // stands, and a doubled closing quote stands for one. The text keeps the backslashes.
    void ReadBackslashQuoted(char16_t closing, int kind, TacTokenDraft& token);
    // After a '$': a dollar-quoted string, $$...$$ or $tag$...$tag$ (a tag begins with a letter or '_' and
    // compares as written). False, with nothing more read, when the '$' opens no such quote.
    bool ReadDollarQuoted(int kind, TacTokenDraft& token);
    // After a string of the kind quoted with the given quote: every further string that only white space
    // holding a line break (any white space unless ContinuedStringsNeedLineBreak) separates from it joins it,
    // and the text becomes the one literal they make ('a' <line break> 'b' reads as 'ab'). With backslashes,
    // each further string is read as ReadBackslashQuoted reads one.
    void JoinContinuedStrings(char16_t quote, int kind, TacTokenDraft& token, bool backslashes = false);

    enum class CommentResult { None, Comment, Unterminated };
    // At the current character, before a token: skips a comment that starts there. The kit knows /* */,
    // -- and, where the dialect says so, #.
    virtual CommentResult SkipComment(TacTokenDraft& unterminated);

    // Where the reader stands, to look ahead and come back.
    struct SavedState {
        std::int32_t Line, LineStart, Pos, BufferPosition, Ch, PendingLineBreaks, CharStart;
        char16_t OriginalCh;
    };
    SavedState Save() const;
    void Restore(const SavedState& state);

    bool NestedBlockComments = false;
    // '#' starts a comment up to the end of the line.
    bool HashLineComments = false;
    // '--' starts a comment only when a blank, a control character or the end of the text follows it.
    bool DashCommentNeedsBlank = false;
    bool ContinuedStringsNeedLineBreak = true;
    // Beyond ASCII, names hold only what a standard SQL name may hold (IsStandardNameUnit); any other such
    // character is a token of its own that the dialect does not know.
    bool StandardNameUnits = false;
    const TacLiteralKinds Kinds;

private:
    bool SkipLineComment(bool afterDashes);
    CommentResult SkipBlockComment(TacTokenDraft& unterminated);
    template <typename Accepts>
    bool TakeAccepted(Accepts accepts, TacTokenDraft& token);
    template <typename Accepts>
    bool TakeRestOfRun(Accepts accepts, TacTokenDraft& token);
    void SkipBlanks();
    bool SkipRestOfBlanks();
    // After the first character of a punctuation mark: the longest mark from there, or an unknown token of that
    // character.
    void ReadPunctuation(TacTokenDraft& token);
    // Where the quoted token of the start whose text goes on from the index ends in the text; 0 where ReadToken
    // reads it.
    std::size_t QuotedEnd(std::u16string_view chars, std::size_t from, const InPlaceStart& start) const;
    void ReadExponent(TacTokenDraft& token);
    bool TakeBlank(TacTokenDraft& token);

    const TacKeywordTable& keywords_;
    const TacPunctuationTable& punctuation_;
    std::array<bool, 128> identifierChars_{};
};

} // namespace velmar
