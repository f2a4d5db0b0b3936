#include "sql/engine/Grammar.h"
#include "sql/engine/GrammarFirstFollow.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velmar {

namespace {

// Follows the one way the branch can go before a token of the kind down to the first production an earlier
// branch can enter at that token too (shared), and gives it with the kinds that may come after it. Nothing where
// the way forks, takes the token itself, passes an option, a repetition, a production that can match nothing or a
// parser flag first: a production ruled out on one way could still be passed by another.
std::optional<TacSharedLead> LeadOf(const std::vector<TacProduction>& productions, const TacBranch& branch,
                                    const TacKindSet& exit, const std::vector<bool>& shared, int kind) {
    std::vector<TacRestOfSequence> rests;
    const std::vector<TacGrammarElement>* items = &branch.Items;
    // Left recursion is ruled out, so each step enters a production not entered before.
    for (std::size_t steps = 0; steps <= productions.size() && !items->empty(); ++steps) {
        const TacGrammarElement& element = items->front();
        if (element.SetsFlag) return std::nullopt;
        rests.push_back({items, 1});
        if (element.ElementType == TacGrammarElement::Type::Alternatives) {
            const std::span<const std::uint16_t> open = element.BranchesAdmitting(kind);
            if (open.size() != 1) return std::nullopt;
            items = &element.Branches[open.front()].Items;
            continue;
        }
        if (element.ElementType != TacGrammarElement::Type::Production) return std::nullopt;
        const auto production = static_cast<std::size_t>(element.Production);
        if (shared[production]) {
            const TacFirstInfo next = FirstOfRests(productions, rests);
            TacSharedLead lead{element.Production, next.Kinds};
            if (next.Nullable) lead.Next.AddAll(exit);
            return lead;
        }
        if (productions[production].Nullable) return std::nullopt;
        items = &productions[production].Body;
    }
    return std::nullopt;
}

} // namespace

// A branch that reads again, in a longer construct, what an earlier branch read at the same token (a condition
// that begins with the operand an expression read) lists the production both begin with and what may follow it.
void TacGrammar::ComputeSharedLeads() {
    for (TacProduction& p : productions_)
        ForEachElement(p.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Alternatives) return;
            std::vector<bool> earlier(productions_.size(), false);
            for (TacBranch& branch : element.Branches) {
                if (std::ranges::find(earlier, true) != earlier.end())
                    for (const int kind : FirstOfSequence(productions_, branch.Items).Kinds.Kinds())
                        if (const auto lead = LeadOf(productions_, branch, element.Exit, earlier, kind))
                            branch.SharedLeads.Add(kind, *lead);
                MarkAlso(earlier, branch.SharedStarts);
            }
        });
}

} // namespace velmar
