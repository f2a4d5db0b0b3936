#pragma once

#include "sql/engine/BaseScanner.h"
#include "sql/engine/Grammar.h"
#include "sql/engine/TokenVocabulary.h"

#include <memory>
#include <mutex>
#include <string_view>

namespace velmar {

class TacBaseParser;

// What the program knows of one SQL dialect: its name, its rank, its scanner and its grammar. Each dialect
// defines one as a constant; the dialect registry collects them, and the build checks each grammar through
// it. The rank is the dialect's place in automatic detection: lower ranks are asked first.
class TacDialect {
public:
    using VocabularyFunction = const TacTokenVocabulary& (*)();
    using ScannerFactory = std::unique_ptr<TacBaseScanner> (*)();
    // Sets up a parser the dialect has just created: the token-text lists its grammar names, for instance.
    using ParserConfiguration = void (*)(TacBaseParser& parser);

    constexpr TacDialect(std::string_view name, int rank, const char* grammarText, VocabularyFunction vocabulary,
                         ScannerFactory createScanner, ParserConfiguration configureParser = nullptr)
        : name_(name), rank_(rank), grammarText_(grammarText), vocabulary_(vocabulary), createScanner_(createScanner),
          configureParser_(configureParser) {}
    TacDialect(const TacDialect&) = delete;
    TacDialect& operator=(const TacDialect&) = delete;

    std::string_view Name() const { return name_; }
    int Rank() const { return rank_; }
    const TacTokenVocabulary& Vocabulary() const { return vocabulary_(); }
    // Whether the text is one of the dialect's keywords, its ASCII letters in any case.
    bool IsKeyword(std::u16string_view text) const;
    std::unique_ptr<TacBaseScanner> CreateScanner() const { return createScanner_(); }
    // The grammar file's text as compiled into the program.
    const char* GrammarText() const { return grammarText_; }
    // Read at first use and kept; a grammar that cannot be read raises EacGrammarError on every call.
    const TacGrammar& Grammar() const;
    // A parser on the dialect's grammar over the scanner's tokens, configured by the dialect.
    std::unique_ptr<TacBaseParser> CreateParser(const TacBaseScanner& scanner) const;

    template <typename Scanner>
    static std::unique_ptr<TacBaseScanner> MakeScanner() {
        return std::make_unique<Scanner>();
    }

private:
    std::string_view name_;
    int rank_;
    const char* grammarText_;
    VocabularyFunction vocabulary_;
    ScannerFactory createScanner_;
    ParserConfiguration configureParser_;
    mutable std::once_flag grammarRead_;
    mutable std::unique_ptr<const TacGrammar> grammar_;
};

} // namespace velmar
