/*
 * Splits SQL text into tokens along two paths that have to agree. ReadTokensInPlace handles the
 * common tokens directly on the buffer and stops before the first one it cannot settle, which
 * ReadToken then reads through the current character Ch. ReadToken skips blanks and comments,
 * picks a start state from the first character and hands over to a reader for that kind of token.
 * Those readers expect the first character to be in the token already, and they mark malformed
 * input with the unknown kind instead of throwing. Keywords are found through an open-addressing
 * hash table.
 */
#include "sql/engine/ScannerKit.h"

#include "sql/engine/KeywordText.h"

#include <algorithm>

namespace velmar {

// Every character is lower-cased before it is hashed, so a word has the same hash however it is
// written, and Find and FindAnyCase can share the slots.
std::uint32_t TacKeywordTable::Hash(std::u16string_view word) {
    std::uint32_t hash = kHashStart;
    for (char16_t c : word) hash = HashStep(hash, KeywordLowerChar(c));
    return hash;
}

template <typename Lower>
int TacKeywordTable::Lookup(std::u16string_view word, std::uint32_t hash, Lower lower) const {
    // The length test turns away most long names without probing, and it also covers a table that
    // has no words.
    if (word.size() > longest_ || word.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    // Linear probing from the hashed slot. It ends because the constructor keeps at least half of
    // the slots free, and a free slot proves the word absent.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots_[at];
        if (slot == 0) return -1;
        const TacKeyword& entry = entries_[slot - 1];
        // Only the searched word goes through lower; the entry is compared as stored, so the
        // entries have to be in lower case to be found in any case.
        if (std::ranges::equal(word, entry.Word, [&](char16_t c, char16_t e) { return lower(c) == e; }))
            return entry.Kind;
    }
}

// Sizes the table to a power of two, which lets a mask replace the modulo, and to at least twice
// the entries: 20 entries need 40 slots and get 64. A slot holds the entry's index plus one,
// leaving 0 to mean free.
TacKeywordTable::TacKeywordTable(std::span<const TacKeyword> entries) : entries_(entries) {
    std::size_t size = 16;
    while (size < 2 * entries.size()) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::u16string_view word = entries[k].Word;
        // Find already works on the half-built table, so of two entries with the same word the
        // first wins. Empty words are left out.
        if (word.empty() || Find(word) >= 0) continue;
        longest_ = std::max(longest_, word.size());
        std::size_t at = Hash(word) & (size - 1);
        while (slots_[at] != 0) at = (at + 1) & (size - 1);
        slots_[at] = static_cast<std::uint32_t>(k + 1);
    }
}

int TacKeywordTable::Find(std::u16string_view lowerWord) const {
    return Lookup(lowerWord, Hash(lowerWord), [](char16_t c) { return c; });
}

int TacKeywordTable::FindAnyCase(std::u16string_view word) const { return FindAnyCaseHashed(word, Hash(word)); }

// A lambda rather than the function itself, so that the comparison inlines it.
int TacKeywordTable::FindAnyCaseHashed(std::u16string_view word, std::uint32_t hash) const {
    return Lookup(word, hash, [](char16_t c) { return KeywordLowerChar(c); });
}

TacScannerKit::TacScannerKit(const TacKeywordTable& keywords, const TacLiteralKinds& kinds,
                             const TacPunctuationTable& punctuation)
    : Kinds(kinds), keywords_(keywords), punctuation_(punctuation) {
    // Only lower-case letters are set, as characters are lower-cased before they are tested here.
    for (char16_t c = u'a'; c <= u'z'; ++c) identifierChars_[c] = true;
    for (char16_t c = u'0'; c <= u'9'; ++c) identifierChars_[c] = true;
    for (char16_t c : {u'_', u'$', u'\0', u'~', u'\x7f'}) identifierChars_[c] = true;
}

void TacScannerKit::SetIdentifierChar(char16_t asciiChar, bool value) { identifierChars_.at(asciiChar) = value; }

