#include "sql/engine/Grammar.h"
#include "sql/engine/GrammarFirstFollow.h"

#include <algorithm>
#include <optional>

namespace velmar {

namespace {

// How a stretch of rules can begin: the pairs of its first two tokens inside the stretch, the first tokens it
// can end after, and the first tokens a path takes along a way that no guard other than the look-ahead sets of
// the rules can close.
struct StartPairs {
    // The kinds of the token after a first token inside the stretch, for a group of first kinds, one group per set
    // of kinds after them: most first kinds of a stretch (every keyword that may stand as a name) are followed by
    // the same kinds, and a set for each first kind would cost some hundreds of sets at every item of every stretch.
    struct Group {
        TacKindSet Firsts;
        TacKindSet After;
    };
    std::vector<Group> Inside;
    TacKindSet EndsAfter;
    TacKindSet Taken;
    bool TakenEmpty = true; // the stretch can match nothing along such a way

    void AddInside(const TacKindSet& firsts, const TacKindSet& after) {
        if (firsts.Count() == 0 || after.Count() == 0) return;
        const auto same =
            std::ranges::find_if(Inside, [&](const Group& group) { return group.After.SameKinds(after); });
        if (same != Inside.end())
            same->Firsts.AddAll(firsts);
        else
            Inside.push_back({firsts, after});
    }
    void AddInside(const std::vector<Group>& groups) {
        for (const Group& group : groups) AddInside(group.Firsts, group.After);
    }
    // Adds the kinds that may come after a first token of the kind inside the stretch.
    void AddInsideAfter(int first, TacKindSet& after) const {
        for (const Group& group : Inside)
            if (group.Firsts.Contains(first)) after.AddAll(group.After);
    }
};

class SecondKindsComputer {
public:
    // textBlind: for first tokens of kinds that carry no text a guard names, which a look at the text lets through.
    SecondKindsComputer(const std::vector<TacProduction>& productions, int kindCount, bool textBlind)
        : productions_(productions), byProduction_(productions.size()), open_(productions.size(), false),
          textBlind_(textBlind), noKinds_(kindCount) {}

    const std::vector<TacProduction>& Productions() const { return productions_; }

    StartPairs Sequence(const std::vector<TacGrammarElement>& items) {
        StartPairs pairs;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A production's pairs are read where they are kept: a copy would cost a set for every kind the
            // production can begin with, at every place that names it.
            StartPairs own;
            const StartPairs& element = items[i].ElementType == TacGrammarElement::Type::Production
                                            ? Production(items[i].Production)
                                            : (own = Element(items[i]));
            pairs.AddInside(element.Inside);
            const TacFirstInfo rest = FirstOfSequence(productions_, items, i + 1);
            pairs.AddInside(element.EndsAfter, rest.Kinds);
            if (rest.Nullable) pairs.EndsAfter.AddAll(element.EndsAfter);
            if (pairs.TakenEmpty) pairs.Taken.AddAll(element.Taken);
            pairs.TakenEmpty = pairs.TakenEmpty && element.TakenEmpty;
            if (!MatchesNothing(productions_, items[i])) return pairs;
        }
        return pairs;
    }

    // after: what can follow the construct of the branch once the branch is left.
    TacSecondKinds Branch(const std::vector<TacGrammarElement>& items, const TacKindSet& after) {
        TacSecondKinds second;
        const StartPairs pairs = Sequence(items);
        const bool nullable = FirstOfSequence(productions_, items).Nullable;
        TacKindSet next;
        for (int first : pairs.Taken.Kinds()) {
            // Leaving the branch empty, the path would go on with this token after the construct.
            if (nullable && after.Contains(first)) continue;
            // Emptied into the room it has, not made anew: a branch may begin with any of hundreds of kinds.
            next = noKinds_;
            pairs.AddInsideAfter(first, next);
            if (pairs.EndsAfter.Contains(first)) next.AddAll(after);
            second.Add(first, next);
        }
        std::vector<int> calls;
        CollectLeftCalls(productions_, items, calls);
        second.CallsBeforeFirstToken = !calls.empty();
        return second;
    }

private:
    // Narrows the kinds to those of a next token that the guard lets through by its kind alone, whatever the
    // parser's state; nothing is left where the guard looks at more. Whether the guard follows the rules: a
    // computed look-ahead set only drops paths that could not go on in them, every other guard may drop a path
    // that could, so that the way through its branch that takes nothing stays open only after such a guard.
    bool KeepPassing(const TacGuard& guard, TacKindSet& kinds) const {
        if (guard.NextKindOnly && !guard.KeepChangesLanguage) return true;
        const bool looksAtText = !guard.DropNextText.empty() || !guard.DropNextTextLists.empty();
        if (guard.IfNotFullCondition || guard.IfConditionLeftOperand || guard.UnlessDenyIntoClause ||
            guard.Version != TacGuard::VersionTest::None || guard.HasDropSecond || guard.IfNextTouches ||
            (looksAtText && !textBlind_)) {
            kinds = TacKindSet();
            return false;
        }
        TacKindSet passing;
        for (int kind : kinds.Kinds())
            if ((!guard.HasKeep || guard.Keep.Contains(kind)) && !(guard.HasDropNext && guard.DropNext.Contains(kind)))
                passing.Add(kind);
        kinds = passing;
        return !guard.KeepChangesLanguage && !guard.HasDropNext;
    }

