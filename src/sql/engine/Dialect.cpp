#include "sql/engine/Dialect.h"

#include "sql/engine/BaseParser.h"

#include <string_view>

namespace velmar {

bool TacDialect::IsKeyword(std::u16string_view text) const {
    // Longer than any keyword; a fixed buffer keeps the test free of allocations, since it runs for every name
    // written.
    constexpr std::size_t kLongestWord = 64;
    if (text.size() > kLongestWord) return false;
    char upper[kLongestWord];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Every keyword is ASCII.
        if (c > 0x7F) return false;
        upper[i] = static_cast<char>(c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c);
    }
    return Vocabulary().Find(std::string_view(upper, text.size())) >= 0;
}

const TacGrammar& TacDialect::Grammar() const {
    std::call_once(grammarRead_, [this] { grammar_ = std::make_unique<const TacGrammar>(grammarText_, Vocabulary()); });
    return *grammar_;
}

std::unique_ptr<TacBaseParser> TacDialect::CreateParser(const TacBaseScanner& scanner) const {
    auto parser = std::make_unique<TacBaseParser>(Grammar(), scanner);
    if (configureParser_) configureParser_(*parser);
    return parser;
}

} // namespace velmar
