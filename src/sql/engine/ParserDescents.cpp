// The productions a lone path enters one inside the other before its next token, passed in one step.
#include "sql/engine/ParserInternals.h"

namespace velmar {

// Entering the productions of the descent one inside the other would open no level, as they start where the
// production does, and would record nothing but the decisions of the descent; each of them that has no memo
// state at the token yet would match its body and leave its state there as it ends. Their entries and the
// choices of their branches happen here at once; the innermost one matches its body, and the rest of each
// production (and of its branch) follows in turn, each production leaving its memo state as it ends.
void TacParserEngine::MatchDescending(int production, PathList& paths) {
    const int start = paths.front()->TokenIndex + 1;
    const bool memoHops = !tuning_.MemoOnlyDescentTops;
    // A run that passes a look at the token's text may pass productions that another branch of alternatives
    // around enters at the token as well: it stops before them, where they are remembered for that branch or
    // that branch remembered them.
    bool textGuardsPass = false;
    bool eagerHere = false;
    bool stopAtRemembered = memoHops;
    if (textGuarded_ && !KindCarriesNamedText(KindAt(start))) {
        textGuardsPass = true;
        eagerHere = start == eager_.At[0] || start == eager_.At[1];
        stopAtRemembered = stopAtRemembered || work_.RememberedAt[static_cast<std::size_t>(start)] != 0;
    }
    const std::span<const TacDescentStep> run = grammar_.DescentRun(flags_, production, KindAt(start), textGuardsPass);
    TacWayPoint* path = paths.front();
    // The entry of the production made the memo table of the flags word; the productions of the descent share
    // their token's row of it.
    std::uint8_t* row = work_.Memo[flags_].data();
    const std::size_t rowStart = static_cast<std::size_t>(start) * memoStride_;
    const auto stateBits = [&](int p) -> std::pair<std::uint8_t&, unsigned> {
        const std::size_t at = rowStart + static_cast<std::size_t>(p);
        return {row[at / kEntriesPerByte], kMemoStateBits * (at % kEntriesPerByte)};
    };
    const bool stops = eagerHere || stopAtRemembered;
    std::size_t count = 0;
    for (; count < run.size(); ++count) {
        const TacDescentStep& step = run[count];
        if (stops) {
            if (eagerHere && eager_.Marking(start, step.Production) >= 0) break;
            if (const auto [bits, shift] = stateBits(step.Production);
                stopAtRemembered && ((bits >> shift) & kWithResult) != kUnseen)
                break;
        }
        if (step.Decision != TacDescentStep::kNone) path = Extend(path, step.Decision);
    }
    paths.front() = path;
    productionRuns_ += count;
    if (vouching_)
        for (std::size_t k = 0; k < count; ++k) Entered(run[k].Production, start);
    const std::vector<TacProduction>& productions = grammar_.Productions();
    int inner = count > 0 ? run[count - 1].Production : production;
    MatchSequence(productions[static_cast<std::size_t>(inner)].Body, paths);
    const bool leaveRests = tuning_.LeaveAtOnce && PrunesExits();
    // The kind after a lone path's token, looked at once for the rests it leaves one after the other.
    int next = -1;
    while (count > 0) {
        // Without memo states to set, a lone path leaves the rests that hold nothing but the repetition or option
        // it leaves one after the other in place; a rest or branch it enters goes the general way below.
        if (!memoHops && leaveRests && paths.size() == 1) {
            TacWayPoint* lone = paths.front();
            if (next < 0) next = KindAt(lone->TokenIndex + 1);
            // Most often it leaves all of them: one look at the rows of the steps left.
            if (const TacDescentStep& top = run[count - 1];
                tuning_.ClimbAtOnce && grammar_.RestOutcomeIn(top.ClimbRow, next) == TacRestOutcome::Leave) {
                for (int k = 0; k < top.ClimbLeaves; ++k) lone = Extend(lone, 0);
                paths.front() = lone;
                break;
            }
            for (; count > 0; --count) {
                const TacDescentStep& step = run[count - 1];
                if (step.Leaves != 0) {
                    if (grammar_.RestOutcomeIn(step.LeaveRow, next) != TacRestOutcome::Leave) break;
                    lone = Extend(lone, 0);
                    if (step.Leaves == 2) lone = Extend(lone, 0);
                }
            }
            inner = count > 0 ? run[count - 1].Production : production;
            paths.front() = lone;
            if (count == 0) break;
        }
        if (paths.empty()) {
            // Nothing is left of the path: the productions of the descent left down to here failed at its token.
            for (; count > 0; --count) {
                RecordFailure(inner, start, peakDepth_ - depth_);
                inner = count > 1 ? run[count - 2].Production : production;
            }
            break;
        }
        if (memoHops) {
            const auto [bits, shift] = stateBits(inner);
            SetMemoBits(bits, shift, kSeen);
        }
        // The production that took the step; the first step is the descent's own production's.
        const TacDescentStep& step = run[--count];
        inner = count > 0 ? run[count - 1].Production : production;
        const std::span<const TacGrammarElement> body = productions[static_cast<std::size_t>(inner)].Body;
        // Most branches of a descent hold nothing after the production they begin with.
        if (step.Decision != TacDescentStep::kNone) {
            const std::vector<TacGrammarElement>& items = body.front().Branches[step.Decision].Items;
            if (items.size() > 1) {
                MatchSequence(std::span(items).subspan(1), paths);
                next = -1;
            }
            MergeSameIndexes(paths);
        }
        if (body.size() == 1) continue;
        // As LeavesAtOnce would decide in the rest's sequence.
        TacRestOutcome rest = TacRestOutcome::Match;
        if (leaveRests && paths.size() == 1) {
            if (next < 0) next = KindAt(paths.front()->TokenIndex + 1);
            rest = grammar_.RestOutcome(inner, next);
        }
        if (rest == TacRestOutcome::Leave) {
            paths.front() = Extend(paths.front(), 0);
        } else if (rest == TacRestOutcome::Die) {
            paths.clear();
            NoteDroppedExit();
        } else {
            MatchSequence(body.subspan(1), paths);
            next = -1;
        }
    }
}

} // namespace velmar
