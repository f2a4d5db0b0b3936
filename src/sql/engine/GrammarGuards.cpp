/*
 * Works out, for each optional, repeated or alternative element, the sets of next token kinds that
 * tell a parser which branch to keep or when to skip. GuardComputer walks each production's body,
 * carrying two views of what comes next: one confined to the production, unknown where its end can
 * follow, and one completed with the production's follow set. Guards written in the grammar take
 * precedence over computed ones, and differences are added to the problem list. The first and
 * follow sets must be final before ComputeGuards runs; the branch index is built from the finished
 * guards.
 */
#include "sql/engine/Grammar.h"
#include "sql/engine/GrammarFirstFollow.h"

#include <optional>

namespace velmar {

namespace {

// What can follow a point inside one production; nullopt when the end of the production can follow.
using Follow = std::optional<TacKindSet>;

// Made anew for each production and holding only references, so it must not outlive them. It
// writes guards into the elements but leaves first sets and kept starts alone, so FirstOfSequence
// gives the same answers throughout the walk.
struct GuardComputer {
    const std::vector<TacProduction>& Productions;
    const TacTokenVocabulary& Vocabulary;
    std::vector<std::string>& Problems;
    const std::string& ProductionName;

    Follow Union(const TacKindSet& first, bool nullable, const Follow& after) const {
        // A part that must consume a token decides the set alone, so the result is known even
        // where after is nullopt.
        if (!nullable) return first;
        if (!after) return std::nullopt;
        TacKindSet set = first;
        set.AddAll(*after);
        return set;
    }

    void Compare(const char* what, int line, const TacKindSet& written, const Follow& computed) const {
        // A nullopt never counts as agreement: a written guard at a point where the production can
        // end is reported whatever it admits.
        if (computed && written.SameKinds(*computed)) return;
        std::string message = "line " + std::to_string(line) + ": " + ProductionName + ": " + what + " admits " +
                              Vocabulary.NamesOf(written.Kinds());
        if (!computed) {
            message += ", but the end of the production can follow, so the rules give no guard";
        } else {
            // With b and c computed but a and b written, c is reported as missing and a as extra.
            std::vector<int> missing = computed->KindsNotIn(written);
            std::vector<int> extra = written.KindsNotIn(*computed);
            if (!missing.empty()) message += "; the rules also admit " + Vocabulary.NamesOf(missing);
            if (!extra.empty()) message += "; the rules never begin with " + Vocabulary.NamesOf(extra);
        }
        Problems.push_back(message);
    }

    void Branch(TacBranch& branch, const Follow& after, const TacKindSet& globalAfter, int line) {
        TacFirstInfo first = FirstOfSequence(Productions, branch.Items);
        Follow computed = Union(first.Kinds, first.Nullable, after);
        TacGuard& g = branch.Guard;
        // A keep marked as changing the language is meant to differ from the rules, so it is not
        // compared. A problem is reported at the keep's own line, or at the enclosing element's
        // line when that is zero.
        if (g.HasWrittenKeep && !g.KeepChangesLanguage)
            Compare("(if next: ...)", g.WrittenKeepLine ? g.WrittenKeepLine : line, g.WrittenKeep, computed);
        // The written set is used even when Compare has just reported it. With neither a written
        // nor a computed set, HasKeep is not set here, and an unguarded branch is admitted for
        // every kind by IndexBranchesByKind.
        if (g.HasWrittenKeep) {
            g.HasKeep = true;
            g.Keep = g.WrittenKeep;
        } else if (computed) {
            g.HasKeep = true;
            g.Keep = *computed;
        }
        // True when no condition besides the keep set restricts the branch; a new kind of
        // condition in TacGuard has to be added here too.
        g.NextKindOnly = !g.IfNotFullCondition && !g.IfConditionLeftOperand && !g.UnlessDenyIntoClause &&
                         g.Version == TacGuard::VersionTest::None && !g.HasDropNext && !g.HasDropSecond &&
                         !g.IfNextTouches && g.DropNextText.empty() && g.DropNextTextLists.empty();
        // Passes on after, not computed: the items need what follows the branch, while computed
        // describes how the branch begins.
        Sequence(branch.Items, after, globalAfter);
    }

