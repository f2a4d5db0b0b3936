/*
 * Generates token lists from a grammar by walking its productions and drawing at each option,
 * repetition and set of alternatives. The constructor first works out the shortest length of each
 * production, which Derive needs to find its way out once the depth is used up. Derive yields
 * token kinds only; Mutate may then damage them, and Tokens gives them texts, some taken from the
 * words that guards test. VersionsTested collects the server versions at which a guard may change
 * its answer.
 */
#include "sql/reference/RandomDerivation.h"

#include "rtl/Unicode.h"

#include <algorithm>
#include <limits>
#include <set>

namespace velmar::test {

namespace {

// A quarter of the int range keeps sums such as kUnreachable + 1 in ShortestBranch from
// overflowing, while staying far above real lengths.
constexpr int kUnreachable = std::numeric_limits<int>::max() / 4;
// Below the depth bound the shortest branches are taken; ties among them may still circle, which this many
// further levels cut off.
constexpr int kWayOutLevels = 64;
// Three rounds on average, which is where lists start to be read several ways.
constexpr int kMostRounds = 8;

// A branch's own guard is visited before those nested in its items. Branches that test no version
// or text are visited too, so the visitor has to sort them out.
void VisitGuards(const std::vector<TacGrammarElement>& items, const std::function<void(const TacGuard&)>& visit) {
    for (const TacGrammarElement& element : items)
        for (const TacBranch& branch : element.Branches) {
            visit(branch.Guard);
            VisitGuards(branch.Items, visit);
        }
}

void CollectTokens(const std::vector<TacGrammarElement>& items, std::set<int>& kinds) {
    for (const TacGrammarElement& element : items) {
        if (element.ElementType == TacGrammarElement::Type::Token) kinds.insert(element.Token);
        for (const TacBranch& branch : element.Branches) CollectTokens(branch.Items, kinds);
    }
}

void VisitGuards(const TacGrammar& grammar, const std::function<void(const TacGuard&)>& visit) {
    for (const TacProduction& production : grammar.Productions()) VisitGuards(production.Body, visit);
}

} // namespace

RandomDerivation::RandomDerivation(const TacGrammar& grammar, ChoiceSource choose)
    : grammar_(grammar), choose_(std::move(choose)), shortest_(grammar.Productions().size(), kUnreachable) {
    // Repeats until no length falls any more, as a production may use others that come later or
    // itself. For a body of either '(' itself ')' or a single token, the first pass finds the
    // first branch unreachable and the second 1 long, so the length becomes 1; the next pass finds
    // 3 and 1, changes nothing and ends the loop. Lengths only fall and never below 0, so the loop
    // ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t p = 0; p < shortest_.size(); ++p) {
            const int length = Length(grammar.Productions()[p].Body);
            if (length < shortest_[p]) {
                shortest_[p] = length;
                changed = true;
            }
        }
    }
    std::set<std::u16string> words;
    VisitGuards(grammar,
                [&](const TacGuard& guard) { words.insert(guard.DropNextText.begin(), guard.DropNextText.end()); });
    testedWords_.assign(words.begin(), words.end());
    std::set<int> kinds;
    for (const TacProduction& production : grammar.Productions()) CollectTokens(production.Body, kinds);
    grammarKinds_.assign(kinds.begin(), kinds.end());
}

// Options and repetitions count as 0 because Element emits nothing for them once the depth is used
// up; the two must stay in step.
int RandomDerivation::Length(const std::vector<TacGrammarElement>& items) const {
    // Wide enough that several unreachable lengths add up without overflowing before the clamp.
    long long total = 0;
    for (const TacGrammarElement& element : items) {
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token: total += 1; break;
        case TacGrammarElement::Type::Production:
            total += shortest_[static_cast<std::size_t>(element.Production)];
            break;
        case TacGrammarElement::Type::Option:
        case TacGrammarElement::Type::Repetition: break;
        case TacGrammarElement::Type::Alternatives:
            total += Length(element.Branches[ShortestBranch(element)].Items);
            break;
        }
    }
    // The clamp makes a sum with an unreachable part equal to kUnreachable again, so the
    // constructor does not take it for a shorter length.
    return static_cast<int>(std::min<long long>(total, kUnreachable));
}

// The strict comparison lets the first of equally short branches win, so the way out is the same
// on each call.
std::size_t RandomDerivation::ShortestBranch(const TacGrammarElement& element) const {
    std::size_t best = 0;
    int bestLength = kUnreachable + 1;
    for (std::size_t k = 0; k < element.Branches.size(); ++k) {
        const int length = Length(element.Branches[k].Items);
        if (length < bestLength) {
            best = k;
            bestLength = length;
        }
    }
    return best;
}

// The kinds gathered before a TooDeep are discarded, so the caller gets a whole derivation or
// none.
std::optional<std::vector<int>> RandomDerivation::Derive(int production, int depth) {
    std::vector<int> kinds;
    try {
        Sequence(grammar_.Productions()[static_cast<std::size_t>(production)].Body, depth, kinds);
    } catch (const TooDeep&) {
        return std::nullopt;
    }
    return kinds;
}

