#include "sql/engine/Dialect.h"

#include "sql/engine/BaseParser.h"

namespace velmar {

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