    // after: what follows inside the production (nullopt when its end can follow); globalAfter: the same
    // with the production's own follow set in place of its end.
    void Sequence(std::vector<TacGrammarElement>& items, const Follow& after, const TacKindSet& globalAfter) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            TacFirstInfo rest = FirstOfSequence(Productions, items, i + 1);
            // In a body [ a ] b, the option gets b in both views. In a body that is just [ a ],
            // follow is nullopt while globalFollow is the production's follow set.
            Follow follow = Union(rest.Kinds, rest.Nullable, after);
            TacKindSet globalFollow = rest.Kinds;
            if (rest.Nullable) globalFollow.AddAll(globalAfter);
            Element(items[i], follow, globalFollow);
        }
    }

    void Element(TacGrammarElement& element, const Follow& follow, const TacKindSet& globalFollow) {
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token:
        case TacGrammarElement::Type::Production: return;
        case TacGrammarElement::Type::Option:
            Skip(element, follow, globalFollow);
            Branch(element.Branches[0], follow, globalFollow, element.Line);
            return;
        case TacGrammarElement::Type::Repetition: {
            Skip(element, follow, globalFollow);
            TacFirstInfo body = FirstOfSequence(Productions, element.Branches[0].Items);
            if (body.Nullable)
                Problems.push_back("line " + std::to_string(element.Line) + ": " + ProductionName + ": the body of " +
                                   element.ConstructName + " can match nothing");
            // Passes true because a further round is optional after each one: the next token
            // begins the body again or follows the repetition. If the production can end after the
            // repetition, this is nullopt, while insideGlobal still has a full set.
            Follow inside = Union(body.Kinds, true, follow);
            TacKindSet insideGlobal = body.Kinds;
            insideGlobal.AddAll(globalFollow);
            Branch(element.Branches[0], inside, insideGlobal, element.Line);
            return;
        }
        case TacGrammarElement::Type::Alternatives:
            element.Exit = globalFollow;
            for (TacBranch& branch : element.Branches) Branch(branch, follow, globalFollow, element.Line);
            // Has to come after the loop, since the index reads the Keep that Branch sets for each
            // alternative.
            element.IndexBranchesByKind(Vocabulary.KindCount());
            return;
        }
    }

    void Skip(TacGrammarElement& element, const Follow& follow, const TacKindSet& globalFollow) {
        // Exit takes the global view, so it is filled even where the production can end; a
        // computed Skip exists only where the local view is known.
        element.Exit = globalFollow;
        if (element.HasWrittenSkip) Compare("(empty if next: ...)", element.Line, element.WrittenSkip, follow);
        if (element.HasWrittenSkip) {
            element.HasSkip = true;
            element.Skip = element.WrittenSkip;
        } else if (follow) {
            element.HasSkip = true;
            element.Skip = *follow;
        }
    }
};

} // namespace

// One row per kind, then a row for kinds outside the vocabulary, which only unguarded branches admit.
void TacGrammarElement::IndexBranchesByKind(int kindCount) {
    kindRows_ = kindCount;
    // Kind k's branches lie in admittingBranches_ from admittingStart_[k] up to, not including,
    // admittingStart_[k + 1], in grammar order. For two kinds and two branches, the first keeping
    // kind 0 and the second unguarded, the starts are 0, 2, 3, 4 and the branches 0, 1, 1, 1.
    // Resetting both arrays lets the index be rebuilt.
    admittingStart_.assign(1, 0);
    admittingBranches_.clear();
    for (int kind = 0; kind <= kindCount; ++kind) {
        for (std::size_t k = 0; k < Branches.size(); ++k) {
            const TacGuard& guard = Branches[k].Guard;
            if (!guard.HasKeep || guard.Keep.Contains(kind))
                admittingBranches_.push_back(static_cast<std::uint16_t>(k));
        }
        admittingStart_.push_back(static_cast<std::uint32_t>(admittingBranches_.size()));
    }
}

void TacGrammar::ComputeGuards() {
    for (TacProduction& p : productions_) {
        GuardComputer computer{productions_, vocabulary_, problems_, p.Name};
        // The body's end is the production's end, hence nullopt for the local view and the follow
        // set for the global one.
        computer.Sequence(p.Body, std::nullopt, p.Follow);
    }
}

} // namespace velmar
