/*
 * Parses a token sequence by carrying a list of paths through the grammar, each path an index into
 * the tokens plus a chain of the decisions that led there. Parse starts with a single path before
 * the first token, and the element methods call each other down the grammar, replacing the list
 * they are handed with the paths that survive. An empty list means refusal. Order in the list is
 * preference, since the first path left at the end supplies the trace. Limits on steps, list
 * length and nesting throw GiveUp, which Parse turns into nullopt.
 */
#include "sql/reference/ReferenceParser.h"

#include "sql/engine/KeywordText.h"

#include <algorithm>

namespace velmar::test {

// Record and Expect count one step for each path they handle, so the total grows with the length
// of the lists as well as with the grammar walked. Reaching StepLimit exactly is still allowed.
void ReferenceParser::CountStep() {
    if (++steps_ > StepLimit) throw GiveUp{};
}

void ReferenceParser::Limit(const Paths& paths) const {
    if (paths.size() > PathLimit) throw GiveUp{};
}

// These tests depend on the parser's settings and not on a path, so one answer serves a whole
// list. The flags are read as Element has set them at this moment.
bool ReferenceParser::ConditionsHold(const TacGuard& guard) const {
    if (guard.IfNotFullCondition && FullCondition) return false;
    if (guard.IfConditionLeftOperand && !ConditionLeftOperand) return false;
    if (guard.UnlessDenyIntoClause && DenyIntoClause) return false;
    const int version = guard.VersionNumber;
    switch (guard.Version) {
    case TacGuard::VersionTest::None: return true;
    case TacGuard::VersionTest::Greater: return ServerVersionNumber > version;
    case TacGuard::VersionTest::GreaterOrEqual: return ServerVersionNumber >= version;
    case TacGuard::VersionTest::LessOrEqual: return ServerVersionNumber <= version;
    case TacGuard::VersionTest::Less: return ServerVersionNumber < version;
    }
    return true;
}

// Only what the grammar file writes: the look-ahead sets the engine computes itself are prunings.
bool ReferenceParser::LookAheadPasses(const TacGuard& guard, const Path& path) const {
    // TokenIndex is the last token the path took, so the next one is at +1: a fresh path at -1
    // looks at token 0.
    const int next = KindAt(path.TokenIndex + 1);
    if (guard.HasWrittenKeep && !guard.WrittenKeep.Contains(next)) return false;
    if (guard.HasDropNext && guard.DropNext.Contains(next)) return false;
    if (guard.HasDropSecond && guard.DropSecond.Contains(KindAt(path.TokenIndex + 2))) return false;
    if (guard.IfNextTouches && !scanner_.NextTouches(path.TokenIndex)) return false;
    const std::u16string_view text = scanner_.GetToken(path.TokenIndex + 1).Text;
    const auto named = [&](const std::u16string& word) { return KeywordSameText(text, word); };
    if (std::any_of(guard.DropNextText.begin(), guard.DropNextText.end(), named)) return false;
    // The guard holds list numbers, which index textLists_. A list that was never set is empty and
    // refuses nothing.
    for (int list : guard.DropNextTextLists) {
        const std::vector<std::u16string>& words = textLists_[static_cast<std::size_t>(list)];
        if (std::any_of(words.begin(), words.end(), named)) return false;
    }
    return true;
}

// A name the grammar does not list changes nothing and raises no error.
void ReferenceParser::SetTextList(std::string_view name, std::vector<std::u16string> texts) {
    const std::vector<std::string>& names = grammar_.TextListNames();
    for (std::size_t k = 0; k < names.size(); ++k)
        if (names[k] == name) textLists_[k] = std::move(texts);
}

ReferenceParser::Paths ReferenceParser::Guarded(const TacGuard& guard, const Paths& paths) const {
    Paths passed;
    if (!ConditionsHold(guard)) return passed;
    for (const Path& path : paths)
        if (LookAheadPasses(guard, path)) passed.push_back(path);
    return passed;
}

// Puts a new step in front of each path's chain. Steps are const and shared, so paths that fork
// keep one copy of their common past. A step points at the name inside the grammar element, so the
// grammar must outlive the paths.
void ReferenceParser::Record(Paths& paths, const TacGrammarElement& element, int decision) {
    for (Path& path : paths) {
        CountStep();
        path.Last = std::make_shared<const Step>(Step{path.Last, &element.ConstructName, decision});
    }
}

void ReferenceParser::Append(Paths& to, const Paths& from) const {
    to.insert(to.end(), from.begin(), from.end());
    Limit(to);
}

void ReferenceParser::Sequence(const std::vector<TacGrammarElement>& items, Paths& paths) {
    for (const TacGrammarElement& element : items) {
        // Besides saving work, this ends recursion: a rule that names itself after a token would
        // otherwise be entered again with no paths left, until the depth limit gave the parse up.
        if (paths.empty()) return;
        Element(element, paths);
    }
}

void ReferenceParser::Element(const TacGrammarElement& element, Paths& paths) {
    if (!element.SetsFlag) {
        Construct(element, paths);
        return;
    }
    bool& flag = element.Flag == TacParserFlag::FullCondition ? FullCondition : ConditionLeftOperand;
    // Saves the old value before the flag is changed and puts it back on leaving, also when GiveUp
    // passes through, so a later Parse starts with the caller's settings.
    struct Restore {
        bool& Flag;
        bool Saved;
        ~Restore() { Flag = Saved; }
    } restore{flag, flag};
    flag = element.FlagValue;
    Construct(element, paths);
}

void ReferenceParser::Construct(const TacGrammarElement& element, Paths& paths) {
    switch (element.ElementType) {
    case TacGrammarElement::Type::Token: Expect(paths, element.Token); return;
    case TacGrammarElement::Type::Production: Production(element.Production, paths); return;
    case TacGrammarElement::Type::Option: Option(element, paths); return;
    case TacGrammarElement::Type::Repetition: Repetition(element, paths); return;
    case TacGrammarElement::Type::Alternatives: Alternatives(element, paths); return;
    }
}

void ReferenceParser::Expect(Paths& paths, int kind) {
    Paths kept;
    for (Path path : paths) {
        CountStep();
        ++path.TokenIndex;
        if (KindAt(path.TokenIndex) != kind) continue;
        // Only a match moves this mark. If tokens 0 and 1 were taken and token 2 was refused on
        // all paths, it stays at 1 and Parse reports 2.
        furthest_ = std::max(furthest_, path.TokenIndex);
        kept.push_back(path);
    }
    paths.swap(kept);
}

// The copies that skip the option follow the ones that take it. An option whose guard asks for a touching token
// is not skipped where it can take one.
void ReferenceParser::Option(const TacGrammarElement& element, Paths& paths) {
    const TacBranch& body = element.Branches[0];
    const bool takesTouching = body.Guard.IfNextTouches && ConditionsHold(body.Guard);
    Paths skipped;
    for (const Path& path : paths)
        if ((!element.HasWrittenSkip || element.WrittenSkip.Contains(KindAt(path.TokenIndex + 1))) &&
            !(takesTouching && LookAheadPasses(body.Guard, path)))
            skipped.push_back(path);
    Record(skipped, element, 0);
    Paths taken = Guarded(body.Guard, paths);
    Record(taken, element, 1);
    Sequence(body.Items, taken);
    // Taken paths go first, so where both ways reach the end of the text the trace shows the
    // option as taken.
    Append(taken, skipped);
    paths.swap(taken);
}

// Every path that finishes a round leaves a copy behind, so the result is grouped by rounds, fewest first.
void ReferenceParser::Repetition(const TacGrammarElement& element, Paths& paths) {
    Paths done;
    for (const Path& path : paths)
        if (!element.HasWrittenSkip || element.WrittenSkip.Contains(KindAt(path.TokenIndex + 1))) done.push_back(path);
    Record(done, element, 0);
    const TacBranch& body = element.Branches[0];
    // Ends when no path can finish another round. A body that takes no token would keep its paths
    // alive until one of the limits gives the parse up. Two rounds are recorded as decisions 1, 1,
    // 0.
    while (!paths.empty()) {
        paths = Guarded(body.Guard, paths);
        Record(paths, element, 1);
        Sequence(body.Items, paths);
        Paths leaving = paths;
        Record(leaving, element, 0);
        Append(done, leaving);
    }
    paths.swap(done);
}

// Each branch starts from the same incoming paths, and the survivors are grouped by branch: paths
// p and q through branches 0 and 1 come out as p0, q0, p1, q1. An earlier branch is therefore
// preferred, whichever path entered it.
void ReferenceParser::Alternatives(const TacGrammarElement& element, Paths& paths) {
    Paths survivors;
    for (std::size_t k = 0; k < element.Branches.size(); ++k) {
        const TacBranch& branch = element.Branches[k];
        Paths branchPaths = Guarded(branch.Guard, paths);
        Record(branchPaths, element, static_cast<int>(k));
        Sequence(branch.Items, branchPaths);
        Append(survivors, branchPaths);
    }
    paths.swap(survivors);
}

void ReferenceParser::Production(int production, Paths& paths) {
    // The count is not lowered when GiveUp is thrown, here or further down. Parse sets it to 0
    // before it starts.
    if (++depth_ > DepthLimit) throw GiveUp{};
    Sequence(grammar_.Productions()[static_cast<std::size_t>(production)].Body, paths);
    --depth_;
}

// The chain runs from the last decision back to the first, so it is collected and then read in
// reverse.
std::string ReferenceParser::TraceOf(const Path& path) {
    std::vector<const Step*> steps;
    for (const Step* step = path.Last.get(); step; step = step->Before.get()) steps.push_back(step);
    std::string trace;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (!trace.empty()) trace += ' ';
        trace += *(*step)->Construct + "=" + std::to_string((*step)->Decision);
    }
    return trace;
}

std::optional<ParseOutcome> ReferenceParser::Parse(TacParseEntry entry) {
    steps_ = 0;
    depth_ = 0;
    furthest_ = -1;
    Paths paths{Path{-1, nullptr}};
    try {
        Production(grammar_.EntryProduction(entry), paths);
        // A path counts only if the token after the entry production has kind 0, so one that stops
        // short of the end is dropped.
        Expect(paths, 0);
    } catch (const GiveUp&) {
        return std::nullopt;
    }
    if (paths.empty()) return ParseOutcome{false, {}, furthest_ + 1, {}};
    return ParseOutcome{true, TraceOf(paths.front()), -1, {}};
}

} // namespace velmar::test
