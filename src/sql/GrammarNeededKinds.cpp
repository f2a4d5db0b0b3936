#include "sql/Grammar.h"
#include "sql/GrammarFirstFollow.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velmar {

namespace {

constexpr int kEndKind = 0;

struct FoundNeed {
    TacKindSet Kinds;
    int After = 0;
};

// Follows the one way the branch goes before a token of the kind down the first items of the productions it enters,
// through alternatives that one branch alone admits the kind to, and past that token where a production comes right
// after it. Of the productions entered on the way, the one with the fewest kinds that may come right after it, the end
// of the text not among them. The walk stops where the way forks, passes an option, a repetition or a parser flag, or enters a
// production that can match nothing, whose first items a path may pass by.
std::optional<FoundNeed> NeedOf(const std::vector<TacProduction>& productions, const TacBranch& branch,
                                const TacKindSet& exit, int kind) {
    std::vector<TacRestOfSequence> rests;
    const std::vector<TacGrammarElement>* items = &branch.Items;
    std::size_t at = 0;
    int after = 0;
    std::optional<FoundNeed> found;
    // Left recursion is ruled out, so each step enters a production not entered before.
    for (std::size_t steps = 0; steps <= productions.size() && at < items->size(); ++steps) {
        const TacGrammarElement& element = (*items)[at];
        if (element.SetsFlag) break;
        if (element.ElementType == TacGrammarElement::Type::Token && after == 0 && element.Token == kind) {
            after = 1;
            ++at;
            continue;
        }
        rests.push_back({items, at + 1});
        if (element.ElementType == TacGrammarElement::Type::Alternatives && after == 0) {
            const std::span<const std::uint16_t> open = element.BranchesAdmitting(kind);
            if (open.size() != 1) break;
            items = &element.Branches[open.front()].Items;
            at = 0;
            continue;
        }
        if (element.ElementType != TacGrammarElement::Type::Production) break;
        TacFirstInfo next = FirstOfRests(productions, rests);
        if (next.Nullable) next.Kinds.AddAll(exit);
        // The end of the text is always there to be found.
        if (!next.Kinds.Contains(kEndKind) && (!found || next.Kinds.Count() < found->Kinds.Count()))
            found = FoundNeed{next.Kinds, after};
        const TacProduction& production = productions[static_cast<std::size_t>(element.Production)];
        // Past a token, the kind that opens the production's branches is not known.
        if (after != 0 || production.Nullable) break;
        items = &production.Body;
        at = 0;
    }
    return found;
}

} // namespace

// Each set of kinds that a branch needs is numbered once, so that a parse finds the last token of one of its kinds
// once and reads it for every branch that needs the set.
void TacGrammar::ComputeNeeds() {
    const auto number = [&](const TacKindSet& kinds) {
        const auto found = std::ranges::find(neededKinds_, kinds);
        if (found != neededKinds_.end()) return static_cast<int>(found - neededKinds_.begin());
        neededKinds_.push_back(kinds);
        return static_cast<int>(neededKinds_.size() - 1);
    };
    for (TacProduction& p : productions_)
        ForEachElement(p.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Alternatives || element.Branches.size() < 2) return;
            for (TacBranch& branch : element.Branches)
                for (const int kind : FirstOfSequence(productions_, branch.Items).Kinds.Kinds())
                    if (const auto need = NeedOf(productions_, branch, element.Exit, kind))
                        branch.Needs.Add(kind, {number(need->Kinds), need->After});
        });
}

} // namespace velmar
