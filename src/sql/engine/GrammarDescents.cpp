#include "sql/engine/Grammar.h"
#include "sql/engine/GrammarFirstFollow.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace velmar {

namespace {

// Whether the branch is open to a next token of the kind under the flags; nothing where that depends on more
// (the token after it, the token's text unless text guards pass, the server version, the parser's
// DenyIntoClause).
std::optional<bool> OpensTo(const TacGuard& guard, int kind, unsigned flags, bool textGuardsPass) {
    if (guard.NextKindOnly) return !guard.HasKeep || guard.Keep.Contains(kind);
    if (guard.UnlessDenyIntoClause || guard.Version != TacGuard::VersionTest::None || guard.HasDropSecond ||
        guard.IfNextTouches || (!textGuardsPass && (!guard.DropNextText.empty() || !guard.DropNextTextLists.empty())))
        return std::nullopt;
    const bool full = (flags & 1u << static_cast<unsigned>(TacParserFlag::FullCondition)) != 0;
    const bool leftOperand = (flags & 1u << static_cast<unsigned>(TacParserFlag::ConditionLeftOperand)) != 0;
    if ((guard.IfNotFullCondition && full) || (guard.IfConditionLeftOperand && !leftOperand)) return false;
    if (guard.HasKeep && !guard.Keep.Contains(kind)) return false;
    return !(guard.HasDropNext && guard.DropNext.Contains(kind));
}

// A production named as the first item of a sequence, with no parser flag set around it.
std::optional<int> LeadingProduction(const std::vector<TacGrammarElement>& items) {
    if (items.empty() || items.front().SetsFlag || items.front().ElementType != TacGrammarElement::Type::Production)
        return std::nullopt;
    return items.front().Production;
}

// The one branch of the alternatives open to a next token of the kind under the flags; -1 where none or several are,
// or where that depends on more.
int OneOpenBranch(const TacGrammarElement& alternatives, int kind, unsigned flags, bool textGuardsPass) {
    int open = -1;
    for (const std::uint16_t k : alternatives.BranchesAdmitting(kind)) {
        const std::optional<bool> opens = OpensTo(alternatives.Branches[k].Guard, kind, flags, textGuardsPass);
        if (!opens || (*opens && open >= 0)) return -1;
        if (*opens) open = k;
    }
    return open;
}

TacDescentStep StepOf(const TacProduction& production, int kind, unsigned flags, bool textGuardsPass) {
    if (const std::optional<int> leading = LeadingProduction(production.Body))
        return {static_cast<std::uint16_t>(*leading), TacDescentStep::kNone};
    if (production.Body.empty()) return {};
    const TacGrammarElement& first = production.Body.front();
    if (first.SetsFlag || first.ElementType != TacGrammarElement::Type::Alternatives) return {};
    const int open = OneOpenBranch(first, kind, flags, textGuardsPass);
    if (open < 0) return {};
    const std::optional<int> leading = LeadingProduction(first.Branches[static_cast<std::size_t>(open)].Items);
    if (!leading) return {};
    return {static_cast<std::uint16_t>(*leading), static_cast<std::uint16_t>(open)};
}

// The production the items name right after a first token of the kind that they begin with, with no parser flag set
// around either; -1 otherwise.
int ProductionAfterFirstToken(std::span<const TacGrammarElement> items, int kind) {
    if (items.size() < 2 || items[0].SetsFlag || items[0].ElementType != TacGrammarElement::Type::Token ||
        items[0].Token != kind || items[1].SetsFlag || items[1].ElementType != TacGrammarElement::Type::Production)
        return -1;
    return items[1].Production;
}

// The production a single path entering the body before a token of the kind enters right after taking it: the body
// begins with that token, or with alternatives whose one branch open to the kind does.
int AfterLeadingToken(const std::vector<TacGrammarElement>& body, int kind, unsigned flags, bool textGuardsPass) {
    if (body.empty() || body.front().SetsFlag) return -1;
    const TacGrammarElement& first = body.front();
    if (first.ElementType == TacGrammarElement::Type::Token) return ProductionAfterFirstToken(body, kind);
    if (first.ElementType != TacGrammarElement::Type::Alternatives) return -1;
    const int open = OneOpenBranch(first, kind, flags, textGuardsPass);
    return open < 0 ? -1 : ProductionAfterFirstToken(first.Branches[static_cast<std::size_t>(open)].Items, kind);
}

// Calls visit(branch, production) for every branch of alternatives that begins with a token and a production.
template <typename Visit>
void VisitBranchesOfATokenAndAProduction(std::vector<TacGrammarElement>& items, const Visit& visit) {
    for (TacGrammarElement& element : items) {
        for (TacBranch& branch : element.Branches) {
            if (element.ElementType == TacGrammarElement::Type::Alternatives && !branch.Items.empty() &&
                branch.Items[0].ElementType == TacGrammarElement::Type::Token)
                if (const int production = ProductionAfterFirstToken(branch.Items, branch.Items[0].Token);
                    production >= 0)
                    visit(branch, production);
            VisitBranchesOfATokenAndAProduction(branch.Items, visit);
        }
    }
}

// The items hold one option or repetition after their first item, whose body tests only the next token's kind.
bool LoneRestTestsTheKind(const std::vector<TacGrammarElement>& items) {
    if (items.size() != 2) return false;
    const TacGrammarElement& rest = items[1];
    if (rest.ElementType != TacGrammarElement::Type::Option && rest.ElementType != TacGrammarElement::Type::Repetition)
        return false;
    const TacGuard& guard = rest.Branches[0].Guard;
    return guard.NextKindOnly && guard.HasKeep;
}

// Each of the items is an option or repetition whose body tests only the next token's kind.
bool OptionalItemsTestTheKind(std::span<const TacGrammarElement> items) {
    return std::ranges::all_of(items, [](const TacGrammarElement& element) {
        return (element.ElementType == TacGrammarElement::Type::Option ||
                element.ElementType == TacGrammarElement::Type::Repetition) &&
               element.Branches[0].Guard.NextKindOnly && element.Branches[0].Guard.HasKeep;
    });
}

// A lone path before a token of the kind leaves each of the items at once with decision 0, the exits pruned.
bool LeavesEach(std::span<const TacGrammarElement> items, int kind) {
    return std::ranges::all_of(items, [&](const TacGrammarElement& element) {
        return !element.Branches[0].Guard.Keep.Contains(kind) &&
               (element.HasSkip ? element.Skip : element.Exit).Contains(kind);
    });
}

// A production that the items can call right after a token they begin with, and the kind of that token.
struct TacCallAfterToken {
    int Kind;
    int Production;
};

// The productions that the items can call right after a token they begin with, where that token opens the items or
// is all that a branch of a construct they begin with takes.
void CollectCallsAfterFirstToken(const std::vector<TacProduction>& productions,
                                 std::span<const TacGrammarElement> items, std::vector<TacCallAfterToken>& calls) {
    const auto addAfter = [&](int kind, std::size_t i) {
        std::vector<int> after;
        CollectLeftCalls(productions, items.subspan(i + 1), after);
        for (int call : after) calls.push_back({kind, call});
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TacGrammarElement& element = items[i];
        if (element.ElementType == TacGrammarElement::Type::Token) {
            addAfter(element.Token, i);
            return;
        }
        for (const TacBranch& branch : element.Branches) {
            CollectCallsAfterFirstToken(productions, branch.Items, calls);
            if (branch.Items.size() == 1 && branch.Items.front().ElementType == TacGrammarElement::Type::Token)
                addAfter(branch.Items.front().Token, i);
        }
        if (!MatchesNothing(productions, element)) return;
    }
}

} // namespace

