#include "sql/BaseScanner.h"

#include "rtl/Unicode.h"

#include <algorithm>

namespace velmar {

void TacBuffer::SetText(std::u16string_view text) {
    chars_.assign(text);
    position_ = 0;
}

void TacBuffer::SetPosition(std::int32_t value) { position_ = std::min(value, Length()); }

std::u16string TacBuffer::GetString(std::int32_t from, std::int32_t to) const {
    return chars_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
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
    int index = IndexOf(c);
    if (index < 0) return Append(c, state);
    states_[static_cast<std::size_t>(index)] = state;
    return index;
}

int TacStartTable::Append(char16_t c, std::uint16_t state) {
    keys_.push_back(c);
    states_.push_back(state);
    int index = static_cast<int>(keys_.size()) - 1;
    if (c < 128 && asciiIndex_[c] < 0) asciiIndex_[c] = static_cast<std::int16_t>(index);
    return index;
}

char16_t LowerCaseNonAscii(char16_t c) {
    std::u16string lower = WideLowerCase(std::u16string(1, c));
    return lower.empty() ? c : lower[0];
}

namespace {

// The token list of the last scanner destroyed on this thread, empty, kept for its capacity: a fresh list
// for a long text would be mapped and faulted in on every scan. A list with room for more than kKeptTokens
// tokens (12 MB; a statement of some 700 KB) is freed instead, so that one very long statement does not hold
// the thread's memory.
thread_local std::vector<TacToken> tSpareTokens;
constexpr std::size_t kKeptTokens = std::size_t{1} << 18;

} // namespace

const TacToken& TacBaseScanner::NoTextEnd() {
    static const TacToken end{0, 0, 1, 1, u"EOF"};
    return end;
}

TacBaseScanner::TacBaseScanner() { IgnoreSet.SetFlag(u' ', true); }

TacBaseScanner::~TacBaseScanner() {
    if (tokens_.capacity() > tSpareTokens.capacity() && tokens_.capacity() <= kKeptTokens) {
        tokens_.clear();
        tSpareTokens.swap(tokens_);
    }
}

void TacBaseScanner::Tokenize(std::u16string_view text) {
    Buffer = std::make_unique<TacBuffer>();
    Buffer->SetText(text);
    Pos = -1;
    Line = 1;
    LineStart = 0;
    PendingLineBreaks = 0;
    NextChar();
    tokens_.clear();
    if (tokens_.capacity() < tSpareTokens.capacity()) tokens_.swap(tSpareTokens);
    tokens_.reserve(text.size() / 3 + 1);
    do {
        tokens_.push_back(ReadToken());
    } while (tokens_.back().Kind != 0);
    tokens_.back().Text = u"EOF";
    Buffer.reset();
}

// Every line break reaches the token reader as one CR: CR LF, a lone CR and a lone LF each count once.
// An LF directly followed by CR is no break of its own; the CR after it is.
void TacBaseScanner::NextChar() {
    if (PendingLineBreaks > 0) {
        Ch = kLineBreak;
        --PendingLineBreaks;
        CharStart = -1;
    } else {
        CharStart = Buffer->Position();
        Ch = Buffer->Read();
        ++Pos;
        bool lineBreak = false;
        if (Ch == 10) {
            if (Buffer->Peek() != 13) {
                Ch = kLineBreak;
                lineBreak = true;
            }
        } else if (Ch == 13) {
            if (Buffer->Peek() == 10) {
                Buffer->Read();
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

TacToken TacBaseScanner::StartToken() const {
    TacToken token;
    token.Pos = Pos;
    token.Col = Pos - LineStart + 1;
    token.Line = Line;
    return token;
}

} // namespace velmar