void RandomDerivation::Sequence(const std::vector<TacGrammarElement>& items, int depth, std::vector<int>& kinds) {
    for (const TacGrammarElement& element : items) Element(element, depth, kinds);
}

void RandomDerivation::Element(const TacGrammarElement& element, int depth, std::vector<int>& kinds) {
    const bool free = depth > 0;
    switch (element.ElementType) {
    case TacGrammarElement::Type::Token: kinds.push_back(element.Token); return;
    case TacGrammarElement::Type::Production:
        // Only entering a production lowers the depth; options, repetitions and alternatives pass
        // it on unchanged. A production met at depth -64 is still entered, and one met in its
        // body, at -65, gives up the derivation.
        if (depth < -kWayOutLevels) throw TooDeep{};
        Sequence(grammar_.Productions()[static_cast<std::size_t>(element.Production)].Body, depth - 1, kinds);
        return;
    case TacGrammarElement::Type::Option:
        if (free && choose_(2) == 1) Sequence(element.Branches[0].Items, depth, kinds);
        return;
    case TacGrammarElement::Type::Repetition:
        // Testing free first means that no choice is drawn once the depth is used up.
        for (int rounds = 0; free && rounds < kMostRounds && choose_(4) != 0; ++rounds)
            Sequence(element.Branches[0].Items, depth, kinds);
        return;
    case TacGrammarElement::Type::Alternatives: {
        const std::size_t branch =
            free ? choose_(static_cast<unsigned>(element.Branches.size())) : ShortestBranch(element);
        Sequence(element.Branches[branch].Items, depth, kinds);
        return;
    }
    }
}

void RandomDerivation::Mutate(std::vector<int>& kinds) {
    // Mostly a kind the rules use, so that the mutation lands where some path can take it.
    const auto randomKind = [&] {
        // The 1 + keeps kind 0 out: with 50 kinds the result lies between 1 and 49. This branch
        // also serves a grammar whose rules hold no token.
        if (choose_(8) == 0 || grammarKinds_.empty())
            return 1 + static_cast<int>(choose_(static_cast<unsigned>(grammar_.Vocabulary().KindCount() - 1)));
        return grammarKinds_[choose_(static_cast<unsigned>(grammarKinds_.size()))];
    };
    if (kinds.empty()) {
        kinds.push_back(randomKind());
        return;
    }
    const auto at = static_cast<std::size_t>(choose_(static_cast<unsigned>(kinds.size())));
    // Erasing or inserting invalidates this iterator, so each case returns right after its change.
    const auto place = kinds.begin() + static_cast<std::ptrdiff_t>(at);
    switch (choose_(4)) {
    case 0: kinds.erase(place); return;
    case 1: kinds.insert(place, *place); return;
    // At the last token there is no neighbour to swap with, so the mutation leaves the list as it
    // was.
    case 2:
        if (at + 1 < kinds.size()) std::swap(kinds[at], kinds[at + 1]);
        return;
    default: *place = randomKind(); return;
    }
}

std::vector<std::pair<int, std::u16string>> RandomDerivation::Tokens(const std::vector<int>& kinds,
                                                                     const std::vector<std::u16string>& words) {
    std::vector<std::pair<int, std::u16string>> tokens;
    for (int kind : kinds) {
        // The kind stays as derived and only the text is replaced, so a guard on the text is tried
        // at places the grammar allows.
        if (!words.empty() && choose_(4) == 0) {
            // Now and then in capitals, which the guards must not tell apart for ASCII letters.
            std::u16string word = words[choose_(static_cast<unsigned>(words.size()))];
            if (choose_(2) == 0)
                for (char16_t& c : word)
                    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
            tokens.emplace_back(kind, word);
            continue;
        }
        std::string name = grammar_.Vocabulary().NameOf(kind);
        // A quoted name loses its quotes, so '(' in quotes becomes the text (. Other names serve
        // as the text unchanged, and the size test keeps a name from becoming empty.
        if (name.size() > 2 && name.front() == '\'' && name.back() == '\'') name = name.substr(1, name.size() - 2);
        tokens.emplace_back(kind, Utf8ToUtf16(name));
    }
    return tokens;
}

// The neighbours put a version on either side of each test: a guard on 12 adds 11, 12 and 13. The
// 0 is there from the start, so the result is never empty and callers may index it; the set drops
// duplicates and sorts.
std::vector<int> VersionsTested(const TacGrammar& grammar) {
    std::set<int> versions{0};
    VisitGuards(grammar, [&](const TacGuard& guard) {
        if (guard.Version == TacGuard::VersionTest::None) return;
        for (int near : {guard.VersionNumber - 1, guard.VersionNumber, guard.VersionNumber + 1}) versions.insert(near);
    });
    return {versions.begin(), versions.end()};
}

} // namespace velmar::test
