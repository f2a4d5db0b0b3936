#include "sql/engine/BaseScanner.h"

#include "data/PagedMemory.h"
#include "rtl/Unicode.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmar {

void TacBuffer::SetText(std::u16string_view text) {
    chars_ = text;
    position_ = 0;
}

std::u16string TacBuffer::GetString(std::int32_t from, std::int32_t to) const {
    return std::u16string(chars_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

void TacCharSet::SetFlag(char16_t c, bool value) {
    if (c < 128) {
        ascii_[c] = value ? 1 : 0;
        return;
    }
    auto it = std::find(others_.begin(), others_.end(), c);
    if (value && it == others_.end())
        others_.push_back(c);
    else if (!value && it != others_.end())
        others_.erase(it);
}

TacStartTable::TacStartTable() {
    keys_.reserve(asciiIndex_.size());
    states_.reserve(asciiIndex_.size());
}

int TacStartTable::IndexOf(char16_t c) const {
    if (c < 128) return asciiIndex_[c];
    auto it = std::find(keys_.begin(), keys_.end(), c);
    return it == keys_.end() ? -1 : static_cast<int>(it - keys_.begin());
}

std::uint16_t TacStartTable::GetState(char16_t c) const {
    int index = IndexOf(c);
    return index < 0 ? DefaultState : states_[static_cast<std::size_t>(index)];
}

int TacStartTable::SetState(char16_t c, std::uint16_t state) {
    if (c < 128) wholeKinds_[c] = -1;
    int index = IndexOf(c);
    if (index < 0) return Append(c, state);
    states_[static_cast<std::size_t>(index)] = state;
    return index;
}

void TacStartTable::SetWholeToken(char16_t asciiChar, std::uint16_t state, int kind) {
    SetState(asciiChar, state);
    wholeKinds_.at(asciiChar) = static_cast<std::int16_t>(kind);
}

int TacStartTable::Append(char16_t c, std::uint16_t state) {
    keys_.push_back(c);
    states_.push_back(state);
    int index = static_cast<int>(keys_.size()) - 1;
    if (c < 128 && asciiIndex_[c] < 0) asciiIndex_[c] = static_cast<std::int16_t>(index);
    return index;
}

// Eight units at a time where the processor compares them at once.
std::size_t FindEither(std::u16string_view text, std::size_t from, char16_t a, char16_t b) {
    const char16_t* units = text.data();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi16(static_cast<short>(a));
    const __m128i wantB = _mm_set1_epi16(static_cast<short>(b));
    for (; i + 8 <= text.size(); i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, wantA), _mm_cmpeq_epi16(block, wantB)));
        if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits))) / 2;
    }
#endif
    for (; i < text.size(); ++i)
        if (units[i] == a || units[i] == b) return i;
    return text.size();
}

char16_t LowerCaseNonAscii(char16_t c) {
    std::u16string lower = WideLowerCase(std::u16string(1, c));
    return lower.empty() ? c : lower[0];
}

namespace {

// The token list and the copy of the text of the last scanner destroyed on this thread, kept for their
// capacity: fresh ones for a long text would be mapped and faulted in on every scan. The room past kKeptTokens
// tokens (8 MB; a statement of some 500 KB) or kKeptTextUnits (4 MB) is released lazily, so that the system takes
// it back when it runs short of memory; a list with room for more than kLazilyKeptTokens tokens or a text longer
// than kLazilyKeptTextUnits (a statement of some 16 MB) is freed instead, so that one very long statement does
// not hold the thread's memory.
thread_local std::vector<TacToken> tSpareTokens;
thread_local std::u16string tSpareText;
constexpr std::size_t kKeptTokens = std::size_t{1} << 18;
constexpr std::size_t kKeptTextUnits = std::size_t{1} << 21;
constexpr std::size_t kLazilyKeptTokens = std::size_t{1} << 23;
constexpr std::size_t kLazilyKeptTextUnits = std::size_t{1} << 24;

} // namespace

const TacToken& TacBaseScanner::NoTextEnd() {
    static const TacToken end{0, 0, 1, 1, u"EOF"};
    return end;
}

const TacStartStates& TacBaseScanner::NoStartStates() {
    static const TacStartStates states;
    return states;
}

TacBaseScanner::TacBaseScanner() = default;

TacBaseScanner::~TacBaseScanner() {
    TakeBackText();
    if (tokens_.capacity() > tSpareTokens.capacity() && tokens_.capacity() <= kLazilyKeptTokens) {
        ReleaseLazilyPast(tokens_, kKeptTokens);
        tokens_.clear();
        tSpareTokens.swap(tokens_);
    }
    if (text_.capacity() > tSpareText.capacity() && text_.capacity() <= kLazilyKeptTextUnits) {
        ReleaseLazilyPast(text_, kKeptTextUnits);
        tSpareText.swap(text_);
    }
}

