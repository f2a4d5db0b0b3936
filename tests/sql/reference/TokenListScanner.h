#pragma once

#include "sql/engine/BaseScanner.h"

#include <string>
#include <utility>
#include <vector>

namespace velmar::test {

// Hands the parser a list of token kinds and texts as they are, with no text to scan: the way to give a
// grammar token sequences no scanner of its dialect would make, such as the mutations of a derivation.
class TokenListScanner : public TacBaseScanner {
public:
    void SetTokens(std::vector<std::pair<int, std::u16string>> tokens) {
        tokens_ = std::move(tokens);
        next_ = 0;
        TacBaseScanner::Tokenize(u"");
    }

protected:
    void LookupKeyword(TacTokenDraft&) override {}
    void InitStartStates(TacStartStates&) override {}
    TacTokenDraft ReadToken() override {
        TacTokenDraft token;
        if (next_ < tokens_.size()) {
            token.Kind = tokens_[next_].first;
            token.Text = tokens_[next_].second;
            token.Pos = static_cast<int>(next_);
            token.Line = 1;
            token.Col = token.Pos + 1;
            ++next_;
        }
        return token;
    }

private:
    std::vector<std::pair<int, std::u16string>> tokens_;
    std::size_t next_ = 0;
};

} // namespace velmar::test