// Most productions of an expression's precedence chain begin with the next one, or with alternatives that the
// kind of the next token settles. A path takes the steps one after the other, so each production keeps, per
// parser flags word and kind, the run of them up to the first production without a step (at most kMaxRun):
// a row of runs per production and flags word, shared by the flags words where the row is the same. A second
// set of rows serves kinds that carry no text a guard names in the parsed text, where a look at the text
// passes.
void TacGrammar::ComputeDescents() {
    constexpr std::size_t kMaxRun = 32;
    const auto kinds = static_cast<std::size_t>(vocabulary_.KindCount());
    const std::size_t count = productions_.size();
    // A word is a parser flags word with, above its bits, whether text guards pass.
    constexpr unsigned kWords = 2u << kParserFlagCount;
    // The rest of most of those productions is a repetition of an operator and an operand, which the path of an
    // operand leaves at its next token; each step of a run carries the row of the production that takes it.
    restRows_.assign(count, -1);
    restOutcomes_.clear();
    const auto addRestRow = [&](const std::vector<TacGrammarElement>& items) {
        if (!LoneRestTestsTheKind(items)) return -1;
        const TacGrammarElement& rest = items[1];
        const TacKindSet& leave = rest.HasSkip ? rest.Skip : rest.Exit;
        const auto row = static_cast<std::int32_t>(restOutcomes_.size());
        for (std::size_t kind = 0; kind < kinds; ++kind) {
            const int k = static_cast<int>(kind);
            restOutcomes_.push_back(rest.Branches[0].Guard.Keep.Contains(k) ? TacRestOutcome::Match
                                    : leave.Contains(k)                     ? TacRestOutcome::Leave
                                                                            : TacRestOutcome::Die);
        }
        return row;
    };
    for (std::size_t p = 0; p < count; ++p) restRows_[p] = addRestRow(productions_[p].Body);
    // A branch's rest comes before the body's rest: a lone path leaves both at once where it leaves each.
    const auto addLeaveRow = [&](std::size_t p, std::uint16_t decision) {
        const std::int32_t branchRow = addRestRow(productions_[p].Body.front().Branches[decision].Items);
        if (branchRow < 0 || productions_[p].Body.size() == 1) return branchRow;
        const std::int32_t bodyRow = restRows_[p];
        if (bodyRow < 0) return -1;
        const auto row = static_cast<std::int32_t>(restOutcomes_.size());
        for (std::size_t kind = 0; kind < kinds; ++kind) {
            const bool leaves = restOutcomes_[static_cast<std::size_t>(branchRow) + kind] == TacRestOutcome::Leave &&
                                restOutcomes_[static_cast<std::size_t>(bodyRow) + kind] == TacRestOutcome::Leave;
            restOutcomes_.push_back(leaves ? TacRestOutcome::Leave : TacRestOutcome::Match);
        }
        return row;
    };
    // By production and decision, for the branches of a production's leading alternatives.
    std::map<std::pair<std::size_t, std::uint16_t>, std::int32_t> leaveRows;
    // The climb out of a descent: per step, the rests of the production that takes it (of the branch recorded, then of
    // the body) as one row that says Leave where a lone path leaves them all, by production and decision; kNoRest
    // where there are none. A run's rows up to each step are those rows joined, by the row so far and the step's row.
    constexpr std::int32_t kNoRest = -2;
    struct ClimbRest {
        std::int32_t Row = -1;
        int Leaves = 0;
    };
    std::map<std::pair<std::size_t, std::uint16_t>, ClimbRest> climbRests;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> joinedRows;
    std::int32_t everyKindLeaves = -1;
    const auto climbRest = [&](std::size_t p, std::uint16_t decision) {
        const std::vector<TacGrammarElement>& body = productions_[p].Body;
        std::span<const TacGrammarElement> branchRest;
        if (decision != TacDescentStep::kNone) branchRest = std::span(body.front().Branches[decision].Items).subspan(1);
        const std::span<const TacGrammarElement> bodyRest = std::span(body).subspan(1);
        ClimbRest rest{kNoRest, static_cast<int>(branchRest.size() + bodyRest.size())};
        if (rest.Leaves == 0) return rest;
        if (!OptionalItemsTestTheKind(branchRest) || !OptionalItemsTestTheKind(bodyRest)) return ClimbRest();
        rest.Row = static_cast<std::int32_t>(restOutcomes_.size());
        for (std::size_t kind = 0; kind < kinds; ++kind) {
            const int k = static_cast<int>(kind);
            restOutcomes_.push_back(LeavesEach(branchRest, k) && LeavesEach(bodyRest, k) ? TacRestOutcome::Leave
                                                                                         : TacRestOutcome::Match);
        }
        return rest;
    };
    const auto joinRows = [&](std::int32_t so, std::int32_t step) {
        if (so < 0 || step < 0) return so == kNoRest ? step : step == kNoRest ? so : -1;
        const auto [at, added] = joinedRows.try_emplace({so, step}, -1);
        if (!added) return at->second;
        at->second = static_cast<std::int32_t>(restOutcomes_.size());
        for (std::size_t kind = 0; kind < kinds; ++kind) {
            const bool leaves = restOutcomes_[static_cast<std::size_t>(so) + kind] == TacRestOutcome::Leave &&
                                restOutcomes_[static_cast<std::size_t>(step) + kind] == TacRestOutcome::Leave;
            restOutcomes_.push_back(leaves ? TacRestOutcome::Leave : TacRestOutcome::Match);
        }
        return at->second;
    };
    descentRows_.assign(kWords * count, -1);
    descentRuns_.clear();
    descentRunSteps_.clear();
    afterTokenRows_.assign(kWords * count, -1);
    afterTokenProductions_.clear();
    if (count >= TacDescentStep::kNone) return;
    std::vector<TacDescentStep> steps(kWords * count * kinds);
    const auto stepAt = [&](std::size_t p, unsigned word, std::size_t kind) -> TacDescentStep& {
        return steps[((p * kWords + word) * kinds) + kind];
    };
    for (std::size_t p = 0; p < count; ++p)
        for (unsigned word = 0; word < kWords; ++word)
            for (std::size_t kind = 0; kind < kinds; ++kind)
                stepAt(p, word, kind) =
                    StepOf(productions_[p], static_cast<int>(kind), word & (kWords / 2 - 1), word >= kWords / 2);
    const auto sameStep = [](const TacDescentStep& a, const TacDescentStep& b) {
        return a.Production == b.Production && a.Decision == b.Decision;
    };
    // The runs of one production and word, one after the other, and where each kind's run lies among them: one
    // block for every production and word, since a vector per kind would cost an allocation for every kind.
    std::vector<TacDescentStep> runSteps;
    std::vector<DescentRunPlace> runs(kinds);
    const auto runOf = [&](std::size_t kind) {
        return std::span(runSteps).subspan(runs[kind].First, runs[kind].Count);
    };
    for (std::size_t p = 0; p < count; ++p) {
        for (unsigned word = 0; word < kWords; ++word) {
            runSteps.clear();
            bool any = false;
            for (std::size_t kind = 0; kind < kinds; ++kind) {
                std::int32_t climbRow = kNoRest;
                int climbLeaves = 0;
                runs[kind] = {static_cast<std::uint32_t>(runSteps.size()), 0};
                for (std::size_t from = p; runs[kind].Count < kMaxRun; ++runs[kind].Count) {
                    const TacDescentStep& step = stepAt(from, word, kind);
                    if (step.Production == TacDescentStep::kNone) break;
                    const std::vector<TacGrammarElement>& body = productions_[from].Body;
                    TacDescentStep& taken = runSteps.emplace_back(step);
                    const bool branchRest =
                        step.Decision != TacDescentStep::kNone && body.front().Branches[step.Decision].Items.size() > 1;
                    taken.Leaves = static_cast<std::uint8_t>((branchRest ? 1 : 0) + (body.size() > 1 ? 1 : 0));
                    taken.LeaveRow = restRows_[from];
                    if (branchRest) {
                        const auto [at, added] = leaveRows.try_emplace({from, step.Decision}, -1);
                        if (added) at->second = addLeaveRow(from, step.Decision);
                        taken.LeaveRow = at->second;
                    }
                    const auto [at, added] = climbRests.try_emplace({from, step.Decision});
                    if (added) at->second = climbRest(from, step.Decision);
                    climbRow = joinRows(climbRow, at->second.Row);
                    climbLeaves += at->second.Leaves;
                    if (climbLeaves > UINT8_MAX) climbRow = -1;
                    if (climbRow == kNoRest && everyKindLeaves < 0) {
                        everyKindLeaves = static_cast<std::int32_t>(restOutcomes_.size());
                        restOutcomes_.insert(restOutcomes_.end(), kinds, TacRestOutcome::Leave);
                    }
                    taken.ClimbRow = climbRow == kNoRest ? everyKindLeaves : climbRow;
                    taken.ClimbLeaves = static_cast<std::uint8_t>(taken.ClimbRow < 0 ? 0 : climbLeaves);
                    from = step.Production;
                }
                any = any || runs[kind].Count != 0;
            }
            if (!any) continue;
            const auto same = [&](std::int32_t other) {
                if (other < 0) return false;
                for (std::size_t kind = 0; kind < kinds; ++kind) {
                    const DescentRunPlace place = descentRuns_[static_cast<std::size_t>(other) + kind];
                    if (!std::ranges::equal(runOf(kind), std::span(descentRunSteps_).subspan(place.First, place.Count),
                                            sameStep))
                        return false;
                }
                return true;
            };
            std::int32_t& slot = descentRows_[p * kWords + word];
            for (unsigned earlier = 0; earlier < word && slot < 0; ++earlier)
                if (same(descentRows_[p * kWords + earlier])) slot = descentRows_[p * kWords + earlier];
            if (slot >= 0) continue;
            slot = static_cast<std::int32_t>(descentRuns_.size());
            for (std::size_t kind = 0; kind < kinds; ++kind) {
                const std::span<const TacDescentStep> run = runOf(kind);
                descentRuns_.push_back({static_cast<std::uint32_t>(descentRunSteps_.size()), runs[kind].Count});
                descentRunSteps_.insert(descentRunSteps_.end(), run.begin(), run.end());
            }
        }
    }
    // A branch that takes a bracket and enters a production dies where what that production enters right after the
    // next token is remembered to fail there: the production that is, per branch's production, word and kind.
    std::vector<std::pair<TacBranch*, int>> tokenBranches;
    std::vector<bool> afterFirstToken(count, false);
    const auto mark = [&](TacBranch& branch, int production) {
        tokenBranches.emplace_back(&branch, production);
        afterFirstToken[static_cast<std::size_t>(production)] = true;
    };
    for (TacProduction& production : productions_) VisitBranchesOfATokenAndAProduction(production.Body, mark);
    std::vector<bool> withRows(count, false);
    for (std::size_t p = 0; p < count; ++p) {
        if (!afterFirstToken[p]) continue;
        for (unsigned word = 0; word < kWords; ++word) {
            std::vector<std::int32_t> row(kinds, -1);
            for (std::size_t kind = 0; kind < kinds; ++kind) {
                std::size_t from = p;
                for (std::size_t taken = 0; taken < kMaxRun; ++taken) {
                    const TacDescentStep& step = stepAt(from, word, kind);
                    if (step.Production == TacDescentStep::kNone) break;
                    from = step.Production;
                }
                row[kind] = AfterLeadingToken(productions_[from].Body, static_cast<int>(kind), word & (kWords / 2 - 1),
                                              word >= kWords / 2);
            }
            if (std::ranges::count(row, -1) == static_cast<std::ptrdiff_t>(kinds)) continue;
            afterTokenRows_[p * kWords + word] = static_cast<std::int32_t>(afterTokenProductions_.size());
            afterTokenProductions_.insert(afterTokenProductions_.end(), row.begin(), row.end());
            withRows[p] = true;
        }
    }
    // Only where the production enters one after a token is there anything to look up.
    for (const auto& [branch, production] : tokenBranches)
        if (withRows[static_cast<std::size_t>(production)]) {
            branch->AfterFirstToken = production;
            FindRun(*branch);
        }
}