// Sets up what the dialects share: codes 1 to 32 are blanks, and any character without a state of
// its own starts an identifier. NUL is not among the blanks.
void TacScannerKit::InitCommonStates(TacStartStates& states, std::uint16_t identifierState) const {
    for (char16_t c = 1; c <= 32; ++c) {
        states.IgnoreSet.SetFlag(c, true);
        states.StartTable.SetState(c, 0);
    }
    states.StartTable.DefaultState = identifierState;
    punctuation_.SetStartStates(states.StartTable, kPunctuationState);
}

// Line breaks reach the automaton as CR, but a token keeps them as written.
void TacScannerKit::Take(TacTokenDraft& token) {
    // A CR LF pair is one character to the automaton, so its text is copied from the buffer, from
    // CharStart up to the read position. This has to happen before NextChar moves both.
    if (Ch == kLineBreak && CharStart >= 0)
        token.Text += Buffer.GetString(CharStart, Buffer.Position());
    else
        token.Text.push_back(OriginalCh);
    NextChar();
}

// Appends the text from the current character up to end, exclusive, and moves the scanner there;
// an end at or before the current character does nothing. Pass withinLine only if no line break
// lies in between, since that way of skipping counts no lines.
void TacScannerKit::TakeTo(std::int32_t end, TacTokenDraft& token, bool withinLine) {
    if (end <= CharStart) return;
    token.Text.append(
        Buffer.Chars().substr(static_cast<std::size_t>(CharStart), static_cast<std::size_t>(end - CharStart)));
    if (withinLine)
        SkipWithinLine(end);
    else
        SkipTo(end);
}

namespace {

bool IsLineBreakUnit(char16_t c) { return c == 10 || c == 13; }

// Shorter runs cost less one character at a time than the jump of a bulk read.
constexpr std::int32_t kBulkRun = 4;

} // namespace

// Past the first few characters, the rest of the run up to a line break is taken in one go.
template <typename Accepts>
bool TacScannerKit::TakeAccepted(Accepts accepts, TacTokenDraft& token) {
    bool any = false;
    for (std::int32_t taken = 0; Ch != kEnd && accepts(Ch); ++taken) {
        // Tried once per run, after four single characters: of 1234567, the digits 1 to 4 are
        // taken singly and 567 in one go. If the run goes on after a line break, the rest is taken
        // singly again.
        if (taken == kBulkRun && InText() && !TakeRestOfRun(accepts, token)) break;
        Take(token);
        any = true;
    }
    return any;
}

// Out of line, so that the loop of short runs stays small; whether the run goes on after a line break.
template <typename Accepts>
[[gnu::noinline]] bool TacScannerKit::TakeRestOfRun(Accepts accepts, TacTokenDraft& token) {
    const std::u16string_view chars = Buffer.Chars();
    std::int32_t end = CharStart;
    // The buffer holds the text as written, so each unit is lower-cased here to give accepts what
    // it would get from Ch.
    while (end < Buffer.Length() && !IsLineBreakUnit(chars[static_cast<std::size_t>(end)]) &&
           accepts(LowerCaseChar(chars[static_cast<std::size_t>(end)])))
        ++end;
    TakeTo(end, token, true);
    return Ch != kEnd && accepts(Ch);
}

bool TacScannerKit::TakeWhile(bool (*accepts)(std::int32_t), TacTokenDraft& token) {
    return TakeAccepted(accepts, token);
}

bool TacScannerKit::TakeIdentifierChars(TacTokenDraft& token) {
    return TakeAccepted([this](std::int32_t c) { return IsIdentifierChar(c); }, token);
}

// Out of line, so that the loop of short runs stays small; whether the blanks go on after a line break.
[[gnu::noinline]] bool TacScannerKit::SkipRestOfBlanks() {
    const std::u16string_view chars = Buffer.Chars();
    const TacCharSet& ignored = IgnoreSet();
    std::int32_t end = CharStart;
    // Units from 128 on end the bulk skip as well; the caller's loop then judges them one at a
    // time.
    while (end < Buffer.Length() && !IsLineBreakUnit(chars[static_cast<std::size_t>(end)]) &&
           chars[static_cast<std::size_t>(end)] < 128 &&
           ignored.GetFlag(LowerCaseChar(chars[static_cast<std::size_t>(end)])))
        ++end;
    SkipWithinLine(end);
    return Ch != kEnd && ignored.GetFlag(static_cast<char16_t>(Ch));
}

