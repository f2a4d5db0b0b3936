/*
 * Builds the dialect's grammar on first use, once even across threads; parsers keep a reference,
 * so the dialect must outlive them.
 */
#include "sql/Dialect.h"

namespace velmar {

const TacGrammar& TacDialect::Grammar() const {
    std::call_once(GrammarRead_, [this] { Grammar_ = std::make_unique<const TacGrammar>(GrammarText_, Vocabulary()); });
    return *Grammar_;
}

std::unique_ptr<TacBaseParser> TacDialect::CreateParser(const TacBaseScanner& scanner) const {
    return std::make_unique<TacBaseParser>(Grammar(), scanner);
}

} // namespace velmar
