#pragma once

#include "sql/engine/Grammar.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmar::test {

// A source of random choices: a number below the bound it is given (which is at least 1).
using ChoiceSource = std::function<unsigned(unsigned bound)>;

// Random token sequences of a grammar: derivations from a production, choosing options, rounds and branches
// at random up to a nesting depth and the shortest way out below it, and one-token mutations of them.
// Guards are not consulted, so a derivation may well be refused.
class RandomDerivation {
public:
    RandomDerivation(const TacGrammar& grammar, ChoiceSource choose);

    // The token kinds of one derivation, the end of the text left out; nullopt when no short way out of the
    // nesting was found.
    std::optional<std::vector<int>> Derive(int production, int depth);
    // Deletes a token, doubles one, swaps one with its neighbour or puts a random kind in its place.
    void Mutate(std::vector<int>& kinds);
    // A text for each kind: its word or punctuation, now and then one of the words.
    std::vector<std::pair<int, std::u16string>> Tokens(const std::vector<int>& kinds,
                                                       const std::vector<std::u16string>& words);
    // The words the grammar's token-text guards name.
    const std::vector<std::u16string>& TestedWords() const { return testedWords_; }

private:
    void Sequence(const std::vector<TacGrammarElement>& items, int depth, std::vector<int>& kinds);
    void Element(const TacGrammarElement& element, int depth, std::vector<int>& kinds);
    std::size_t ShortestBranch(const TacGrammarElement& element) const;
    int Length(const std::vector<TacGrammarElement>& items) const;
    struct TooDeep {};

    const TacGrammar& grammar_;
    ChoiceSource choose_;
    std::vector<int> shortest_; // per production, the fewest tokens it can derive
    std::vector<std::u16string> testedWords_;
    std::vector<int> grammarKinds_; // the kinds the rules name
};

// The server versions worth parsing with: 0 and the numbers next to those the grammar's guards test.
std::vector<int> VersionsTested(const TacGrammar& grammar);

} // namespace velmar::test