// Compares with the lower-cased character, so c has to be in lower case, while the token receives
// the character as written.
bool TacScannerKit::TakeIf(char16_t c, TacTokenDraft& token) {
    if (Ch != c) return false;
    Take(token);
    return true;
}

void TacScannerKit::ReadPunctuation(TacTokenDraft& token) {
    // Outside the text there is nothing to look ahead in, so only the first character can match.
    const std::u16string_view after =
        InText() ? Buffer.Chars().substr(static_cast<std::size_t>(CharStart)) : std::u16string_view();
    const TacPunctuationTable::Match match = punctuation_.Longest(token.Text[0], after);
    // The match length counts the first character, which the token already holds, hence the 1
    // taken off. A mark of one character moves nothing.
    TakeTo(CharStart + static_cast<std::int32_t>(match.Length) - 1, token, true);
    token.Kind = match.Kind < 0 ? Kinds.Unknown : match.Kind;
}

void TacScannerKit::SkipBlanks() {
    // Held here, as the loop would read the scanner's pointer to it again after every character.
    const TacCharSet& ignored = IgnoreSet();
    for (std::int32_t skipped = 0; Ch != kEnd && ignored.GetFlag(static_cast<char16_t>(Ch)); ++skipped) {
        if (skipped == kBulkRun && InText() && !SkipRestOfBlanks()) break;
        NextChar();
    }
}

// Finds the end of a quoted token without moving the scanner; from is the position after the
// opening quote. Returns 0 if the token has to go the long way, which no real end can be. For
// 'it''s' with from 1, the quote at 3 is doubled, the search resumes at 5, and the quote at 6
// gives the end 7.
std::size_t TacScannerKit::QuotedEnd(std::u16string_view chars, std::size_t from, const InPlaceStart& start) const {
    const char16_t closing = start.Closing;
    std::size_t end = from;
    for (;;) {
        const std::size_t found = FindEither(chars, end, closing, closing);
        // A line break inside the token is refused, because the in-place loop counts lines only
        // between tokens.
        if (found == chars.size() || FindEither(chars.substr(0, found), end, 10, 13) != found) return 0;
        end = found + 1;
        // A doubled closing character stands for one.
        if (end == chars.size() || chars[end] != closing) break;
        ++end;
    }
    if (!start.JoinsContinued) return end;
    // The white space the joining would skip, line breaks included; a code unit from 128 on, which it may skip
    // too, counts as a string that follows.
    const TacCharSet& ignored = IgnoreSet();
    std::size_t next = end;
    while (next < chars.size() && chars[next] < 128 &&
           (chars[next] == 10 || chars[next] == 13 || ignored.GetFlag(LowerCaseChar(chars[next]))))
        ++next;
    // Another string after the blanks would have to be joined to this one, so the token is given
    // up here.
    return next < chars.size() && (chars[next] >= 128 || chars[next] == closing) ? 0 : end;
}

