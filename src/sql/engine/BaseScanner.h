#pragma once

#include "sql/engine/Token.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmar {

// The character source of one Tokenize call.
class TacBuffer {
public:
    void SetText(std::u16string_view text);
    std::int32_t Read() { return position_ >= Length() ? -1 : chars_[static_cast<std::size_t>(position_++)]; }
    std::int32_t Peek() const { return position_ >= Length() ? -1 : chars_[static_cast<std::size_t>(position_)]; }
    void SetPosition(std::int32_t value) { position_ = std::min(value, Length()); }
    std::int32_t Position() const { return position_; }
    std::int32_t Length() const { return static_cast<std::int32_t>(chars_.size()); }
    std::u16string GetString(std::int32_t from, std::int32_t to) const;
    // The whole text, for readers that search it in bulk.
    std::u16string_view Chars() const { return chars_; }

private:
    // Tokenize's text, which outlives the buffer.
    std::u16string_view chars_;
    std::int32_t position_ = 0;
};

// A set of UTF-16 code units: a flag per ASCII character and a list of the others, so that a scanner is
// cheap to construct.
class TacCharSet {
public:
    bool GetFlag(char16_t c) const {
        if (c < 128) return ascii_[c] != 0;
        return !others_.empty() && std::find(others_.begin(), others_.end(), c) != others_.end();
    }
    void SetFlag(char16_t c, bool value);

private:
    std::array<std::uint8_t, 128> ascii_{};
    std::vector<char16_t> others_;
};

// Maps the first character of a token to the automaton state that reads it.
class TacStartTable {
public:
    std::uint16_t DefaultState = 0;

    // Room for every ASCII key, which is what the dialects set, so that filling the table allocates once.
    TacStartTable();
    int IndexOf(char16_t c) const;
    std::uint16_t GetState(char16_t c) const;
    int SetState(char16_t c, std::uint16_t state);
    int Append(char16_t c, std::uint16_t state);
    int Count() const { return static_cast<int>(keys_.size()); }
    // An ASCII character that is a whole token of the kind by itself, read with the state by a scanner that
    // does not take the token in place. A later SetState of the character undoes it.
    void SetWholeToken(char16_t asciiChar, std::uint16_t state, int kind);
    // The kind SetWholeToken gave the character, else -1.
    int WholeTokenKind(char16_t c) const { return c < 128 ? wholeKinds_[c] : -1; }
    // Whether an ASCII character has no entry, so that it starts a token of the default state.
    bool HasDefaultState(char16_t c) const { return c < 128 && asciiIndex_[c] < 0; }

private:
    std::vector<char16_t> keys_;
    std::vector<std::uint16_t> states_;
    // The entry index of each ASCII key, -1 for none: the same answer as the search in insertion order.
    std::array<std::int16_t, 128> asciiIndex_ = MakeEmptyIndex();
    std::array<std::int16_t, 128> wholeKinds_ = MakeEmptyIndex();
    static constexpr std::array<std::int16_t, 128> MakeEmptyIndex() {
        std::array<std::int16_t, 128> index{};
        index.fill(-1);
        return index;
    }
};

// What a scanner looks at before a token: the start state of its first character and the characters skipped
// before it. ' ' is skipped from the start.
struct TacStartStates {
    TacStartStates() { IgnoreSet.SetFlag(u' ', true); }
    TacStartTable StartTable;
    TacCharSet IgnoreSet;
};

// Base of the dialect scanners: turns a whole text into tokens before parsing starts. A dialect supplies
// the keyword lookup, the reader of one token and the start states; its constructor calls
// InitSharedStartStates.
class TacBaseScanner {
public:
    static constexpr std::int32_t kEnd = -1;
    static constexpr char16_t kLineBreak = 13;

    TacBaseScanner();
    virtual ~TacBaseScanner();
    TacBaseScanner(const TacBaseScanner&) = delete;
    TacBaseScanner& operator=(const TacBaseScanner&) = delete;

    void Tokenize(std::u16string_view text);
    int GetTokenCount() const { return static_cast<int>(tokens_.size()); }
    // An index outside the list yields the end token, also before the first Tokenize.
    const TacToken& GetToken(int index) const {
        if (index < 0 || index >= static_cast<int>(tokens_.size()))
            return tokens_.empty() ? NoTextEnd() : tokens_.back();
        return tokens_[static_cast<std::size_t>(index)];
    }
    const std::vector<TacToken>& Tokens() const { return tokens_; }
    // Whether the token after the one at index begins right where that one ends, with no blank or comment
    // between them; the first token and the end token touch nothing before them.
    bool NextTouches(int index) const {
        if (index < 0 || index + 1 >= static_cast<int>(tokens_.size())) return false;
        const TacToken& token = tokens_[static_cast<std::size_t>(index)];
        const TacToken& next = tokens_[static_cast<std::size_t>(index) + 1];
        return next.Kind != 0 && next.Pos == token.Pos + static_cast<std::int32_t>(token.Text.size());
    }
    // The token text where it lies in the scanner's copy of the text, as a part of that copy that stays valid
    // after the scanner reads another text or is destroyed; no Whole for a text of its own. The copy is handed
    // over rather than copied where it is long, so that a long literal kept this way is never copied.
    TacSharedText ShareText(std::u16string_view tokenText) const;