// The production entered after the second token of a run is the same under every parser flags word, enters itself
// again after each further token, and cannot match nothing: before a token it cannot begin with, it dies there.
void TacGrammar::FindRun(TacBranch& branch) const {
    const int token = branch.Items.front().Token;
    int repeated = -1;
    for (unsigned flags = 0; flags < 1u << kParserFlagCount; ++flags)
        for (const bool textGuardsPass : {false, true}) {
            const int then = ProductionAfterToken(flags, branch.AfterFirstToken, token, textGuardsPass);
            if (then < 0 || (repeated >= 0 && then != repeated) ||
                ProductionAfterToken(flags, then, token, textGuardsPass) != then)
                return;
            repeated = then;
        }
    const TacProduction& production = productions_[static_cast<std::size_t>(repeated)];
    if (production.Nullable) return;
    branch.RunToken = token;
    branch.AfterRun = production.First;
}

// Where several branches of alternatives are open to a path, a later branch often enters a production at the
// path's token that an earlier one entered there too (the operand that both a comparison and a LIKE begin with).
// Each branch lists the productions it can enter before its first token that a later branch can enter as well.
void TacGrammar::ComputeSharedStarts() {
    const std::size_t count = productions_.size();
    // The productions each production can enter before it takes a token, itself included.
    std::vector<std::vector<bool>> reach(count, std::vector<bool>(count, false));
    for (std::size_t p = 0; p < count; ++p) {
        std::vector<int> pending{static_cast<int>(p)};
        while (!pending.empty()) {
            const auto at = static_cast<std::size_t>(pending.back());
            pending.pop_back();
            if (reach[p][at]) continue;
            reach[p][at] = true;
            std::vector<int> calls;
            CollectLeftCalls(productions_, productions_[at].Body, calls);
            pending.insert(pending.end(), calls.begin(), calls.end());
        }
    }
    const auto reachOf = [&](const std::vector<int>& calls) {
        std::vector<bool> reached(count, false);
        for (int call : calls)
            for (std::size_t q = 0; q < count; ++q)
                if (reach[static_cast<std::size_t>(call)][q]) reached[q] = true;
        return reached;
    };
    const auto branchReach = [&](const TacBranch& branch) {
        std::vector<int> calls;
        CollectLeftCalls(productions_, branch.Items, calls);
        return reachOf(calls);
    };
    // Of each branch's reach, what a later branch reaches as well; empty where that is nothing.
    const auto shareLater = [&](std::vector<bool>& later, const std::vector<bool>& reached) {
        std::vector<bool> shared(count, false);
        bool any = false;
        for (std::size_t q = 0; q < count; ++q) {
            shared[q] = reached[q] && later[q];
            any = any || shared[q];
            later[q] = later[q] || reached[q];
        }
        return any ? shared : std::vector<bool>();
    };
    std::vector<std::vector<TacCallAfterToken>> afterFirst(count);
    for (std::size_t p = 0; p < count; ++p)
        CollectCallsAfterFirstToken(productions_, productions_[p].Body, afterFirst[p]);
    // What a branch can call right after a first token, by the productions it enters before that token other than
    // those an earlier branch enters there too: those are remembered and not entered again.
    const auto secondCalls = [&](const TacBranch& branch, const std::vector<bool>& earlier) {
        std::vector<TacCallAfterToken> after;
        CollectCallsAfterFirstToken(productions_, branch.Items, after);
        std::vector<int> pending;
        CollectLeftCalls(productions_, branch.Items, pending);
        std::vector<bool> entered(count, false);
        while (!pending.empty()) {
            const auto at = static_cast<std::size_t>(pending.back());
            pending.pop_back();
            if (entered[at] || earlier[at]) continue;
            entered[at] = true;
            after.insert(after.end(), afterFirst[at].begin(), afterFirst[at].end());
            CollectLeftCalls(productions_, productions_[at].Body, pending);
        }
        return after;
    };
    const auto secondReach = [&](const std::vector<TacCallAfterToken>& after, int kind) {
        std::vector<int> calls;
        for (const TacCallAfterToken& call : after)
            if (call.Kind == kind) calls.push_back(call.Production);
        return reachOf(calls);
    };
    const auto visit = [&](auto& self, std::vector<TacGrammarElement>& items) -> void {
        for (TacGrammarElement& element : items) {
            if (element.ElementType == TacGrammarElement::Type::Alternatives) {
                const std::size_t branches = element.Branches.size();
                std::vector<std::vector<bool>> reached(branches);
                for (std::size_t k = 0; k < branches; ++k) reached[k] = branchReach(element.Branches[k]);
                // Per branch, what it enters before its first token that an earlier branch enters there as well.
                std::vector<std::vector<bool>> earlier(branches, std::vector<bool>(count, false));
                std::vector<bool> before(count, false);
                for (std::size_t k = 0; k < branches; ++k)
                    for (std::size_t q = 0; q < count; ++q) {
                        earlier[k][q] = reached[k][q] && before[q];
                        before[q] = before[q] || reached[k][q];
                    }
                std::vector<std::vector<TacCallAfterToken>> second(branches);
                std::vector<TacKindSet> first(branches);
                for (std::size_t k = 0; k < branches; ++k) {
                    second[k] = secondCalls(element.Branches[k], earlier[k]);
                    first[k] = FirstOfSequence(productions_, element.Branches[k].Items).Kinds;
                }
                std::vector<bool> later(count, false);
                for (std::size_t k = branches; k-- > 0;) {
                    TacBranch& branch = element.Branches[k];
                    // Where a path can enter this branch and a later one, what both can enter right after the token.
                    // Only a kind after which the branch calls a production can share anything; what the branch
                    // enters after it is found once for all later branches.
                    std::vector<bool> shared(count, false);
                    TacKindSet callingKinds;
                    for (const TacCallAfterToken& call : second[k]) callingKinds.Add(call.Kind);
                    for (int kind : callingKinds.Kinds()) {
                        if (!first[k].Contains(kind)) continue;
                        std::optional<std::vector<bool>> own;
                        for (std::size_t j = k + 1; j < branches; ++j) {
                            if (!first[j].Contains(kind)) continue;
                            if (!own) own = secondReach(second[k], kind);
                            const std::vector<bool> other = secondReach(second[j], kind);
                            for (std::size_t q = 0; q < count; ++q) shared[q] = shared[q] || ((*own)[q] && other[q]);
                        }
                    }
                    if (std::ranges::find(shared, true) != shared.end()) branch.SharedSecondStarts = std::move(shared);
                    branch.SharedStarts = shareLater(later, reached[k]);
                }
            }
            for (TacBranch& branch : element.Branches) self(self, branch.Items);
        }
    };
    for (TacProduction& p : productions_) visit(visit, p.Body);
}

} // namespace velmar