// The reader's state catches up once, before the token left to ReadToken: up to there the blanks, lines and
// positions are counted here as NextChar counts them.
void TacScannerKit::ReadTokensInPlace(std::vector<TacToken>& tokens) {
    if (!InText()) return;
    const std::u16string_view chars = Buffer.Chars();
    const std::size_t size = chars.size();
    const TacCharSet& ignored = IgnoreSet();
    const TacStartTable& table = StartTable();
    const auto unitAt = [&](std::size_t i) -> std::int32_t { return i < size ? chars[i] : kEnd; };
    auto at = static_cast<std::size_t>(CharStart);
    std::int32_t line = Line;
    std::int32_t lineStart = LineStart;
    // Up to a blank NextChar would hand out otherwise than as written, or one the dialect does not skip.
    const auto skipBlanks = [&] {
        while (at < size) {
            const char16_t c = chars[at];
            if (c == 13) {
                if (!ignored.GetFlag(kLineBreak)) return;
                at += unitAt(at + 1) == 10 ? 2 : 1;
            } else if (c == 10) {
                // An LF right before a CR is no line break of its own.
                const bool beforeCR = unitAt(at + 1) == 13;
                // An LF before a CR is passed without counting, and the CR that follows then
                // counts the line. CR LF and LF CR thus each count as one line break.
                if (!ignored.GetFlag(beforeCR ? c : kLineBreak)) return;
                ++at;
                if (beforeCR) continue;
            } else {
                if (c >= 128 || !ignored.GetFlag(LowerCaseChar(c))) return;
                ++at;
                continue;
            }
            ++line;
            lineStart = static_cast<std::int32_t>(at);
        }
    };
    // NextChar counted the line break it read as the current character.
    if (SkipWhitespace && Ch == kLineBreak && ignored.GetFlag(kLineBreak))
        at = static_cast<std::size_t>(Buffer.Position());
    for (;;) {
        if (SkipWhitespace) skipBlanks();
        if (at >= size) break;
        const char16_t first = chars[at];
        if (first >= 128) break;
        const char16_t lower = LowerCaseChar(first);
        // These characters may open a comment, which only ReadToken can tell from an operator.
        if (SkipComments && (lower == u'-' || lower == u'/' || lower == u'#')) break;
        int kind = table.WholeTokenKind(lower);
        std::size_t end = at + 1;
        if (kind < 0) {
            using Form = InPlaceStart::Form;
            const bool named = table.HasDefaultState(lower);
            // The 0 merely fills the place for a name, which takes its own branch below without
            // looking at the state.
            const std::uint16_t state = named ? 0 : table.GetState(lower);
            if (state == kPunctuationState) {
                // The longest mark from here, read in place: a result built in memory and read back whole would
                // stall the loop on every mark.
                const TacPunctuationTable::Match match = punctuation_.Longest(first, chars.substr(at + 1));
                end = at + match.Length;
                kind = match.Kind < 0 ? Kinds.Unknown : match.Kind;
            } else {
                const InPlaceStart start = named ? InPlaceStart{Form::Name} : StartInPlace(state, chars.substr(at));
                if (start.Read == Form::Name) {
                    // Below 128 the keywords' lower-casing is the reader's.
                    std::uint32_t hash = TacKeywordTable::HashStep(TacKeywordTable::kHashStart, lower);
                    // The hash is built while the end of the name is sought, so the keyword lookup
                    // need not go over the word again.
                    for (; end < size && chars[end] < 128; ++end) {
                        const char16_t c = LowerCaseChar(chars[end]);
                        if (!IsIdentifierChar(c)) break;
                        hash = TacKeywordTable::HashStep(hash, c);
                    }
                    // Every code from 128 on belongs to a name, and only the long way lower-cases it.
                    if (end < size && chars[end] >= 128) break;
                    kind = keywords_.FindAnyCaseHashed(chars.substr(at, end - at), hash);
                    if (kind < 0) kind = Kinds.Identifier;
                } else if (start.Read == Form::Number && IsDigit(first)) {
                    while (end < size && IsDigit(chars[end])) ++end;
                    // A dot or an identifier character may make this a real, a hex number or a
                    // malformed one. 12 before a comma is settled here, while 1.5, 1e3 and 0x1F
                    // are left to ReadToken.
                    const std::int32_t next = unitAt(end);
                    if (next == u'.' || (next != kEnd && IsIdentifierChar(LowerCaseChar(static_cast<char16_t>(next)))))
                        break;
                    kind = Kinds.Integer;
                } else if (start.Read == Form::Chars && start.Length <= size - at) {
                    end = at + start.Length;
                    kind = start.Kind;
                } else if (start.Read == Form::Quoted) {
                    end = QuotedEnd(chars, at + 1, start);
                    if (end == 0) break;
                    kind = start.Kind;
                } else {
                    break;
                }
            }
        }
        // The column counts from 1, at the first character after the last line break.
        tokens.push_back({kind, static_cast<std::int32_t>(at), static_cast<std::int32_t>(at) - lineStart + 1, line,
                          chars.substr(at, end - at)});
        at = end;
    }
    // Line and LineStart are set by hand because the skip counts no lines. Each break out of the
    // loop leaves at on the start of the unfinished token, so ReadToken finds it whole.
    Line = line;
    LineStart = lineStart;
    SkipWithinLine(static_cast<std::int32_t>(at));
}