    bool SkipComments = true;
    bool SkipWhitespace = true;
    // Whether Tokenize reads the tokens that need no draft straight from the text; the tokens are the same
    // either way.
    bool ReadInPlace = true;

protected:
    virtual void LookupKeyword(TacTokenDraft& token) = 0;
    virtual TacTokenDraft ReadToken() = 0;
    // Appends the tokens from the current character on for as long as each one's text stands in the text as
    // written and needs no draft. It stops at the end of the text or where the next token is left to ReadToken,
    // having read at most the blanks before it.
    virtual void ReadTokensInPlace(std::vector<TacToken>& /*tokens*/) {}
    virtual void InitStartStates(TacStartStates& states) = 0;
    // A last look at the whole list once the text is read, for a rule of the dialect that spans two tokens; the
    // end token is in the list.
    virtual void ReviewTokens(std::vector<TacToken>& /*tokens*/) {}
    // For the constructor of a scanner class: every scanner of the class starts alike, so the first one builds
    // the start states and all of them read that one copy, which no scanner changes.
    template <typename Scanner>
    void InitSharedStartStates() {
        static const TacStartStates states = [this] {
            TacStartStates built;
            InitStartStates(built);
            return built;
        }();
        UseStartStates(states);
    }
    // The start states the scanner reads from here on, in place of its class's; they outlive the scanner.
    void UseStartStates(const TacStartStates& states) { startStates_ = &states; }
    const TacStartStates& StartStates() const { return *startStates_; }
    const TacStartTable& StartTable() const { return startStates_->StartTable; }
    const TacCharSet& IgnoreSet() const { return startStates_->IgnoreSet; }

    void NextChar();
    // Whether the current character stands in the text, so that readers may search the text in bulk:
    // not so for the line breaks handed out after a comment, nor past the end.
    bool InText() const { return CharStart >= 0 && PendingLineBreaks == 0 && Ch != kEnd; }
    // Moves past the code units from the current character up to the end index and reads the character
    // there, counting the line breaks passed as NextChar would; nothing when the end is the current
    // character. Only InText.
    void SkipTo(std::int32_t end);
    // As SkipTo, over code units known to hold no line break.
    void SkipWithinLine(std::int32_t end);
    // A token starting at the current character, its text not yet read.
    TacTokenDraft StartToken() const;

    TacBuffer Buffer;
    std::int32_t Ch = kEnd;
    char16_t OriginalCh = 0xFFFF;
    std::int32_t Pos = -1;
    std::int32_t Line = 1;
    std::int32_t LineStart = 0;
    std::int32_t PendingLineBreaks = 0;
    // Where the current character starts in the text (a line break read as one CR may be two code units);
    // -1 for a line break handed out after a comment.
    std::int32_t CharStart = 0;

private:
    // The end token of an empty text, for a scanner that has read none.
    static const TacToken& NoTextEnd();
    // The start states of a scanner that sets none: only ' ' is skipped.
    static const TacStartStates& NoStartStates();
    // The token with its text in the copy of the text where it stands there as written, else among the texts
    // of their own (a string continued on the next line, a line break a comment held).
    TacToken Kept(TacTokenDraft& draft);
    // A copy ShareText handed over that nothing else holds any more comes back, with its room; the share goes.
    void TakeBackText();

    std::vector<TacToken> tokens_;
    // The copy of the text that the tokens refer to, until ShareText hands it over to sharedText_; their texts
    // lie in the copy from textData_ on.
    mutable std::u16string text_;
    mutable std::shared_ptr<std::u16string> sharedText_;
    const char16_t* textData_ = nullptr;
    std::size_t textSize_ = 0;
    // A list rather than a deque, which would allocate at the scanner's construction.
    std::forward_list<std::u16string> ownTexts_;
    const TacStartStates* startStates_ = &NoStartStates();
};

// The first index from `from` on whose code unit is a or b, else the text's size: the search of the
// scanner's bulk readers through long literals and comments.
std::size_t FindEither(std::u16string_view text, std::size_t from, char16_t a, char16_t b);

char16_t LowerCaseNonAscii(char16_t c);

// Lower-cases one UTF-16 code unit; ASCII as ASCII lower-casing does.
inline char16_t LowerCaseChar(char16_t c) {
    if (c < 128) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return LowerCaseNonAscii(c);
}

// Every line break reaches the token reader as one CR: CR LF, a lone CR and a lone LF each count once.
// An LF directly followed by CR is no break of its own; the CR after it is. Inline, as the readers call it for
// every character.
inline void TacBaseScanner::NextChar() {
    if (PendingLineBreaks > 0) {
        Ch = kLineBreak;
        --PendingLineBreaks;
        CharStart = -1;
    } else {
        CharStart = Buffer.Position();
        Ch = Buffer.Read();
        ++Pos;
        bool lineBreak = false;
        if (Ch == 10) {
            if (Buffer.Peek() != 13) {
                Ch = kLineBreak;
                lineBreak = true;
            }
        } else if (Ch == 13) {
            if (Buffer.Peek() == 10) {
                Buffer.Read();
                ++Pos;
            }
            lineBreak = true;
        }
        if (lineBreak) {
            ++Line;
            LineStart = Pos + 1;
        }
    }
    OriginalCh = static_cast<char16_t>(Ch & 0xFFFF);
    if (Ch != kEnd) Ch = LowerCaseChar(static_cast<char16_t>(Ch));
}

inline void TacBaseScanner::SkipWithinLine(std::int32_t end) {
    if (end <= CharStart) return;
    Buffer.SetPosition(end);
    Pos = end - 1;
    NextChar();
}

} // namespace velmar
