#pragma once

#include "sql/BaseScanner.h"

#include <span>
#include <string_view>
#include <unordered_map>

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
    std::span<const TacKeyword> Entries() const { return entries_; }

private:
    std::span<const TacKeyword> entries_;
    std::unordered_map<std::u16string_view, int> index_;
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
// identifiers with keyword lookup, numbers, quoted forms with doubled closing quotes, escape literals and
// the comment skippers that hand out the line breaks they held.
class TacScannerKit : public TacBaseScanner {
protected:
    TacScannerKit(const TacKeywordTable& keywords, const TacLiteralKinds& kinds);

    TacToken ReadToken() final;
    void LookupKeyword(TacToken& token) override;
    // Reads the rest of a token whose first character (already in the text) had the given start state.
    virtual void ReadStartState(std::uint16_t state, TacToken& token) = 0;
    // Marks 1 to 32 ignorable with start state 0 and makes the identifier state the default.
    void InitCommonStates(std::uint16_t identifierState);

    void Take(TacToken& token);
    bool TakeIf(char16_t c, TacToken& token);
    // Takes characters while they are accepted; whether it took any.
    bool TakeWhile(bool (*accepts)(std::int32_t), TacToken& token);
    static bool IsDigit(std::int32_t c) { return c >= u'0' && c <= u'9'; }
    static bool IsHexDigit(std::int32_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f'); }
    static bool IsIdentifierChar(std::int32_t c);

    void ReadIdentifier(TacToken& token);
    void ReadNumber(char16_t first, TacToken& token);
    // After a '.': a real such as ".5", '.*' or '.'.
    void ReadDot(TacToken& token);
    // After the opening quote: up to the closing one; a doubled closing quote stands for one.
    void ReadQuoted(char16_t closing, int kind, TacToken& token);
    // After '{': {d '...'}, {t '...'}, {ts '...'}, each with an optional n before the string.
    void ReadEscapeLiteral(TacToken& token);

    bool NestedBlockComments = false;
    const TacLiteralKinds Kinds;

private:
    enum class CommentResult { None, Comment, Unterminated };
    struct SavedState {
        std::int32_t Line, LineStart, Pos, BufferPosition, Ch, PendingLineBreaks;
        char16_t OriginalCh;
    };
    SavedState Save() const;
    void Restore(const SavedState& state);
    bool SkipLineComment();
    CommentResult SkipBlockComment(TacToken& unterminated);
    void ReadExponent(TacToken& token);
    bool TakeBlank(TacToken& token);

    const TacKeywordTable& keywords_;
};

} // namespace velmar