// Reads one token and moves past it. At the end of the text it returns kind 0, and a character
// with start state 0 becomes an unknown token of its own.
TacTokenDraft TacScannerKit::ReadToken() {
    for (;;) {
        if (SkipWhitespace) SkipBlanks();
        if (!SkipComments) break;
        TacTokenDraft unterminated;
        CommentResult result = SkipComment(unterminated);
        // Blanks and further comments may follow a comment, so both are tried again.
        if (result == CommentResult::Comment) continue;
        if (result == CommentResult::Unterminated) return unterminated;
        break;
    }
    TacTokenDraft token = StartToken();
    if (Ch == kEnd) {
        token.Kind = 0;
        return token;
    }
    std::uint16_t state = StartTable().GetState(static_cast<char16_t>(Ch));
    if (Ch >= 128 && !IsIdentifierChar(Ch)) state = 0;
    Take(token);
    if (state == 0) {
        token.Kind = Kinds.Unknown;
        return token;
    }
    if (state == kPunctuationState)
        ReadPunctuation(token);
    else
        ReadStartState(state, token);
    return token;
}

void TacScannerKit::LookupKeyword(TacTokenDraft& token) {
    int kind = keywords_.FindAnyCase(token.Text);
    if (kind >= 0) token.Kind = kind;
}

// Also finishes words that other readers began, as it looks up the whole text collected so far and
// not just what it takes itself.
void TacScannerKit::ReadIdentifier(TacTokenDraft& token) {
    TakeIdentifierChars(token);
    token.Kind = Kinds.Identifier;
    LookupKeyword(token);
}

void TacScannerKit::ReadExponent(TacTokenDraft& token) {
    Take(token); // the e
    if (Ch == u'+' || Ch == u'-') Take(token);
    // At least one digit is required, so 1e and 1e+ become unknown tokens.
    token.Kind = TakeWhile(IsDigit, token) ? Kinds.Real : Kinds.Unknown;
}

// Expects first in the token and Ch after it. 0x1F is hex and 0x alone unknown; 1. and 1.5e3 are
// reals, and 12 is an integer.
void TacScannerKit::ReadNumber(char16_t first, TacTokenDraft& token) {
    if (first == u'0' && Ch == u'x') {
        Take(token);
        token.Kind = TakeWhile(IsHexDigit, token) ? Kinds.Hex : Kinds.Unknown;
        return;
    }
    TakeWhile(IsDigit, token);
    if (Ch == u'.') {
        Take(token);
        TakeWhile(IsDigit, token);
        token.Kind = Kinds.Real;
        if (Ch == u'e') ReadExponent(token);
        return;
    }
    if (Ch == u'e') {
        ReadExponent(token);
        return;
    }
    token.Kind = Kinds.Integer;
}

// Turns a number that runs into a name, such as 12abc, into one unknown token. A lone dot and .*
// are spared, since a name may well follow a dot, and a token that is already unknown is not
// extended.
void TacScannerKit::RefuseNameAfterNumber(TacTokenDraft& token) {
    if (token.Kind == Kinds.Dot || token.Kind == Kinds.DotStar || token.Kind == Kinds.Unknown || !IsIdentifierChar(Ch))
        return;
    TakeIdentifierChars(token);
    token.Kind = Kinds.Unknown;
}

void TacScannerKit::ReadWholeNumber(char16_t first, TacTokenDraft& token) {
    ReadNumber(first, token);
    RefuseNameAfterNumber(token);
}

void TacScannerKit::ReadWholeDot(TacTokenDraft& token) {
    ReadDot(token);
    RefuseNameAfterNumber(token);
}

// Reads on after a dot: .5 is a real, .* is a mark of its own, and anything else leaves the dot
// alone.
void TacScannerKit::ReadDot(TacTokenDraft& token) {
    if (TakeWhile(IsDigit, token)) {
        token.Kind = Kinds.Real;
        if (Ch == u'e') ReadExponent(token);
        return;
    }
    token.Kind = TakeIf(u'*', token) ? Kinds.DotStar : Kinds.Dot;
}

TacScannerKit::InPlaceStart TacScannerKit::DotInPlace(std::u16string_view text) const {
    const std::int32_t next = SecondUnit(text);
    // A digit or * makes a longer token, which is left to ReadDot.
    if (IsDigit(next) || next == u'*') return {};
    return {InPlaceStart::Form::Chars, Kinds.Dot};
}

