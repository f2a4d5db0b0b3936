// What a production did at a token, remembered for its later entries there: its memo state, and the ends of the
// paths it left spliced into the paths that enter it again.
#include "sql/engine/ParserInternals.h"

#include <algorithm>
#include <cstring>

namespace velmar {

void TacParserEngine::MakeMemoTable(std::vector<std::uint8_t>& table) const {
    ReserveInHugePages(table, memoBytes_);
    table.assign(memoBytes_, 0);
}

// Most productions fail before they open a level of their own; the others keep how deep they went.
void TacParserEngine::RecordFailure(int production, int tokenIndex, int extraLevels) {
    if (extraLevels == 0) {
        SetMemoState(production, tokenIndex, kFailed);
        return;
    }
    SetMemoState(production, tokenIndex, kWithResult);
    work_.Results[MemoKey(production, tokenIndex)] = {0, 0, extraLevels};
}

// Matched again, the production would go as deep as it went before: that counts for the productions around
// it that are remembered.
bool TacParserEngine::FailsAgain(int production, int tokenIndex, int entryDepth) {
    const MemoState state = GetMemoState(production, tokenIndex);
    if (state != kFailed && state != kWithResult) return false;
    int reached = entryDepth;
    if (state == kWithResult) {
        const MemoResult& result = work_.Results.at(MemoKey(production, tokenIndex));
        if (result.Count != 0) return false;
        reached += result.ExtraLevels;
    }
    if (reached > tuning_.NestingLimit) return false;
    peakDepth_ = std::max(peakDepth_, reached);
    ++unkeyedLooks_;
    return true;
}

void TacParserEngine::MatchLone(int production, PathList& paths) {
    const int start = paths.front()->TokenIndex + 1;
    // Only the outermost production starting at a token keeps or replays a chain: the productions inside it
    // that start there too come into one only where it took too many tokens or left several paths.
    const bool outermost = start > levelStart_;
    EnterLevel(start);
    Entered(production, start);
    // The table is made at the first entry rather than the first result: this entry records one when it
    // ends, and the entry stays where it is, as no table of the parse grows once made.
    std::vector<std::uint8_t>& table = work_.Memo[flags_];
    if (table.empty()) MakeMemoTable(table);
    const MemoPlace place = MemoPlaceOf(production, start);
    std::uint8_t& bits = table[place.Byte];
    const unsigned shift = place.Shift;
    const auto state = static_cast<MemoState>((bits >> shift) & kWithResult);
    switch (state) {
    case kUnseen:
        // The productions it enters there are entered through it again.
        if (const int k = eager_.Marking(start, production); k >= 0) {
            eager_.At[k] = -1;
            RememberProduction(production, paths, tuning_.DescendAtOnce && tuning_.PickSoleBranch);
            eager_.At[k] = start;
            return;
        }
        break;
    case kFailed:
        if (!tuning_.MemoizeFailures) break;
        ++unkeyedLooks_;
        paths.clear();
        return;
    case kSeen:
        if (tuning_.RememberProductions) {
            RememberProduction(production, paths);
            return;
        }
        break;
    case kWithResult: {
        const MemoResult& result = work_.Results.at(MemoKey(production, start));
        if (result.Count == 0) {
            if (tuning_.MemoizeFailures && FailsAgain(production, start, depth_)) {
                paths.clear();
                return;
            }
            break;
        }
        if (depth_ + result.ExtraLevels <= tuning_.NestingLimit) {
            SpliceRemembered(result, paths);
            return;
        }
        break;
    }
    }
    const std::uint64_t chainKey =
        state == kUnseen && outermost && tuning_.CollapseChains ? ChainKey(production, start) : 0;
    const Chain* chain = chainKey ? &ChainSlot(chainKey) : nullptr;
    const bool recorded = chain && chain->Key == chainKey && chain->First != Chain::kUnrecorded;
    if (recorded && ReplaysChain(*chain, start)) {
        ReplayChain(*chain, start, paths);
        SetMemoBits(bits, shift, kSeen);
        return;
    }
    const TacWayPoint* caller = paths.front();
    const int callerEnd = RunEnd(caller);
    const std::size_t looksBefore = unkeyedLooks_;
    const std::size_t outerChainRuns = chainRunsFrom_;
    if (chainKey && !recorded) chainRunsFrom_ = productionRuns_;
    // A level seen once is watched the next time, to keep its parts; a level whose part before is kept is skipped
    // where its parts hold, else watched to keep its part after.
    int extraLevels = -1;
    bool watched = false;
    if (const std::uint64_t levelKey = state == kUnseen && outermost && skipLevels_ && !watching_
                                           ? (chainKey ? chainKey : ChainKey(production, start))
                                           : 0) {
        LevelPart& before = PartSlot(work_.Befores, levelKey);
        if (before.Key != levelKey) {
            before.Key = levelKey;
            before.At = LevelPart::State::Seen;
        } else if (before.At != LevelPart::State::Broken) {
            const bool kept = before.At == LevelPart::State::Kept;
            if (kept) extraLevels = SkipLevel(paths, before);
            if (extraLevels < 0) {
                watches_.push_back({.Start = start,
                                    .Depth = depth_,
                                    .Caller = caller,
                                    .CallerEnd = callerEnd,
                                    .Key = levelKey,
                                    .Before = &before,
                                    .KeepsBefore = !kept,
                                    .BeforeHash = kept ? before.Hash : 0,
                                    .Looks = unkeyedLooks_,
                                    .FirstLook = work_.WatchLooks.size(),
                                    .FirstEntry = work_.WatchEntries.size()});
                watching_ = true;
                watched = true;
            }
        }
    }
    if (extraLevels < 0) extraLevels = MatchBody(production, paths, tuning_.DescendAtOnce && tuning_.PickSoleBranch);
    if (watched) EndWatch(paths);
    chainRunsFrom_ = outerChainRuns;
    if (state != kUnseen) return;
    if (paths.empty()) {
        RecordFailure(production, start, extraLevels);
        return;
    }
    SetMemoBits(bits, shift, kSeen);
    if (!chainKey || recorded || paths.size() > Chain::kMaxPaths || unkeyedLooks_ != looksBefore ||
        depth_ + extraLevels + 2 > tuning_.NestingLimit)
        return;
    // With no path past the token where its furthest path ends, looking at nothing but kinds, the production
    // looked at no token past the two after that one; at a depth where neither the limit nor the look past a
    // first token could stop it, it would do the same again wherever the same kinds stand there.
    int furthestEnd = start - 1;
    for (const TacWayPoint* p : paths) furthestEnd = std::max(furthestEnd, p->TokenIndex);
    if (furthestTokenIndex_ <= furthestEnd && furthestEnd - start < Chain::kMaxTaken)
        RememberChain(chainKey, start, caller, callerEnd, paths, furthestEnd, extraLevels);
}

void TacParserEngine::RememberProduction(int production, PathList& paths, bool descend) {
    BreakWatch();
    TacWayPoint* caller = paths.front();
    const int start = caller->TokenIndex + 1;
    TacWayPoint* sentinel = NewMarker(nullptr, kSentinel);
    sentinel->TokenIndex = caller->TokenIndex;
    paths.front() = sentinel;
    const std::size_t madeAtRun = productionRuns_;
    const int extraLevels = MatchBody(production, paths, descend);
    const MemoResult result{static_cast<std::uint32_t>(work_.Ends.size()), static_cast<std::uint32_t>(paths.size()),
                            extraLevels, madeAtRun};
    if (paths.empty()) {
        RecordFailure(production, start, result.ExtraLevels);
        return;
    }
    KeepResult(production, start, result);
    work_.Ends.insert(work_.Ends.end(), paths.begin(), paths.end());
    // The segment ends stay out of every path list: a token advances the last way point of a path in place.
    for (std::size_t k = 0; k < paths.size(); ++k) paths[k] = ContinueWith(caller, result, k);
}

void TacParserEngine::KeepResult(int production, int start, const MemoResult& result) {
    SetMemoState(production, start, kWithResult);
    work_.Results[MemoKey(production, start)] = result;
    if (textGuarded_) work_.RememberedAt[static_cast<std::size_t>(start)] = 1;
}

// A segment that lies in its sentinel alone is a few decisions, which the caller's last way point takes in place
// where it is the only end: a name read from several readings of one operand would take a splice for each.
TacWayPoint* TacParserEngine::ContinueWith(TacWayPoint* caller, const MemoResult& result, std::size_t k) {
    const std::size_t end = result.First + k;
    const TacWayPoint* segment = work_.Ends[end];
    const int count = RunEnd(segment) - RunStart(segment);
    if (result.Count != 1 || segment->Parent || caller->End + count > TacWayPoint::kBytes)
        return NewSplice(caller, end);
    std::memcpy(caller->Bytes + caller->End, segment->Bytes + RunStart(segment), static_cast<std::size_t>(count));
    caller->End = static_cast<std::uint8_t>(caller->End + count);
    caller->TokenIndex = segment->TokenIndex;
    wayPointCount_ += static_cast<std::size_t>(count);
    return caller;
}

void TacParserEngine::SpliceRemembered(const MemoResult& result, PathList& paths) {
    BreakWatch();
    if (result.MadeAtRun < chainRunsFrom_) ++unkeyedLooks_;
    TacWayPoint* caller = paths.front();
    peakDepth_ = std::max(peakDepth_, depth_ + result.ExtraLevels);
    paths.clear();
    for (std::uint32_t k = 0; k < result.Count; ++k) paths.push_back(ContinueWith(caller, result, k));
}

} // namespace velmar
