/*
 * Builds one input from the choices it is given and has the engine's parsers compared on it. The
 * settings are drawn first, since the derivation starts from the chosen entry; then come the token
 * kinds, their mutations, the word lists and the token texts, and CompareWithReference gives the
 * verdict. An empty result also covers inputs given up on the way, so it does not prove that a
 * comparison took place.
 */
#include "sql/reference/RandomComparison.h"

#include "rtl/Unicode.h"
#include "sql/reference/Differential.h"
#include "sql/reference/TokenListScanner.h"

namespace velmar::test {

namespace {

// Longer inputs make the reference slow without finding more.
constexpr std::size_t kMostTokens = 40;
// What the token-text lists are made of: ASCII words in either case and words with other letters, which
// compare exactly.
const std::u16string kListWords[] = {u"eq", u"NE", u"lt", u"\u00e9gal", u"\u00c9GAL"};

} // namespace

std::string CompareOnRandomInput(const TacGrammar& grammar, const ChoiceSource& choose, int depth,
                                 bool smallNestingLimit) {
    std::vector<TacParseEntry> entries;
    for (int e = 0; e < kParseEntryCount; ++e)
        if (grammar.EntryProduction(static_cast<TacParseEntry>(e)) >= 0)
            entries.push_back(static_cast<TacParseEntry>(e));
    if (entries.empty()) return {};
    ParserSettings settings;
    settings.Entry = entries[choose(static_cast<unsigned>(entries.size()))];
    settings.FullCondition = choose(2) == 0;
    settings.ConditionLeftOperand = choose(2) == 1;
    settings.DenyIntoClause = choose(2) == 1;
    const std::vector<int> versions = VersionsTested(grammar);
    settings.ServerVersionNumber = versions[choose(static_cast<unsigned>(versions.size()))];
    // The inner draw picks the range, 2 to 9 or 2 to 31, so low limits come up more often than
    // high ones.
    if (smallNestingLimit) settings.NestingLimit = 2 + static_cast<int>(choose(choose(2) == 0 ? 8 : 30));

    RandomDerivation derivation(grammar, choose);
    std::optional<std::vector<int>> kinds = derivation.Derive(grammar.EntryProduction(settings.Entry), depth);
    if (!kinds) return {};
    for (unsigned mutations = choose(3); mutations > 0; --mutations) derivation.Mutate(*kinds);
    if (kinds->size() > kMostTokens) return {};

    std::vector<std::u16string> words = derivation.TestedWords();
    for (const std::string& name : grammar.TextListNames()) {
        std::vector<std::u16string>& list = settings.TextLists[name];
        for (unsigned count = choose(4); count > 0; --count) list.push_back(kListWords[choose(std::size(kListWords))]);
        // The list words join the words of the guards, so that tokens can carry a text that a list
        // contains. A word drawn twice stays in twice and is picked more often.
        words.insert(words.end(), list.begin(), list.end());
    }
    TokenListScanner scanner;
    scanner.SetTokens(derivation.Tokens(*kinds, words));
    std::string difference = CompareWithReference(grammar, scanner, settings);
    if (difference.empty()) return {};
    difference += "\ntokens:";
    for (const TacToken& token : scanner.Tokens())
        difference += " " + grammar.Vocabulary().NameOf(token.Kind) + "(" + Utf16ToUtf8(token.Text) + ")";
    return difference;
}

} // namespace velmar::test
