/*
 * Computes, by iterating to a fixed point, which token kinds each grammar production can begin
 * with, whether it can match nothing, and which kinds can follow it. The free functions answer
 * these questions for one element or a sequence from the flags and sets stored in the productions
 * so far, so a recursive grammar causes no endless descent. ComputeFirstSets has to run first: it
 * grows the first sets, then keeps a start in each element. ComputeFollowSets relies on both, as
 * it reads what comes after each call through FirstOfSequence.
 */
#include "sql/engine/GrammarFirstFollow.h"

#include <algorithm>
#include <numeric>

namespace velmar {

TacFirstInfo FirstOfElement(const std::vector<TacProduction>& productions, const TacGrammarElement& element) {
    // Starts out nullable with no kinds, the right answer for an empty sequence; the cases below
    // clear the flag where something must be matched.
    TacFirstInfo info;
    switch (element.ElementType) {
    case TacGrammarElement::Type::Token:
        info.Kinds.Add(element.Token);
        info.Nullable = false;
        break;
    case TacGrammarElement::Type::Production: {
        // Reads the stored result instead of descending into the production's body, so a
        // production that names itself ends here. While ComputeFirstSets is still running, the set
        // may be incomplete.
        const TacProduction& p = productions[static_cast<std::size_t>(element.Production)];
        info.Kinds = p.First;
        info.Nullable = p.Nullable;
        break;
    }
    case TacGrammarElement::Type::Option:
    case TacGrammarElement::Type::Repetition:
        // Takes just the kinds of the body: the element can be left out whatever its body needs,
        // so Nullable stays true.
        info.Kinds = FirstOfSequence(productions, element.Branches[0].Items).Kinds;
        break;
    case TacGrammarElement::Type::Alternatives:
        // Begins at false because the loop ors the branches together: one branch that can match
        // nothing is enough to make the whole choice nullable.
        info.Nullable = false;
        for (const TacBranch& branch : element.Branches) {
            TacFirstInfo b = FirstOfSequence(productions, branch.Items);
            info.Kinds.AddAll(b.Kinds);
            info.Nullable = info.Nullable || b.Nullable;
        }
        break;
    }
    return info;
}

bool MatchesNothing(const std::vector<TacProduction>& productions, const TacGrammarElement& element) {
    switch (element.ElementType) {
    case TacGrammarElement::Type::Token: return false;
    case TacGrammarElement::Type::Production: return productions[static_cast<std::size_t>(element.Production)].Nullable;
    case TacGrammarElement::Type::Option:
    case TacGrammarElement::Type::Repetition: return true;
    case TacGrammarElement::Type::Alternatives:
        // One branch whose items can all match nothing suffices. A branch with no items counts,
        // since all_of holds for an empty range.
        return std::ranges::any_of(element.Branches, [&](const TacBranch& branch) {
            return std::ranges::all_of(
                branch.Items, [&](const TacGrammarElement& item) { return MatchesNothing(productions, item); });
        });
    }
    return true;
}

TacFirstInfo FirstOfSequence(const std::vector<TacProduction>& productions, const std::vector<TacGrammarElement>& items,
                             std::size_t from) {
    TacFirstInfo info;
    for (std::size_t i = from; i < items.size(); ++i) {
        // A kept start already covers this item and those after it, so the walk ends here.
        // Overwriting Nullable is correct because every item passed before this one could match
        // nothing. With [ a ] b and a start kept on b alone, the result is a from the option plus
        // b from the kept start, not nullable.
        if (const std::optional<TacFirstInfo>& start = items[i].Start) {
            info.Kinds.AddAll(start->Kinds);
            info.Nullable = start->Nullable;
            break;
        }
        TacFirstInfo e = FirstOfElement(productions, items[i]);
        info.Kinds.AddAll(e.Kinds);
        if (!e.Nullable) {
            info.Nullable = false;
            break;
        }
    }
    return info;
}

TacFirstInfo FirstOfRests(const std::vector<TacProduction>& productions, std::span<const TacRestOfSequence> rests) {
    TacFirstInfo info;
    // Walks from the back because the innermost rest comes last, and stops once a rest must
    // consume a token, as nothing further out can then come next.
    for (auto rest = rests.rbegin(); rest != rests.rend() && info.Nullable; ++rest) {
        // A rest that is used up has no element to read a start from; skipping it leaves Nullable
        // true, so the next rest outward is looked at.
        if (rest->From == rest->Items->size()) continue;
        // Read in place where it is kept: a walk down the rules asks for each rest for every kind it walks for.
        const std::optional<TacFirstInfo>& kept = (*rest->Items)[rest->From].Start;
        // Computes the start only where none is kept; otherwise next stays an unused empty value
        // and the kept set is not copied.
        const TacFirstInfo next = kept ? TacFirstInfo() : FirstOfSequence(productions, *rest->Items, rest->From);
        info.Kinds.AddAll(kept ? kept->Kinds : next.Kinds);
        info.Nullable = kept ? kept->Nullable : next.Nullable;
    }
    return info;
}

void CollectLeftCalls(const std::vector<TacProduction>& productions, std::span<const TacGrammarElement> items,
                      std::vector<int>& calls) {
    for (const TacGrammarElement& element : items) {
        // For [ A ] B c D, where B cannot match nothing, this collects A and B and stops. A
        // production reached twice is appended twice, so callers must cope with duplicates. The
        // Nullable flags have to be computed beforehand.
        if (element.ElementType == TacGrammarElement::Type::Production)
            calls.push_back(element.Production);
        else
            for (const TacBranch& branch : element.Branches) CollectLeftCalls(productions, branch.Items, calls);
        if (element.ElementType == TacGrammarElement::Type::Token) return;
        if (!MatchesNothing(productions, element)) return;
    }
}

namespace {

// Keeps in each element the start of its sequence from it on, the inner sequences and the later elements first, so
// that each start is read from those kept before it.
void KeepStarts(const std::vector<TacProduction>& productions, std::vector<TacGrammarElement>& items) {
    for (TacGrammarElement& element : items)
        for (TacBranch& branch : element.Branches) KeepStarts(productions, branch.Items);
    // Runs from the last item to the first, so computing item i reads that item itself and then at
    // most the start kept on item i + 1. This may run only once the first sets are final, because
    // FirstOfSequence trusts a kept start and never refreshes it.
    for (std::size_t i = items.size(); i-- > 0;) items[i].Start = FirstOfSequence(productions, items, i);
}

} // namespace

// A production's start is read again only where the start of a production it names has grown: a pass over every
// production for each growth would read a grammar's long alternatives (a name that may be any of hundreds of
// keywords) once for every level of its deepest chain of productions.
void TacGrammar::ComputeFirstSets() {
    const std::size_t count = productions_.size();
    // The reverse of the calls: namedBy[q] lists the productions whose bodies name q, at any
    // depth, once for each mention.
    std::vector<std::vector<int>> namedBy(count);
    for (std::size_t p = 0; p < count; ++p)
        ForEachElement(productions_[p].Body, [&](TacGrammarElement& element) {
            if (element.ElementType == TacGrammarElement::Type::Production)
                namedBy[static_cast<std::size_t>(element.Production)].push_back(static_cast<int>(p));
        });
    std::vector<int> pending(count);
    // Fills from the back so that popping yields production 0 first: with three productions the
    // list is 2, 1, 0.
    std::iota(pending.rbegin(), pending.rend(), 0);
    std::vector<bool> queued(count, true);
    while (!pending.empty()) {
        const auto at = static_cast<std::size_t>(pending.back());
        pending.pop_back();
        // Cleared before the body is read, so that a production naming itself can be queued again
        // when its own set grows.
        queued[at] = false;
        TacProduction& p = productions_[at];
        const TacFirstInfo info = FirstOfSequence(productions_, p.Body);
        bool changed = p.First.AddAll(info.Kinds);
        // Becoming nullable counts as a change even when no kind is new, since callers must then
        // read on past the call. Sets only gain kinds and the flag only turns on, so the loop
        // ends.
        if (info.Nullable && !p.Nullable) {
            p.Nullable = true;
            changed = true;
        }
        if (!changed) continue;
        for (const int caller : namedBy[at])
            if (!queued[static_cast<std::size_t>(caller)]) {
                queued[static_cast<std::size_t>(caller)] = true;
                pending.push_back(caller);
            }
    }
    for (TacProduction& p : productions_) KeepStarts(productions_, p.Body);
}

namespace {

// Adds to each production called in the items what can follow the call; false when nothing was new.
bool SpreadFollow(std::vector<TacProduction>& productions, const std::vector<TacGrammarElement>& items,
                  const TacKindSet& after) {
    bool changed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TacGrammarElement& element = items[i];
        // For the last item the rest is empty and therefore nullable, which lets what follows the
        // whole sequence through.
        TacFirstInfo rest = FirstOfSequence(productions, items, i + 1);
        TacKindSet follow = rest.Kinds;
        if (rest.Nullable) follow.AddAll(after);
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token: break;
        case TacGrammarElement::Type::Production:
            // The call stands to the left of the or, so it runs even when changed is already true;
            // swapped, additions would be skipped.
            changed = productions[static_cast<std::size_t>(element.Production)].Follow.AddAll(follow) || changed;
            break;
        case TacGrammarElement::Type::Repetition: {
            // After one round another may begin, so the body's own start follows it too: in ( a B
            // )* c, B can be followed by a as well as c.
            TacKindSet inside = FirstOfSequence(productions, element.Branches[0].Items).Kinds;
            inside.AddAll(follow);
            changed = SpreadFollow(productions, element.Branches[0].Items, inside) || changed;
            break;
        }
        case TacGrammarElement::Type::Option:
        case TacGrammarElement::Type::Alternatives:
            for (const TacBranch& branch : element.Branches)
                changed = SpreadFollow(productions, branch.Items, follow) || changed;
            break;
        }
    }
    return changed;
}

} // namespace

void TacGrammar::ComputeFollowSets() {
    // Seeds the entry productions before the passes, so that the kind spreads to productions
    // called at their ends. Negative entries are skipped, as they index no production.
    for (int entry : entries_)
        if (entry >= 0) productions_[static_cast<std::size_t>(entry)].Follow.Add(0);
    bool changed = true;
    // A production's growth may matter to one visited earlier in the pass, so passes repeat until
    // one adds nothing.
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < productions_.size(); ++i) {
            // A copy, because a production that calls itself has its Follow enlarged while this
            // set is being read; the growth is picked up in the next pass.
            TacKindSet after = productions_[i].Follow;
            changed = SpreadFollow(productions_, productions_[i].Body, after) || changed;
        }
    }
}

} // namespace velmar
