/*
 * Fills two maps, from token name to kind and from kind to name, and answers lookups from them.
 * Both are filled with emplace, which keeps the entry already there, so the order of filling
 * settles every clash: named classes, punctuation, keywords, the end token, and last the words
 * given to AddWords.
 */
#include "sql/engine/TokenVocabulary.h"

#include "rtl/Unicode.h"

#include <algorithm>
#include <utility>

namespace velmar {

TacTokenVocabulary::TacTokenVocabulary(const TacKeywordTable& keywords, std::initializer_list<Entry> others,
                                       int unknownKind)
    : TacTokenVocabulary(keywords, others, TacPunctuationTable::None(), unknownKind) {}

// A name the classes and punctuation give a kind comes before the keyword table's word for it.
TacTokenVocabulary::TacTokenVocabulary(const TacKeywordTable& keywords, std::initializer_list<Entry> others,
                                       const TacPunctuationTable& punctuation, int unknownKind)
    : unknownKind_(unknownKind) {
    for (const Entry& entry : others) {
        byName_.emplace(entry.Name, entry.Kind);
        byKind_.emplace(entry.Kind, entry.Name);
    }
    for (const TacPunctuation& mark : punctuation.Marks()) {
        // The quotes are part of the name: the mark <= is stored as '<=' and Find has to be asked
        // for it with them.
        std::string name = "'" + Utf16ToUtf8(mark.Chars) + "'";
        byName_.emplace(name, mark.Kind);
        byKind_.emplace(mark.Kind, std::move(name));
    }
    for (const TacKeyword& keyword : keywords.Entries()) {
        // Recorded before the skip below, so KeywordKinds also lists a keyword kind that already
        // has a class or punctuation name.
        if (std::find(keywordKinds_.begin(), keywordKinds_.end(), keyword.Kind) == keywordKinds_.end())
            keywordKinds_.push_back(keyword.Kind);
        std::string word = AnsiUpperCase(Utf16ToUtf8(keyword.Word));
        if (byKind_.count(keyword.Kind)) continue;
        byName_.emplace(word, keyword.Kind);
        byKind_.emplace(keyword.Kind, word);
    }
    byName_.emplace("EOF", 0);
    byKind_.emplace(0, "EOF");
}

// Leaves keywordKinds_ alone, so KeywordKinds does not report these words.
void TacTokenVocabulary::AddWords(std::span<const TacKeyword> words) {
    for (const TacKeyword& word : words) {
        std::string name = AnsiUpperCase(Utf16ToUtf8(word.Word));
        byName_.emplace(name, word.Kind);
        byKind_.emplace(word.Kind, name);
    }
}

// The match is exact, case included: a keyword stored as "SELECT" is not found as "select".
int TacTokenVocabulary::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

std::string TacTokenVocabulary::NameOf(int kind) const {
    auto it = byKind_.find(kind);
    // A kind without a name still gives readable text, such as "#57" for 57.
    return it == byKind_.end() ? "#" + std::to_string(kind) : it->second;
}

std::string TacTokenVocabulary::NamesOf(const std::vector<int>& kinds) const {
    std::string text;
    for (int kind : kinds) {
        if (!text.empty()) text += ", ";
        text += NameOf(kind);
    }
    return text.empty() ? "nothing" : text;
}

} // namespace velmar