// The closing quote is searched for as written, which only a letter could miss through lower-casing.
void TacScannerKit::ReadQuoted(char16_t closing, int kind, TacTokenDraft& token) {
    if (InText() && !(closing >= u'a' && closing <= u'z')) {
        const std::u16string_view chars = Buffer.Chars();
        for (std::size_t from = static_cast<std::size_t>(CharStart);;) {
            const std::size_t quote = FindEither(chars, from, closing, closing);
            if (quote == chars.size()) {
                // Without a closing quote the token swallows the rest of the text and becomes
                // unknown.
                TakeTo(Buffer.Length(), token);
                token.Kind = Kinds.Unknown;
                return;
            }
            // A doubled quote belongs to the content, so the search goes on after the pair. In
            // 'a''b' only the last quote closes.
            if (quote + 1 < chars.size() && chars[quote + 1] == closing) {
                from = quote + 2;
                continue;
            }
            TakeTo(static_cast<std::int32_t>(quote + 1), token);
            token.Kind = kind;
            return;
        }
    }
    // The same rules one character at a time, for input that cannot be searched in the buffer.
    for (;;) {
        if (Ch == kEnd) {
            token.Kind = Kinds.Unknown;
            return;
        }
        if (Ch == closing) {
            Take(token);
            if (Ch != closing) {
                token.Kind = kind;
                return;
            }
        }
        Take(token);
    }
}

// Returns false, with nothing taken, if no quote follows. Hex digits have to come in pairs, so
// x'1F' is accepted and x'1F2' is unknown; binary digits may be of any number, and no digits at
// all will do for both.
bool TacScannerKit::ReadQuotedDigits(bool hex, int kind, TacTokenDraft& token) {
    if (!TakeIf(u'\'', token)) return false;
    const std::size_t start = token.Text.size();
    bool (*const isDigit)(std::int32_t) = hex ? IsHexDigit : [](std::int32_t c) { return c == u'0' || c == u'1'; };
    TakeWhile(isDigit, token);
    const bool whole = !hex || (token.Text.size() - start) % 2 == 0;
    // TakeIf comes first so that the closing quote joins the token even if the digits are odd in
    // number.
    token.Kind = TakeIf(u'\'', token) && whole ? kind : Kinds.Unknown;
    return true;
}

void TacScannerKit::ReadHexString(int kind, TacTokenDraft& token) {
    if (!ReadQuotedDigits(true, kind, token)) ReadIdentifier(token);
}

void TacScannerKit::ReadPrefixedString(int kind, TacTokenDraft& token) {
    if (TakeIf(u'\'', token))
        ReadQuoted(u'\'', kind, token);
    else
        ReadIdentifier(token);
}

void TacScannerKit::ReadEndExec(int endExecKind, TacTokenDraft& token) {
    // What was taken before a mismatch stays in the token, and ReadIdentifier carries on from
    // there: end without a dash is still looked up as a word. Once the dash is taken there is no
    // way back, and anything but exec after it gives an unknown token.
    if (!TakeIf(u'n', token) || !TakeIf(u'd', token) || !TakeIf(u'-', token)) {
        ReadIdentifier(token);
        return;
    }
    token.Kind = Kinds.Unknown;
    for (char16_t c : std::u16string_view(u"exec"))
        if (!TakeIf(c, token)) return;
    token.Kind = endExecKind;
}

bool TacScannerKit::StartsEndExec(std::u16string_view text) {
    return text.size() >= 4 && KeywordSameText(text.substr(0, 4), u"end-");
}

// The run up to the next backslash or quote is taken in one go.
void TacScannerKit::ReadBackslashQuoted(char16_t closing, int kind, TacTokenDraft& token) {
    const bool searchable = !(closing >= u'a' && closing <= u'z');
    for (;;) {
        if (searchable && InText())
            TakeTo(static_cast<std::int32_t>(
                       FindEither(Buffer.Chars(), static_cast<std::size_t>(CharStart), u'\\', closing)),
                   token);
        if (Ch == kEnd) {
            token.Kind = Kinds.Unknown;
            return;
        }
        if (Ch == u'\\') {
            Take(token);
            // A backslash at the very end has nothing to escape; the next round finds the end and
            // reports the token as unknown.
            if (Ch == kEnd) continue;
        } else if (Ch == closing) {
            Take(token);
            if (Ch != closing) {
                token.Kind = kind;
                return;
            }
        }
        // Takes the second of a pair, the escaped character or the doubled quote, so that it
        // cannot close the string.
        Take(token);
    }
}

