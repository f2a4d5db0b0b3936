#include "sql/engine/Grammar.h"
#include "sql/engine/GrammarFirstFollow.h"

#include <algorithm>
#include <span>
#include <vector>

namespace velmar {

namespace {

constexpr int kEndKind = 0;

// Every production a path enters on its way must be followed by a token of the kinds that may come right after it.
struct FoundNeeds {
    struct Set {
        TacKindSet Kinds;
        int Follows = -1; // the production, where the path enters it before it takes a token
        int FollowsNext = -1; // the production, where the path enters it right after it took the token
    };
    std::vector<Set> Sets;
    int After = 0;
    std::vector<int> EnteredAtToken;
};

// Follows the one way the branch goes before a token of the kind down the first items of the productions it enters,
// through alternatives that one branch alone admits the kind to, and past that token where a production comes right
// after it. For the productions entered on the way, the sets of kinds that may come right after one of them, the end
// of the text not among them, the fewest kinds first; a set that holds one listed before it is left out. The walk stops
// where the way forks, passes an option, a repetition or a parser flag, or enters a production that can match nothing,
// whose first items a path may pass by. The productions entered before the token are listed up to the first branch
// whose guard could stop the path.
FoundNeeds NeedsOf(const std::vector<TacProduction>& productions, const TacBranch& branch, const TacKindSet& exit,
                   int kind) {
    std::vector<TacRestOfSequence> rests;
    const std::vector<TacGrammarElement>* items = &branch.Items;
    std::size_t at = 0;
    FoundNeeds found;
    bool unguarded = true;
    // Left recursion is ruled out, so each step enters a production not entered before.
    for (std::size_t steps = 0; steps <= productions.size() && at < items->size(); ++steps) {
        const TacGrammarElement& element = (*items)[at];
        if (element.SetsFlag) break;
        if (element.ElementType == TacGrammarElement::Type::Token && found.After == 0 && element.Token == kind) {
            found.After = 1;
            ++at;
            continue;
        }
        rests.push_back({items, at + 1});
        if (element.ElementType == TacGrammarElement::Type::Alternatives && found.After == 0) {
            const std::span<const std::uint16_t> open = element.BranchesAdmitting(kind);
            if (open.size() != 1) break;
            // The branch admits the kind already; a guard that tests more could stop the path.
            unguarded = unguarded && element.Branches[open.front()].Guard.NextKindOnly;
            items = &element.Branches[open.front()].Items;
            at = 0;
            continue;
        }
        if (element.ElementType != TacGrammarElement::Type::Production) break;
        TacFirstInfo next = FirstOfRests(productions, rests);
        if (next.Nullable) next.Kinds.AddAll(exit);
        const bool atToken = found.After == 0;
        if (atToken && unguarded) found.EnteredAtToken.push_back(element.Production);
        // The end of the text is always there to be found.
        if (!next.Kinds.Contains(kEndKind))
            found.Sets.push_back({next.Kinds, atToken ? element.Production : -1, atToken ? -1 : element.Production});
        const TacProduction& production = productions[static_cast<std::size_t>(element.Production)];
        // Past a token, the kind that opens the production's branches is not known.
        if (found.After != 0 || production.Nullable) break;
        items = &production.Body;
        at = 0;
    }
    std::ranges::stable_sort(found.Sets, {}, [](const FoundNeeds::Set& set) { return set.Kinds.Count(); });
    std::vector<FoundNeeds::Set> kept;
    for (const FoundNeeds::Set& set : found.Sets)
        if (kept.size() < TacBranchNeed::kMaxSets && std::ranges::none_of(kept, [&](const FoundNeeds::Set& smaller) {
                return smaller.Kinds.KindsNotIn(set.Kinds).empty();
            }))
            kept.push_back(set);
    found.Sets = std::move(kept);
    return found;
}

} // namespace

// Each set of kinds that a branch needs is numbered once, so that a parse finds the last token of one of its kinds
// once and reads it for every branch that needs the set.
void TacGrammar::ComputeNeeds() {
    const auto number = [&](const TacKindSet& kinds) {
        const auto found =
            std::ranges::find_if(neededKinds_, [&](const TacKindSet& set) { return set.SameKinds(kinds); });
        if (found != neededKinds_.end()) return static_cast<int>(found - neededKinds_.begin());
        neededKinds_.push_back(kinds);
        return static_cast<int>(neededKinds_.size() - 1);
    };
    for (TacProduction& p : productions_)
        ForEachElement(p.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Alternatives || element.Branches.size() < 2) return;
            for (TacBranch& branch : element.Branches)
                for (const int kind : FirstOfSequence(productions_, branch.Items).Kinds.Kinds()) {
                    const FoundNeeds found = NeedsOf(productions_, branch, element.Exit, kind);
                    if (!found.EnteredAtToken.empty()) branch.EnteredAtToken.Add(kind, found.EnteredAtToken);
                    if (found.Sets.empty()) continue;
                    TacBranchNeed need;
                    need.After = found.After;
                    for (std::size_t k = 0; k < found.Sets.size(); ++k) {
                        need.Sets[k] = number(found.Sets[k].Kinds);
                        need.Follows[k] = found.Sets[k].Follows;
                        need.FollowsNext[k] = found.Sets[k].FollowsNext;
                    }
                    branch.Needs.Add(kind, need);
                }
        });
}

} // namespace velmar