void TacBaseScanner::Tokenize(std::u16string_view text) {
    TakeBackText();
    if (text_.capacity() < tSpareText.capacity()) text_.swap(tSpareText);
    ReserveInHugePages(text_, text.size());
    text_.assign(text);
    textData_ = text_.data();
    textSize_ = text_.size();
    ownTexts_.clear();
    Buffer.SetText(text_);
    Pos = -1;
    Line = 1;
    LineStart = 0;
    PendingLineBreaks = 0;
    NextChar();
    tokens_.clear();
    if (tokens_.capacity() < tSpareTokens.capacity()) tokens_.swap(tSpareTokens);
    // Room for a token per two code units: only brackets and operators written without blanks come closer
    // together, so the list seldom grows, which would copy it and fault in its size again, the peak of a long
    // statement. Reserved pages the tokens never reach cost nothing.
    ReserveInHugePages(tokens_, text.size() / 2 + 1);
    do {
        if (ReadInPlace) ReadTokensInPlace(tokens_);
        TacTokenDraft draft = ReadToken();
        tokens_.push_back(Kept(draft));
    } while (tokens_.back().Kind != 0);
    tokens_.back().Text = u"EOF";
    ReviewTokens(tokens_);
}

void TacBaseScanner::SkipTo(std::int32_t end) {
    if (end <= CharStart) return;
    assert(InText() && Pos == Buffer.Position() - 1);
    const std::u16string_view chars = Buffer.Chars();
    const auto at = [&](std::size_t i) { return i < chars.size() ? chars[i] : char16_t{0}; };
    const std::u16string_view skipped = chars.substr(0, static_cast<std::size_t>(end));
    for (std::size_t i = FindEither(skipped, static_cast<std::size_t>(Buffer.Position()), 13, 10); i < skipped.size();
         i = FindEither(skipped, i + 1, 13, 10)) {
        const char16_t c = chars[i];
        // A CR LF pair is one break, counted at the CR; an LF directly followed by CR is none of its own.
        if ((c == 13) || (at(i + 1) != 13 && (i == 0 || at(i - 1) != 13))) {
            ++Line;
            LineStart = static_cast<std::int32_t>((c == 13 && at(i + 1) == 10) ? i + 2 : i + 1);
        }
    }
    SkipWithinLine(end);
}

void TacBaseScanner::TakeBackText() {
    if (sharedText_ != nullptr && sharedText_.use_count() == 1 && sharedText_->capacity() > text_.capacity())
        text_.swap(*sharedText_);
    sharedText_.reset();
}

TacSharedText TacBaseScanner::ShareText(std::u16string_view tokenText) const {
    if (textData_ == nullptr || tokenText.data() < textData_ ||
        tokenText.data() + tokenText.size() > textData_ + textSize_)
        return {};
    if (sharedText_ == nullptr) {
        // A copy held in the string object itself would move with it, away from where the tokens see it.
        if (text_.capacity() > std::u16string().capacity())
            sharedText_ = std::make_shared<std::u16string>(std::move(text_));
        else
            sharedText_ = std::make_shared<std::u16string>(text_);
    }
    return {sharedText_, static_cast<std::size_t>(tokenText.data() - textData_), tokenText.size()};
}

TacToken TacBaseScanner::Kept(TacTokenDraft& draft) {
    TacToken token{draft.Kind, draft.Pos, draft.Col, draft.Line, {}};
    const std::u16string_view text = text_;
    const auto at = static_cast<std::size_t>(draft.Pos);
    const std::size_t size = draft.Text.size();
    // Most tokens are a few code units, compared in place; a long one by memcmp, as the comparison of char16_t
    // strings goes a code unit at a time.
    const auto stands = [&] {
        const char16_t* written = text.data() + at;
        if (size > 8) return std::memcmp(written, draft.Text.data(), size * sizeof(char16_t)) == 0;
        for (std::size_t i = 0; i < size; ++i)
            if (written[i] != draft.Text[i]) return false;
        return true;
    };
    if (draft.Pos >= 0 && at + size <= text.size() && stands())
        token.Text = text.substr(at, size);
    else
        token.Text = ownTexts_.emplace_front(std::move(draft.Text));
    return token;
}

TacTokenDraft TacBaseScanner::StartToken() const {
    TacTokenDraft token;
    token.Pos = Pos;
    token.Col = Pos - LineStart + 1;
    token.Line = Line;
    return token;
}

} // namespace velmar