    StartPairs Element(const TacGrammarElement& element) {
        StartPairs pairs;
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token:
            pairs.EndsAfter.Add(element.Token);
            pairs.Taken.Add(element.Token);
            pairs.TakenEmpty = false;
            return pairs;
        case TacGrammarElement::Type::Production: return Production(element.Production);
        case TacGrammarElement::Type::Option:
        case TacGrammarElement::Type::Repetition: {
            const TacBranch& body = element.Branches[0];
            pairs = Sequence(body.Items);
            KeepPassing(body.Guard, pairs.Taken);
            pairs.TakenEmpty = true;
            if (element.ElementType == TacGrammarElement::Type::Option) return pairs;
            // One round of a single token, then the next round.
            const TacKindSet roundStart = FirstOfSequence(productions_, body.Items).Kinds;
            pairs.AddInside(pairs.EndsAfter, roundStart);
            return pairs;
        }
        case TacGrammarElement::Type::Alternatives:
            pairs.TakenEmpty = false;
            for (const TacBranch& branch : element.Branches) {
                const StartPairs b = Sequence(branch.Items);
                pairs.AddInside(b.Inside);
                pairs.EndsAfter.AddAll(b.EndsAfter);
                TacKindSet taken = b.Taken;
                const bool followsTheRules = KeepPassing(branch.Guard, taken);
                pairs.Taken.AddAll(taken);
                pairs.TakenEmpty = pairs.TakenEmpty || (followsTheRules && b.TakenEmpty);
            }
            return pairs;
        }
        return pairs;
    }

    // A production reached again before it has taken a token makes the grammar left-recursive, which the
    // grammar check reports; it adds nothing here.
    const StartPairs& Production(int production) {
        const auto at = static_cast<std::size_t>(production);
        if (!byProduction_[at]) {
            if (open_[at]) return noPairs_;
            open_[at] = true;
            byProduction_[at] = Sequence(productions_[at].Body);
            open_[at] = false;
        }
        return *byProduction_[at];
    }

    const std::vector<TacProduction>& productions_;
    std::vector<std::optional<StartPairs>> byProduction_;
    std::vector<bool> open_;
    bool textBlind_;
    const TacKindSet noKinds_; // of every kind's word, none set
    const StartPairs noPairs_{{}, {}, {}, false};
};

void ComputeBranches(SecondKindsComputer& computer, SecondKindsComputer& textBlind,
                     std::vector<TacGrammarElement>& items) {
    for (TacGrammarElement& element : items) {
        for (TacBranch& branch : element.Branches) {
            TacKindSet after = element.Exit;
            if (element.ElementType == TacGrammarElement::Type::Repetition)
                after.AddAll(FirstOfSequence(computer.Productions(), branch.Items).Kinds);
            branch.Second = computer.Branch(branch.Items, after);
            if (TacSecondKinds blind = textBlind.Branch(branch.Items, after); blind != branch.Second)
                branch.SecondWithoutNamedText = std::move(blind);
            ComputeBranches(computer, textBlind, branch.Items);
        }
    }
}

} // namespace

void TacGrammar::ComputeSecondKinds() {
    SecondKindsComputer computer(productions_, vocabulary_.KindCount(), false);
    SecondKindsComputer textBlind(productions_, vocabulary_.KindCount(), true);
    for (TacProduction& p : productions_) ComputeBranches(computer, textBlind, p.Body);
}

} // namespace velmar
