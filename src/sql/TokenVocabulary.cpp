/*
 * Translates between token names and kind numbers through two maps filled in the constructor,
 * explicit entries before keywords.
 */
#include "sql/TokenVocabulary.h"

#include "rtl/Unicode.h"

namespace velmar {

TacTokenVocabulary::TacTokenVocabulary(const TacKeywordTable& keywords, std::initializer_list<Entry> others,
                                       int unknownKind)
    : UnknownKind_(unknownKind)
{
    for (const Entry& entry : others) {
        ByName_.emplace(entry.Name, entry.Kind);
        ByKind_.emplace(entry.Kind, entry.Name);
    }
    for (const TacKeyword& keyword : keywords.Entries()) {
        std::string word = AnsiUpperCase(Utf16ToUtf8(keyword.Word));
        // The first name given to a kind stays; a further keyword of that kind is added to neither
        // map.
        if (ByKind_.count(keyword.Kind))
            continue;
        ByName_.emplace(word, keyword.Kind);
        ByKind_.emplace(keyword.Kind, word);
    }
    ByName_.emplace("EOF", 0);
    ByKind_.emplace(0, "EOF");
}

int TacTokenVocabulary::Find(std::string_view name) const
{
    auto it = ByName_.find(std::string(name));
    return it == ByName_.end() ? -1 : it->second;
}

std::string TacTokenVocabulary::NameOf(int kind) const
{
    auto it = ByKind_.find(kind);
    // A kind without a name still gets a text, so an unnamed 57 gives "#57".
    return it == ByKind_.end() ? "#" + std::to_string(kind) : it->second;
}

} // namespace velmar