// Expects the opening $ as the last character of the token. Returns false if no delimiter such as
// $$ or $tag$ follows, with token and scanner as they were, so that the caller can read the $
// otherwise.
bool TacScannerKit::ReadDollarQuoted(int kind, TacTokenDraft& token) {
    const std::size_t start = token.Text.size() - 1;
    if (Ch != u'$') {
        if (!(Ch == u'_' || (Ch >= u'a' && Ch <= u'z') || Ch >= 128)) return false;
        SavedState saved = Save();
        while (Ch == u'_' || (Ch >= u'a' && Ch <= u'z') || IsDigit(Ch) || Ch >= 128) Take(token);
        if (Ch != u'$') {
            Restore(saved);
            // Restore resets only the scanner, so the tag characters have to be cut from the token
            // here.
            token.Text.resize(start + 1);
            return false;
        }
    }
    Take(token);
    const std::u16string delimiter = token.Text.substr(start);
    for (;;) {
        // Only a '$' can end the delimiter: the run before the next one is taken in one go.
        if (InText())
            TakeTo(
                static_cast<std::int32_t>(FindEither(Buffer.Chars(), static_cast<std::size_t>(CharStart), u'$', u'$')),
                token);
        if (Ch == kEnd) {
            token.Kind = Kinds.Unknown;
            return true;
        }
        Take(token);
        // The length test keeps the two delimiters from sharing a $. After $a$a$ the text ends
        // with $a$ but has 5 characters where 6 are needed, so reading goes on. The text is kept
        // as written, so the tags have to agree in case.
        if (token.Text.size() >= start + 2 * delimiter.size() && token.Text.ends_with(delimiter)) {
            token.Kind = kind;
            return true;
        }
    }
}

// Merges strings separated by nothing but blanks into one token: 'ab' and 'cd' become 'abcd'. An
// unterminated part makes the whole token unknown, which also ends the loop.
void TacScannerKit::JoinContinuedStrings(char16_t quote, int kind, TacTokenDraft& token, bool backslashes) {
    while (token.Kind == kind) {
        SavedState saved = Save();
        bool lineBreak = false;
        while (Ch != kEnd && IgnoreSet().GetFlag(static_cast<char16_t>(Ch))) {
            lineBreak = lineBreak || Ch == kLineBreak;
            NextChar();
        }
        if ((ContinuedStringsNeedLineBreak && !lineBreak) || Ch != quote) {
            // The blanks belong to no string, so the scanner goes back to just after the last
            // closing quote.
            Restore(saved);
            return;
        }
        TacTokenDraft part;
        Take(part);
        if (backslashes)
            ReadBackslashQuoted(quote, kind, part);
        else
            ReadQuoted(quote, kind, part);
        // Drops the closing quote of the text so far and the opening quote of the part.
        token.Text.pop_back();
        token.Text.append(part.Text, 1);
        token.Kind = part.Kind;
    }
}

bool TacScannerKit::TakeBlank(TacTokenDraft& token) {
    if (Ch == u'\t' || Ch == 10 || Ch == 13 || Ch == u' ') {
        Take(token);
        return true;
    }
    return false;
}

// Accepts d, t or ts, then an optional n, a quoted string and the closing brace, with at most one
// blank at each of three places. The kind is unknown from the start, so every early return reports
// a malformed literal.
void TacScannerKit::ReadEscapeLiteral(TacTokenDraft& token) {
    token.Kind = Kinds.Unknown;
    TakeBlank(token);
    if (TakeIf(u't', token))
        TakeIf(u's', token);
    else if (!TakeIf(u'd', token))
        return;
    TakeBlank(token);
    TakeIf(u'n', token);
    if (!TakeIf(u'\'', token)) return;
    ReadQuoted(u'\'', Kinds.String, token);
    if (token.Kind != Kinds.String) {
        token.Kind = Kinds.Unknown;
        return;
    }
    // ReadQuoted has set the string kind, which must not remain if the brace is missing.
    token.Kind = Kinds.Unknown;
    TakeBlank(token);
    if (TakeIf(u'}', token)) token.Kind = Kinds.Escape;
}

