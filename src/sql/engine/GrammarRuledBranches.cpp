#include "sql/engine/Grammar.h"
#include "sql/engine/GrammarFirstFollow.h"

#include <vector>

namespace velmar {

namespace {

// Whether a path before a token that none of the rest can begin with dies there at once, taking no token and
// entering no production: the rest begins with tokens, options and repetitions whose bodies begin with a token, and
// alternatives whose branches all do. The rest must not match nothing.
bool DiesAtOnceOutside(const std::vector<TacProduction>& productions, const std::vector<TacRestOfSequence>& rests) {
    const auto beginsWithToken = [](const TacBranch& branch) {
        return !branch.Items.empty() && branch.Items.front().ElementType == TacGrammarElement::Type::Token &&
               !branch.Items.front().SetsFlag;
    };
    for (auto frame = rests.rbegin(); frame != rests.rend(); ++frame)
        for (std::size_t i = frame->From; i < frame->Items->size(); ++i) {
            const TacGrammarElement& element = (*frame->Items)[i];
            if (element.SetsFlag) return false;
            switch (element.ElementType) {
            case TacGrammarElement::Type::Token: return true;
            case TacGrammarElement::Type::Production: return false;
            case TacGrammarElement::Type::Option:
            case TacGrammarElement::Type::Repetition:
                if (!beginsWithToken(element.Branches.front())) return false;
                break;
            case TacGrammarElement::Type::Alternatives:
                for (const TacBranch& branch : element.Branches)
                    if (!beginsWithToken(branch)) return false;
                return true;
            }
            if (!MatchesNothing(productions, element)) return true;
        }
    return false;
}

// Follows the branch down the first items it enters before it takes a token, or one token and then the first items
// after it, to a production that an earlier branch enters at the same token; through alternatives only where every
// branch but one is closed while FullCondition holds.
void RuleBranch(const std::vector<TacProduction>& productions, TacBranch& branch, const std::vector<bool>& earlier,
                const std::vector<bool>& earlierSecond) {
    std::vector<TacRestOfSequence> rests;
    const std::vector<TacGrammarElement>* items = &branch.Items;
    std::size_t at = 0;
    int token = -1;
    bool callsBefore = false;
    bool ifFullCondition = false;
    // The grammar has no left recursion; the bound keeps the walk short all the same.
    for (int steps = 0; steps < 64 && at < items->size(); ++steps) {
        const TacGrammarElement& element = (*items)[at];
        if (element.SetsFlag) return;
        const std::vector<TacGrammarElement>* inner = nullptr;
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token:
            if (token >= 0) return;
            token = element.Token;
            ++at;
            continue;
        case TacGrammarElement::Type::Production: {
            const auto production = static_cast<std::size_t>(element.Production);
            const std::vector<bool>& shared = token < 0 ? earlier : earlierSecond;
            rests.push_back({items, at + 1});
            if (production < shared.size() && shared[production]) {
                const TacFirstInfo after = FirstOfRests(productions, rests);
                if (after.Nullable || !DiesAtOnceOutside(productions, rests)) return;
                branch.RuledBy = element.Production;
                branch.RuledToken = token;
                branch.RuledCallsBefore = callsBefore;
                branch.RuledIfFullCondition = ifFullCondition;
                branch.RuledAfter = after.Kinds;
                return;
            }
            callsBefore = callsBefore || token < 0;
            inner = &productions[production].Body;
            break;
        }
        case TacGrammarElement::Type::Alternatives:
            for (const TacBranch& b : element.Branches) {
                if (b.Guard.IfNotFullCondition) {
                    ifFullCondition = true;
                } else {
                    if (inner) return;
                    inner = &b.Items;
                }
            }
            if (!inner) return;
            rests.push_back({items, at + 1});
            break;
        case TacGrammarElement::Type::Option:
        case TacGrammarElement::Type::Repetition: return;
        }
        items = inner;
        at = 0;
    }
}

} // namespace

// Where several branches of alternatives are open to a path, a later branch that goes on after the operand an earlier
// branch read only before a LIKE or a comma can be left out where none of the remembered readings of that operand
// ends before one.
void TacGrammar::ComputeRuledBranches() {
    const std::size_t count = productions_.size();
    for (TacProduction& p : productions_)
        ForEachElement(p.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Alternatives) return;
            std::vector<bool> earlier(count, false);
            std::vector<bool> earlierSecond(count, false);
            for (TacBranch& branch : element.Branches) {
                RuleBranch(productions_, branch, earlier, earlierSecond);
                MarkAlso(earlier, branch.SharedStarts);
                MarkAlso(earlierSecond, branch.SharedSecondStarts);
            }
        });
}

} // namespace velmar
