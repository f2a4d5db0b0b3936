#include "sql/engine/Grammar.h"
#include "sql/engine/GrammarFirstFollow.h"

#include <algorithm>
#include <compare>
#include <map>
#include <optional>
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
        int Count = 0; // of the kinds, counted once rather than at every comparison of the sort
        int FollowsNext = -1; // the production, where the path enters it right after it took the token
    };
    std::vector<Set> Sets;
    int After = 0;
    std::vector<int> EnteredAtToken;
};

// One step of the one way a branch goes before a token of a kind: the item it takes the token at, the branch of
// alternatives it enters, or the production it enters.
struct WayStep {
    enum class Move { TakeToken, EnterBranch, EnterProduction } What;
    const std::vector<TacGrammarElement>* Items;
    std::size_t At;
    std::uint16_t Branch = 0;
    auto operator<=>(const WayStep&) const = default;
};

// Follows the one way the branch goes before a token of the kind down the first items of the productions it enters,
// through alternatives that one branch alone admits the kind to, and past that token where a production comes right
// after it. The walk stops where the way forks, passes an option, a repetition or a parser flag, or enters a production
// that can match nothing, whose first items a path may pass by.
void FindWay(const std::vector<TacProduction>& productions, const TacBranch& branch, int kind,
             std::vector<WayStep>& way) {
    way.clear();
    const std::vector<TacGrammarElement>* items = &branch.Items;
    std::size_t at = 0;
    bool tokenTaken = false;
    // Left recursion is ruled out, so each step enters a production not entered before.
    for (std::size_t steps = 0; steps <= productions.size() && at < items->size(); ++steps) {
        const TacGrammarElement& element = (*items)[at];
        if (element.SetsFlag) break;
        if (element.ElementType == TacGrammarElement::Type::Token && !tokenTaken && element.Token == kind) {
            way.push_back({WayStep::Move::TakeToken, items, at});
            tokenTaken = true;
            ++at;
            continue;
        }
        if (element.ElementType == TacGrammarElement::Type::Alternatives && !tokenTaken) {
            const std::span<const std::uint16_t> open = element.BranchesAdmitting(kind);
            if (open.size() != 1) break;
            way.push_back({WayStep::Move::EnterBranch, items, at, open.front()});
            items = &element.Branches[open.front()].Items;
            at = 0;
            continue;
        }
        if (element.ElementType != TacGrammarElement::Type::Production) break;
        way.push_back({WayStep::Move::EnterProduction, items, at});
        const TacProduction& production = productions[static_cast<std::size_t>(element.Production)];
        // Past a token, the kind that opens the production's branches is not known.
        if (tokenTaken || production.Nullable) break;
        items = &production.Body;
        at = 0;
    }
    // Past the last production the way enters, only whether it takes the token counts for what is found along it: the
    // branch that takes it (a name's keyword among hundreds) would tell apart ways that find the same.
    const auto last = std::ranges::find(way.rbegin(), way.rend(), WayStep::Move::EnterProduction, &WayStep::What);
    const bool takesToken =
        std::any_of(way.rbegin(), last, [](const WayStep& step) { return step.What == WayStep::Move::TakeToken; });
    way.erase(last.base(), way.end());
    if (takesToken) way.push_back({WayStep::Move::TakeToken, nullptr, 0});
}

// For the productions entered on the way, the sets of kinds that may come right after one of them, the end of the
// text not among them, the fewest kinds first; a set that holds one listed before it is left out. The productions
// entered before the token are listed up to the first branch whose guard could stop the path. Many kinds go the same
// way (every keyword that may stand as a name), so this is found once per way rather than per kind.
FoundNeeds NeedsAlong(const std::vector<TacProduction>& productions, std::span<const WayStep> way,
                      const TacKindSet& exit) {
    std::vector<TacRestOfSequence> rests;
    FoundNeeds found;
    bool unguarded = true;
    for (const WayStep& step : way) {
        if (step.What == WayStep::Move::TakeToken) {
            found.After = 1;
            continue;
        }
        rests.push_back({step.Items, step.At + 1});
        const TacGrammarElement& element = (*step.Items)[step.At];
        if (step.What == WayStep::Move::EnterBranch) {
            // The branch admits the kind already; a guard that tests more could stop the path.
            unguarded = unguarded && element.Branches[step.Branch].Guard.NextKindOnly;
            continue;
        }
        TacFirstInfo next = FirstOfRests(productions, rests);
        if (next.Nullable) next.Kinds.AddAll(exit);
        const bool atToken = found.After == 0;
        if (atToken && unguarded) found.EnteredAtToken.push_back(element.Production);
        // The end of the text is always there to be found.
        if (!next.Kinds.Contains(kEndKind))
            found.Sets.push_back(
                {next.Kinds, atToken ? element.Production : -1, next.Kinds.Count(), atToken ? -1 : element.Production});
    }
    std::ranges::stable_sort(found.Sets, {}, &FoundNeeds::Set::Count);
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
    // What a branch lists for the kinds that go one way.
    struct Listed {
        std::vector<int> EnteredAtToken;
        std::optional<TacBranchNeed> Need;
    };
    std::vector<WayStep> way;
    for (TacProduction& p : productions_)
        ForEachElement(p.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Alternatives || element.Branches.size() < 2) return;
            for (TacBranch& branch : element.Branches) {
                std::map<std::vector<WayStep>, Listed> byWay;
                for (const int kind : FirstOfSequence(productions_, branch.Items).Kinds.Kinds()) {
                    FindWay(productions_, branch, kind, way);
                    auto listed = byWay.find(way);
                    if (listed == byWay.end()) {
                        const FoundNeeds found = NeedsAlong(productions_, way, element.Exit);
                        Listed made{found.EnteredAtToken, std::nullopt};
                        if (!found.Sets.empty()) {
                            TacBranchNeed need;
                            need.After = found.After;
                            for (std::size_t k = 0; k < found.Sets.size(); ++k) {
                                need.Sets[k] = number(found.Sets[k].Kinds);
                                need.Follows[k] = found.Sets[k].Follows;
                                need.FollowsNext[k] = found.Sets[k].FollowsNext;
                            }
                            made.Need = need;
                        }
                        listed = byWay.emplace(way, std::move(made)).first;
                    }
                    if (!listed->second.EnteredAtToken.empty())
                        branch.EnteredAtToken.Add(kind, listed->second.EnteredAtToken);
                    if (listed->second.Need) branch.Needs.Add(kind, *listed->second.Need);
                }
            }
        });
}

} // namespace velmar