// Save and Restore have to cover the same fields, as a reader that looks ahead and returns relies
// on both. Token text is not part of the state.
TacScannerKit::SavedState TacScannerKit::Save() const {
    return {Line, LineStart, Pos, Buffer.Position(), Ch, PendingLineBreaks, CharStart, OriginalCh};
}

void TacScannerKit::Restore(const SavedState& state) {
    Line = state.Line;
    LineStart = state.LineStart;
    Pos = state.Pos;
    Buffer.SetPosition(state.BufferPosition);
    Ch = state.Ch;
    PendingLineBreaks = state.PendingLineBreaks;
    CharStart = state.CharStart;
    OriginalCh = state.OriginalCh;
}

TacScannerKit::CommentResult TacScannerKit::SkipComment(TacTokenDraft& unterminated) {
    if (Ch == u'/') return SkipBlockComment(unterminated);
    if ((Ch == u'-' && SkipLineComment(true)) || (Ch == u'#' && HashLineComments && SkipLineComment(false)))
        return CommentResult::Comment;
    return CommentResult::None;
}

// The comment's line breaks are counted as they are read; the token reader gets them back as CRs,
// which it skips as blanks.
bool TacScannerKit::SkipLineComment(bool afterDashes) {
    SavedState saved = Save();
    NextChar();
    if (afterDashes) {
        if (Ch != u'-') {
            Restore(saved);
            return false;
        }
        NextChar();
        // Where the dialect wants a blank after the dashes, control characters and the end of the
        // text count as one, so --x is no comment there.
        if (DashCommentNeedsBlank && Ch != kEnd && Ch > 32 && Ch != 127) {
            Restore(saved);
            return false;
        }
    }
    if (InText()) {
        SkipWithinLine(
            static_cast<std::int32_t>(FindEither(Buffer.Chars(), static_cast<std::size_t>(CharStart), 13, 10)));
    }
    while (Ch != kEnd && Ch != kLineBreak) NextChar();
    // A comment that ends with the text returns false too, but leaves Ch at the end, so ReadToken
    // goes on to return the end token.
    if (Ch == kEnd) return false;
    // Set before NextChar, which starts handing the counted breaks back.
    PendingLineBreaks = Line - saved.Line;
    NextChar();
    return true;
}

// A comment that is never closed becomes an unknown token holding the rest of the text, so that the
// parser names the place where it opened.
TacScannerKit::CommentResult TacScannerKit::SkipBlockComment(TacTokenDraft& unterminated) {
    SavedState saved = Save();
    NextChar();
    if (Ch != u'*') {
        Restore(saved);
        return CommentResult::None;
    }
    int depth = 1;
    NextChar();
    while (Ch != kEnd) {
        if (Ch == u'*') {
            NextChar();
            if (Ch == u'/') {
                if (--depth == 0) {
                    PendingLineBreaks = Line - saved.Line;
                    NextChar();
                    return CommentResult::Comment;
                }
                NextChar();
            }
        } else if (NestedBlockComments && Ch == u'/') {
            NextChar();
            if (Ch == u'*') {
                ++depth;
                NextChar();
            }
        } else if (InText()) {
            // The current character can neither open nor close anything here, so the search begins
            // one further on, which also guarantees progress. SkipTo is used because the skipped
            // text may hold line breaks.
            SkipTo(static_cast<std::int32_t>(FindEither(Buffer.Chars(), static_cast<std::size_t>(CharStart) + 1, u'*',
                                                        NestedBlockComments ? u'/' : u'*')));
        } else {
            NextChar();
        }
    }
    unterminated.Kind = Kinds.Unknown;
    // Position, line and column come from the saved state, as the scanner itself now stands at the
    // end of the text.
    unterminated.Pos = saved.Pos;
    unterminated.Line = saved.Line;
    unterminated.Col = saved.Pos - saved.LineStart + 1;
    unterminated.Text = Buffer.GetString(saved.Pos, Buffer.Length());
    return CommentResult::Unterminated;
}

} // namespace velmar
