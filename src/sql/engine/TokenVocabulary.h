#pragma once

#include "sql/engine/PunctuationTable.h"
#include "sql/engine/ScannerKit.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmar {

// The names a grammar file gives a dialect's tokens: keywords in capitals, punctuation in single quotes,
// token classes in lower case.
class TacTokenVocabulary {
public:
    struct Entry {
        std::string Name;
        int Kind;
    };

    // Every keyword of the table under its upper-case word, plus the named classes and punctuation.
    TacTokenVocabulary(const TacKeywordTable& keywords, std::initializer_list<Entry> others, int unknownKind);
    // The same, with every mark of the punctuation table under its characters in single quotes.
    TacTokenVocabulary(const TacKeywordTable& keywords, std::initializer_list<Entry> others,
                       const TacPunctuationTable& punctuation, int unknownKind);
    // Words that the scanner's automaton reads itself rather than its keyword table, named as keywords are.
    void AddWords(std::span<const TacKeyword> words);

    // -1 when the name is not a token of the dialect.
    int Find(std::string_view name) const;
    // The name of a kind for messages and dumps.
    std::string NameOf(int kind) const;
    // The names joined by commas; "nothing" for no kind.
    std::string NamesOf(const std::vector<int>& kinds) const;
    int KindCount() const { return unknownKind_ + 1; }
    // The kinds of the keyword table, each once, in table order.
    const std::vector<int>& KeywordKinds() const { return keywordKinds_; }

private:
    std::unordered_map<std::string, int> byName_;
    std::unordered_map<int, std::string> byKind_;
    std::vector<int> keywordKinds_;
    int unknownKind_;
};

} // namespace velmar
