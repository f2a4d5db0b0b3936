// The levels of a nesting that read like a level read before: their parts before and after the inner operand are
// kept while a level is watched and taken again in one step.
#include "sql/engine/ParserInternals.h"

#include <algorithm>

namespace velmar {

namespace {

// Folds a value into a hash of the parts of a level.
std::uint64_t Mixed(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001B3u + 0x9E3779B97F4A7C15u;
}

// The key of a level's part after: the part before it follows and the two kinds after the inner operand.
std::uint64_t AfterKey(std::uint64_t beforeHash, std::span<const int> kinds, int end) {
    const auto at = static_cast<std::size_t>(end);
    const std::uint64_t key =
        Mixed(Mixed(beforeHash, static_cast<std::uint32_t>(kinds[at + 1])), static_cast<std::uint32_t>(kinds[at + 2]));
    return key == 0 ? 1 : key;
}

} // namespace

// A level that forks or reads the memo before its inner operand is not watched again in the parse: the levels inside
// it that read alike would do the same.
void TacParserEngine::StopWatch() {
    LevelWatch& watch = watches_.back();
    watch.Broken = true;
    watching_ = false;
    if (watch.At == LevelWatch::Phase::Before && watch.KeepsBefore && watch.Before->Key == watch.Key)
        watch.Before->At = LevelPart::State::Broken;
}

void TacParserEngine::NoteLook(const TacBranch& branch, int tokenIndex, bool unfollowed, bool answer,
                               const TacBranch* beside) {
    if (watching_) work_.WatchLooks.push_back({&branch, beside, tokenIndex, unfollowed, answer});
}

void TacParserEngine::NoteEntry(int production, int start) {
    const LevelWatch& watch = watches_.back();
    work_.WatchEntries.push_back({production, start - watch.Start, depth_ - watch.Depth, flags_});
}

bool TacParserEngine::DecisionsBetween(const TacWayPoint* caller, int callerEnd, const TacWayPoint* end, int endEnd,
                                       std::vector<std::uint8_t>& decisions) const {
    // A part keeps no more decisions than this; a walk that finds no caller within them stops there.
    constexpr std::size_t kMaxDecisions = 1024;
    decisions.clear();
    std::size_t points = 0;
    for (const TacWayPoint* p = end;; p = p->Parent) {
        if (p == nullptr || ++points > kMaxDecisions / TacWayPoint::kBytes) return false;
        const bool top = p == caller;
        if (p->Marked && !top) return false;
        const int to = p == end ? endEnd : RunEnd(p);
        const int from = top ? callerEnd : RunStart(p);
        if (to < from) return false;
        for (int k = to; k-- > from;) decisions.push_back(p->Bytes[k]);
        if (top) break;
    }
    std::reverse(decisions.begin(), decisions.end());
    return true;
}

bool TacParserEngine::KeepPart(LevelPart& part, const std::vector<std::uint8_t>& decisions, int first, int last,
                               std::size_t firstLook) {
    constexpr std::size_t kMaxLooks = 16;
    const std::size_t looks = work_.WatchLooks.size() - firstLook;
    if (last - first + 1 > kMaxPartTokens || looks > kMaxLooks) return false;
    part.At = LevelPart::State::Kept;
    part.Tokens = static_cast<std::uint16_t>(last - first + 1);
    part.FirstDecision = static_cast<std::uint32_t>(work_.PartDecisions.size());
    part.Decisions = static_cast<std::uint32_t>(decisions.size());
    work_.PartDecisions.insert(work_.PartDecisions.end(), decisions.begin(), decisions.end());
    // The kinds of the tokens it took and of the two after them, which it may have looked at.
    part.FirstKind = static_cast<std::uint32_t>(work_.PartKinds.size());
    part.Kinds = static_cast<std::uint32_t>(last + 2 - first + 1);
    work_.PartKinds.insert(work_.PartKinds.end(), kinds_.begin() + first, kinds_.begin() + last + 3);
    part.FirstLook = static_cast<std::uint32_t>(work_.PartLooks.size());
    part.Looks = static_cast<std::uint32_t>(looks);
    for (std::size_t k = firstLook; k < work_.WatchLooks.size(); ++k) {
        PartLook look = work_.WatchLooks[k];
        look.Offset -= first;
        work_.PartLooks.push_back(look);
    }
    return true;
}

// The parts are a few tokens long, for which a call of the block compare costs more than the compare.
bool TacParserEngine::PartHolds(const LevelPart& part, int first) {
    if (static_cast<std::size_t>(first) + part.Kinds > kinds_.size()) return false;
    const int* kinds = kinds_.data() + first;
    const int* kept = work_.PartKinds.data() + part.FirstKind;
    for (std::uint32_t k = 0; k < part.Kinds; ++k)
        if (kinds[k] != kept[k]) return false;
    // A branch that the level read before left out on a vouch is left out here on the same: the part takes the same
    // decisions at the same depths from the level's own, up to the same productions.
    const std::size_t vouches = vouches_.size();
    bool holds = true;
    for (std::uint32_t k = 0; holds && k < part.Looks; ++k) {
        const PartLook& look = work_.PartLooks[part.FirstLook + k];
        const int at = first + look.Offset;
        const bool answer = !look.Unfollowed ? DiesAfterRunFrom(*look.Branch, at)
                            : look.Beside    ? closeBeside_ && UnfollowedBeside(*look.Branch, *look.Beside, at)
                                             : closeUnfollowed_ && Unfollowed(*look.Branch, at);
        holds = answer == look.Answer;
    }
    if (vouches_.size() != vouches) vouches_.resize(vouches);
    return holds;
}

// The part before is kept at the first watch of the level, with the state the inner operand starts in.
void TacParserEngine::EnterInner(int production, int start, const TacWayPoint* caller) {
    LevelWatch& watch = watches_.back();
    watch.At = LevelWatch::Phase::Inside;
    watching_ = false;
    if (unkeyedLooks_ != watch.Looks) watch.Broken = true;
    if (!watch.Broken && watch.KeepsBefore) {
        LevelPart& before = *watch.Before;
        std::vector<std::uint8_t>& decisions = work_.Scratch;
        if (before.Key == watch.Key && before.At == LevelPart::State::Seen && start - watch.Start <= kMaxPartTokens &&
            DecisionsBetween(watch.Caller, watch.CallerEnd, caller, RunEnd(caller), decisions) &&
            KeepPart(before, decisions, watch.Start, start - 1, watch.FirstLook)) {
            std::uint64_t hash = Mixed(watch.Key, static_cast<std::uint64_t>(production));
            hash = Mixed(hash, before.Tokens);
            for (const std::uint8_t decision : decisions) hash = Mixed(hash, decision);
            before.Hash = hash;
            before.Inner = production;
            before.InnerDepth = depth_ - watch.Depth;
            before.InnerLevelStart = levelStart_ - watch.Start;
            before.InnerFlags = flags_;
            before.FirstEntry = static_cast<std::uint32_t>(work_.PartEntries.size());
            before.Entries = static_cast<std::uint32_t>(work_.WatchEntries.size() - watch.FirstEntry);
            work_.PartEntries.insert(work_.PartEntries.end(),
                                     work_.WatchEntries.begin() + static_cast<std::ptrdiff_t>(watch.FirstEntry),
                                     work_.WatchEntries.end());
            watch.BeforeHash = hash;
        } else {
            watch.Broken = true;
            if (before.Key == watch.Key) before.At = LevelPart::State::Broken;
        }
    }
    work_.WatchLooks.resize(watch.FirstLook);
    work_.WatchEntries.resize(watch.FirstEntry);
}

void TacParserEngine::LeaveInner(const PathList& paths) {
    LevelWatch& watch = watches_.back();
    watch.At = LevelWatch::Phase::After;
    if (paths.size() == 1) {
        watch.InnerEnd = paths.front();
        watch.InnerEndEnd = RunEnd(paths.front());
        watch.InnerEndIndex = paths.front()->TokenIndex;
    } else {
        watch.Broken = true;
    }
    watch.Looks = unkeyedLooks_;
    watching_ = !watch.Broken;
}

// The part after is kept where the lone path came out of the level, having come out of the inner operand alone.
void TacParserEngine::EndWatch(const PathList& paths) {
    const LevelWatch watch = watches_.back();
    watches_.pop_back();
    bool keptAfter = false;
    if (!watch.Broken && watch.At == LevelWatch::Phase::After && watch.BeforeHash != 0 && paths.size() == 1 &&
        unkeyedLooks_ == watch.Looks) {
        const int end = watch.InnerEndIndex;
        const std::uint64_t key = AfterKey(watch.BeforeHash, kinds_, end);
        LevelPart& after = PartSlot(work_.Afters, key);
        std::vector<std::uint8_t>& decisions = work_.Scratch;
        if ((after.Key != key || after.At != LevelPart::State::Kept) &&
            paths.front()->TokenIndex - end <= kMaxPartTokens &&
            DecisionsBetween(watch.InnerEnd, watch.InnerEndEnd, paths.front(), RunEnd(paths.front()), decisions)) {
            LevelPart made;
            made.Key = key;
            made.Hash = watch.BeforeHash;
            if (KeepPart(made, decisions, end + 1, paths.front()->TokenIndex, watch.FirstLook)) after = made;
        }
        keptAfter = after.Key == key && after.At == LevelPart::State::Kept;
    }
    // A level whose part before was kept and whose part after could not be kept would only be matched twice.
    if (!keptAfter && watch.Before->Key == watch.Key &&
        (watch.Before->At == LevelPart::State::Seen ? watch.Broken : !watch.KeepsBefore))
        watch.Before->At = LevelPart::State::Broken;
    work_.WatchLooks.resize(watch.FirstLook);
    work_.WatchEntries.resize(watch.FirstEntry);
    watching_ = !watches_.empty() && watches_.back().At != LevelWatch::Phase::Inside && !watches_.back().Broken;
}

// Away from the nesting limit by more than a part can go deeper, the parts do what matching the level would do, the
// inner operand aside: they take the same decisions and tokens, fork nothing and reach no level the limit stops.
// They count a bound of the levels they could reach.
int TacParserEngine::SkipLevel(PathList& paths, const LevelPart& before) {
    const int start = paths.front()->TokenIndex + 1;
    if (before.Inner < 0 || depth_ + 2 * kMaxPartTokens + 4 > tuning_.NestingLimit || !PartHolds(before, start))
        return -1;
    for (std::uint32_t k = 0; k < before.Entries && !vouches_.empty(); ++k) {
        const PartEntry& entry = work_.PartEntries[before.FirstEntry + k];
        KeepVouch(entry.Production, start + entry.Offset, depth_ + entry.Depth, entry.Flags);
    }
    TacWayPoint* caller = paths.front();
    const std::uint8_t callerEnd = caller->End;
    const int callerIndex = caller->TokenIndex;
    TacWayPoint* path =
        ExtendWith(caller, std::span(work_.PartDecisions).subspan(before.FirstDecision, before.Decisions));
    path->TokenIndex = start + before.Tokens - 1;
    ++productionRuns_;
    const int outerPeak = peakDepth_;
    const int outerDepth = depth_;
    const int outerLevelStart = levelStart_;
    const unsigned outerFlags = flags_;
    depth_ = outerDepth + before.InnerDepth;
    levelStart_ = start + before.InnerLevelStart;
    flags_ = before.InnerFlags;
    // The inner operand is matched from a sentinel, as its second entry would be, so that where no part after holds it
    // is remembered, and matching the level in full reads it from the memo.
    const int innerStart = start + before.Tokens;
    TacWayPoint* sentinel = NewMarker(nullptr, kSentinel);
    sentinel->TokenIndex = innerStart - 1;
    paths.front() = sentinel;
    const std::size_t madeAtRun = productionRuns_;
    peakDepth_ = depth_;
    MatchFromOnePath(before.Inner, paths);
    const MemoResult result{static_cast<std::uint32_t>(work_.Ends.size()), static_cast<std::uint32_t>(paths.size()),
                            peakDepth_ - depth_, madeAtRun};
    work_.Ends.insert(work_.Ends.end(), paths.begin(), paths.end());
    depth_ = outerDepth;
    levelStart_ = outerLevelStart;
    flags_ = outerFlags;
    peakDepth_ = std::max(peakDepth_, depth_);
    if (paths.size() == 1) {
        TacWayPoint* inner = ContinueWith(path, result, 0);
        paths.front() = inner;
        const int end = inner->TokenIndex;
        const std::uint64_t key = AfterKey(before.Hash, kinds_, end);
        const LevelPart& after = PartSlot(work_.Afters, key);
        if (after.Key == key && after.At == LevelPart::State::Kept && after.Hash == before.Hash &&
            PartHolds(after, end + 1)) {
            path = ExtendWith(inner, std::span(work_.PartDecisions).subspan(after.FirstDecision, after.Decisions));
            path->TokenIndex = end + after.Tokens;
            paths.front() = path;
            peakDepth_ = std::max(peakDepth_, outerDepth + before.Tokens + after.Tokens + 3);
            const int extraLevels = peakDepth_ - outerDepth;
            peakDepth_ = std::max(outerPeak, peakDepth_);
            skippedLevels_ = true;
            return extraLevels;
        }
    }
    // The path is as it was, and the memo holds what the inner operand left.
    flags_ = before.InnerFlags;
    if (paths.empty())
        RecordFailure(before.Inner, innerStart, result.ExtraLevels);
    else
        KeepResult(before.Inner, innerStart, result);
    flags_ = outerFlags;
    caller->End = callerEnd;
    caller->TokenIndex = callerIndex;
    paths.clear();
    paths.push_back(caller);
    peakDepth_ = std::max(outerPeak, peakDepth_);
    return -1;
}

} // namespace velmar
