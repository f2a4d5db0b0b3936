#include "sql/BaseScanner.h"

#include "rtl/Unicode.h"

#include <algorithm>

namespace velmar {

void TacBuffer::SetText(std::u16string_view text)
{
    Chars_.assign(text);
    Position_ = 0;
}

void TacBuffer::SetPosition(std::int32_t value)
{
    Position_ = std::min(value, Length());
}

std::u16string TacBuffer::GetString(std::int32_t from, std::int32_t to) const
{
    return Chars_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

void TacCharSet::SetFlag(char16_t c, bool value)
{
    if (c < 128) {
        Ascii_[c] = value ? 1 : 0;
        return;
    }
    auto it = std::find(Others_.begin(), Others_.end(), c);
    if (value && it == Others_.end())
        Others_.push_back(c);
    else if (!value && it != Others_.end())
        Others_.erase(it);
}

TacStartTable::TacStartTable()
{
    Keys_.reserve(AsciiIndex_.size());
    States_.reserve(AsciiIndex_.size());
}

int TacStartTable::IndexOf(char16_t c) const
{
    if (c < 128)
        return AsciiIndex_[c];
    auto it = std::find(Keys_.begin(), Keys_.end(), c);
    return it == Keys_.end() ? -1 : static_cast<int>(it - Keys_.begin());
}

std::uint16_t TacStartTable::GetState(char16_t c) const
{
    int index = IndexOf(c);
    return index < 0 ? DefaultState : States_[static_cast<std::size_t>(index)];
}

int TacStartTable::SetState(char16_t c, std::uint16_t state)
{
    int index = IndexOf(c);
    if (index < 0)
        return Append(c, state);
    States_[static_cast<std::size_t>(index)] = state;
    return index;
}

int TacStartTable::Append(char16_t c, std::uint16_t state)
{
    Keys_.push_back(c);
    States_.push_back(state);
    int index = static_cast<int>(Keys_.size()) - 1;
    if (c < 128 && AsciiIndex_[c] < 0)
        AsciiIndex_[c] = static_cast<std::int16_t>(index);
    return index;
}

char16_t LowerCaseNonAscii(char16_t c)
{
    std::u16string lower = WideLowerCase(std::u16string(1, c));
    return lower.empty() ? c : lower[0];
}

namespace {

// The token list of the last scanner destroyed on this thread, empty, kept for its capacity: a fresh list
// for a long text would be mapped and faulted in on every scan.
thread_local std::vector<TacToken> tSpareTokens;

} // namespace

TacBaseScanner::TacBaseScanner()
{
    IgnoreSet.SetFlag(u' ', true);
}

TacBaseScanner::~TacBaseScanner()
{
    if (Tokens_.capacity() > tSpareTokens.capacity()) {
        Tokens_.clear();
        tSpareTokens.swap(Tokens_);
    }
}

void TacBaseScanner::Tokenize(std::u16string_view text)
{
    Buffer = std::make_unique<TacBuffer>();
    Buffer->SetText(text);
    Pos = -1;
    Line = 1;
    LineStart = 0;
    PendingLineBreaks = 0;
    NextChar();
    Tokens_.clear();
    if (Tokens_.capacity() < tSpareTokens.capacity())
        Tokens_.swap(tSpareTokens);
    Tokens_.reserve(text.size() / 3 + 1);
    do {
        Tokens_.push_back(ReadToken());
    } while (Tokens_.back().Kind != 0);
    Tokens_.back().Text = u"EOF";
    Buffer.reset();
}

// Every line break reaches the token reader as one CR: CR LF, a lone CR and a lone LF each count once.
// An LF directly followed by CR is no break of its own; the CR after it is.
void TacBaseScanner::NextChar()
{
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
    if (Ch != kEnd)
        Ch = LowerCaseChar(static_cast<char16_t>(Ch));
}

TacToken TacBaseScanner::StartToken() const
{
    TacToken token;
    token.Pos = Pos;
    token.Col = Pos - LineStart + 1;
    token.Line = Line;
    return token;
}

} // namespace velmar
