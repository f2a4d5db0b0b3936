#pragma once

// The parser engine's own types, included by the engine's files (BaseParser.cpp and the Parser*.cpp beside it)
// and by no other file: callers see TacBaseParser alone. BaseParser.cpp describes the algorithm and its invariants.

#include "data/PagedMemory.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/KeyedTable.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmar {

// One stretch of one parse path: the decisions it recorded in order and the last token the path has
// consumed. The last way point of a path takes the path's next decisions in place until it is full or
// closed, so that a decision costs a few bytes. The engine also links in the remembered results of
// productions through markers, which the walk of the winning path follows; a marker also holds a decision
// too large for a byte. A marker comes before the way point's own run of decisions.
struct TacWayPoint {
    static constexpr std::uint8_t kBytes = 10;
    static constexpr std::uint8_t kMarkerBytes = 4;
    // Added to End once the way point has a child or stands in more than one list: a decision after it
    // needs a way point of its own, else it would become part of the other paths. One test of End then
    // tells whether the next decision fits.
    static constexpr std::uint8_t kClosed = 0x80;

    const TacWayPoint* Parent;
    int TokenIndex;
    bool Marked;
    std::uint8_t End; // where the next decision of the run goes in Bytes, plus kClosed if it cannot
    // The marker in the first kMarkerBytes where Marked is set, then the run of decisions.
    std::uint8_t Bytes[kBytes];
};
static_assert(sizeof(TacWayPoint) == 24, "a way point carries its run of decisions in 24 bytes");

// A chunk of way points takes one huge page, asked for whole: the way points fill it but for a few bytes, and a
// block of just their size would be less than a huge page and get small ones.
inline constexpr std::size_t kChunkSize = kHugePageSize / sizeof(TacWayPoint);

constexpr unsigned FlagBit(TacParserFlag flag) { return 1u << static_cast<unsigned>(flag); }

inline constexpr unsigned kMemoStateBits = 2;
inline constexpr unsigned kEntriesPerByte = 8 / kMemoStateBits;

// Whether LeavesAtOnce decides for the paths before an option or repetition whose body has the guard: a lone path
// and a guard that looks at the next token's kind alone.
inline bool LooksAtOnce(bool leaveAtOnce, const TacGuard& guard, const std::vector<TacWayPoint*>& paths) {
    return leaveAtOnce && paths.size() == 1 && guard.NextKindOnly && guard.HasKeep;
}

// The state of one parser: what TacBaseParser does, with the tables of its recognitions.
class TacParserEngine {
public:
    TacParserEngine(const TacGrammar& grammar, const TacBaseScanner& scanner);
    ~TacParserEngine();
    TacParserEngine(const TacParserEngine&) = delete;
    TacParserEngine& operator=(const TacParserEngine&) = delete;
    // A parser is made for every statement, and its engine is larger than the blocks the allocator hands out fastest:
    // a thread keeps the block of its last engine for the next one.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    void SetTextList(std::string_view name, const std::vector<std::u16string>& texts);
    // With the parser's conditions and tuning as they stand.
    bool Recognize(TacParseEntry entry, const TacBaseParser& parser);
    bool NestingTooDeepAt() const { return nestingTokenIndex_ >= 0; }
    int GetUnexpectedTokenIndex() const {
        return nestingTokenIndex_ >= 0 ? nestingTokenIndex_ : furthestTokenIndex_ + 1;
    }
    int FurthestTokenIndex() const { return furthestTokenIndex_; }
    TacRecordView BuildRecords(const TacParserTuning& tuning);
    std::string DecisionTrace(const TacParserTuning& tuning);
    const TacParseRecords& Records() const { return records_; }
    std::size_t PeakPaths() const { return peakPaths_; }
    std::size_t WayPointCount() const { return wayPointCount_; }
    std::size_t ProductionRuns() const { return productionRuns_; }

private:
    using PathList = std::vector<TacWayPoint*>;
    class ListLease;
    struct NestingTooDeep {
        int TokenIndex;
    };
    // The memo state of one production at one token index under one flags word. A production with a result
    // left paths (the result's segments) or failed after going deeper than the level it started on.
    enum MemoState : std::uint8_t { kUnseen = 0, kSeen = 1, kFailed = 2, kWithResult = 3 };
    // The paths a production left of one path: end points of segments that start at a sentinel way point,
    // and the nesting levels the production went deeper than the level it started on. A production that
    // failed has an entry only where it went deeper.
    struct MemoResult {
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
        int ExtraLevels = 0;
        std::size_t MadeAtRun = 0; // the number of production runs before it
    };
    // The decisions a production made for the paths it left of a single path, the furthest of them Taken tokens
    // further, by the production, the parser flags and the kinds of the first three tokens from where it started.
    // The kinds of the other tokens it took and of the two after them must match as well. A production leaves
    // more than one path where a construct may end before a token that may also follow it further out (an
    // operand before '=' that a prefix '=' may follow): the path that ends early dies further out.
    struct Chain {
        static constexpr std::uint32_t kUnrecorded = UINT32_MAX; // seen once, decisions not kept yet
        static constexpr int kMaxTaken = 16;
        static constexpr std::size_t kMaxPaths = 4;
        std::uint64_t Key = 0; // 0 for a free slot
        // In Workspace::ChainDecisions, per path in order: the tokens it took, the number of its decisions in two
        // bytes, the decisions.
        std::uint32_t First = kUnrecorded;
        std::uint32_t FirstKind = 0; // of the further kinds, in Workspace::ChainKinds
        std::uint16_t Paths = 0;
        std::uint16_t ExtraLevels = 0;
        std::uint16_t Taken = 0;
    };
    static constexpr int kSentinel = -1;
    static constexpr int kFirstSplice = -2;

    TacWayPoint* NewSlot() {
        if (chunks_.empty() || chunkUsed_ == kChunkSize) StartChunk();
        return &chunks_.back()[chunkUsed_++];
    }
    // An empty way point that continues the parent's path; the parent takes no more decisions.
    TacWayPoint* NewWayPoint(TacWayPoint* parent) {
        TacWayPoint* point = NewSlot();
        point->Parent = parent;
        point->TokenIndex = parent ? parent->TokenIndex : -1;
        point->Marked = false;
        point->End = 0;
        if (parent) parent->End |= TacWayPoint::kClosed;
        return point;
    }
    TacWayPoint* NewMarker(TacWayPoint* parent, int marker);
    // A way point that ends a path of its own with the same decisions as the path: a copy of the path's last way
    // point continues as the path did so far and leaves the path open to the next decisions in place; a full way
    // point takes no more decisions, so its fork is a child.
    TacWayPoint* NewFork(TacWayPoint* path) {
        if (RunEnd(path) == TacWayPoint::kBytes) return NewWayPoint(path);
        TacWayPoint* point = NewSlot();
        *point = *path;
        point->End = static_cast<std::uint8_t>(RunEnd(path));
        return point;
    }
    static int MarkerOf(const TacWayPoint* point) {
        int marker = 0;
        std::memcpy(&marker, point->Bytes, sizeof marker);
        return marker;
    }
    // Records the decision on the path that ends at the way point; returns the path's new last way point.
    TacWayPoint* Extend(TacWayPoint* path, int decision) {
        if (path->End >= TacWayPoint::kBytes || decision > UINT8_MAX) return ExtendElsewhere(path, decision);
        ++wayPointCount_;
        path->Bytes[path->End++] = static_cast<std::uint8_t>(decision);
        return path;
    }
    TacWayPoint* ExtendElsewhere(TacWayPoint* path, int decision);
    // As Extend with each of the decisions in turn, each below 256: the room of each way point is filled at once.
    TacWayPoint* ExtendWith(TacWayPoint* path, std::span<const std::uint8_t> decisions) {
        const std::size_t count = decisions.size();
        for (std::size_t d = 0; d < count;) {
            if (path->End >= TacWayPoint::kBytes) path = NewWayPoint(path);
            const std::size_t room = std::min<std::size_t>(count - d, TacWayPoint::kBytes - path->End);
            std::memcpy(path->Bytes + path->End, decisions.data() + d, room);
            path->End = static_cast<std::uint8_t>(path->End + room);
            d += room;
        }
        wayPointCount_ += count;
        return path;
    }
    static int RunStart(const TacWayPoint* point) { return point->Marked ? TacWayPoint::kMarkerBytes : 0; }
    static int RunEnd(const TacWayPoint* point) { return point->End & ~TacWayPoint::kClosed; }
    // A way point that continues the caller's path with the remembered segment that ends at the end point of
    // the index; it stands where the segment ends.
    TacWayPoint* NewSplice(TacWayPoint* caller, std::size_t end);
    void StartChunk();
    // Leases end in the reverse order of their start, so the lists form a stack.
    PathList* AcquireList() {
        if (listsLent_ == work_.Lists.size()) work_.Lists.push_back(std::make_unique<PathList>());
        return work_.Lists[listsLent_++].get();
    }
    void ReleaseList(PathList* list) {
        list->clear();
        --listsLent_;
    }

    // The kind of the token at the index; the end token's kind outside the list.
    int KindAt(int index) const {
        const auto at = static_cast<std::size_t>(index);
        return at < kinds_.size() ? kinds_[at] : 0;
    }
    void Expect(PathList& paths, int kind);
    bool ConditionsHold(const TacGuard& guard) const;
    void RequireTextLists() const;
    bool PathPasses(const TacGuard& guard, const TacWayPoint* path) const;
    // Whether a token of the kind in this text carries a text that a guard names. Where none does, a look at
    // the next token's text decides by its kind alone, as a look at its kind does.
    bool KindCarriesNamedText(int kind) const {
        const auto at = static_cast<std::size_t>(kind);
        return at < work_.NamedTextKinds.size() && work_.NamedTextKinds[at] != 0 ? work_.NamedTextKinds[at] == 2
                                                                                 : LookUpNamedText(kind);
    }
    // KindCarriesNamedText the first time a parse asks about the kind.
    bool LookUpNamedText(int kind) const;
    bool ApplyGuard(const TacGuard& guard, PathList& paths) const;
    // A plain compaction: the lists hold one path most of the time, where the unrolled search of
    // std::remove_if costs more than the test itself.
    static void KeepIf(PathList& paths, auto predicate) {
        auto kept = paths.begin();
        for (TacWayPoint* p : paths)
            if (predicate(p)) *kept++ = p;
        paths.erase(kept, paths.end());
    }
    void RecordDecision(PathList& paths, int decision);
    // A child way point with the decision for every path whose next token is one of the kinds; for every
    // path without kinds.
    void ForkInto(PathList& target, const PathList& source, int decision, const TacKindSet* next);
    // Whether paths whose next token cannot follow an option or repetition are left out here, and the level such a
    // path could have opened, counted as reached where one is.
    // A path left out after an option or repetition, as its next token cannot follow, would have died at that token;
    // on its way it could still have entered productions there and opened one more level. So at the nesting limit no
    // path is left out, and away from it that level counts as reached, so that a remembered production is not reused
    // where the path would have reached the limit.
    bool PrunesExits() const { return tuning_.PruneExits && depth_ < tuning_.NestingLimit; }
    void NoteDroppedExit() { peakDepth_ = std::max(peakDepth_, depth_ + 1); }
    // The kinds a path skipping the construct (or making no round) must have next, and those a path
    // leaving a repetition after a round must have; nullptr for any.
    // The written (empty if next: ...) set is part of the language and holds without pruning.
    const TacKindSet* SkipKinds(const TacGrammarElement& element) const {
        if (PrunesExits()) return element.HasSkip ? &element.Skip : &element.Exit;
        return element.HasWrittenSkip ? &element.WrittenSkip : nullptr;
    }
    const TacKindSet* ExitKinds(const TacGrammarElement& element) const {
        return PrunesExits() ? &element.Exit : nullptr;
    }
    void MergeSameIndexes(PathList& paths);
    static constexpr int kNoBranch = -1;
    static constexpr int kSeveralBranches = -2;
    // Of alternatives: the one branch that every path may enter and no path may enter another, else kNoBranch or
    // kSeveralBranches; where a lone path may enter several, the first two of them, whose look-ahead it passed and
    // which it does not die in after their first token.
    struct BranchChoice {
        static constexpr std::uint16_t kNone = UINT16_MAX;
        int Sole = kNoBranch;
        std::uint16_t First = kNone;
        std::uint16_t Second = kNone;
        bool Opens(std::size_t k) const { return k == First || k == Second; }
    };
    // Most alternatives are open to one branch at a time; then the paths go through it as they are.
    BranchChoice SoleBranch(const TacGrammarElement& element, const PathList& paths) {
        return paths.size() == 1 ? OpenTo(element, paths.front()) : SoleBranchOfSeveral(element, paths);
    }
    BranchChoice SoleBranchOfSeveral(const TacGrammarElement& element, const PathList& paths);
    // As SoleBranch for one path of the list.
    // The branches listed for the next token's kind have passed their look-ahead set already.
    BranchChoice OpenTo(const TacGrammarElement& element, const TacWayPoint* p) {
        int open = kNoBranch;
        // Whether the open branch goes on past its first token, once a later branch asked.
        enum { kUnasked, kDies, kLives } openGoesOn = kUnasked;
        for (std::uint16_t k : element.BranchesAdmitting(KindAt(p->TokenIndex + 1))) {
            const TacBranch& branch = element.Branches[k];
            const TacGuard& guard = branch.Guard;
            if (!guard.NextKindOnly && (!ConditionsHold(guard) || !PathPasses(guard, p))) continue;
            if (open != kNoBranch) {
                // Two branches fit the next token: the token after it may still rule out one of them.
                if (DiesEarly(branch, p->TokenIndex)) continue;
                if (openGoesOn == kUnasked)
                    openGoesOn =
                        DiesEarly(element.Branches[static_cast<std::size_t>(open)], p->TokenIndex) ? kDies : kLives;
                if (openGoesOn == kLives) {
                    if (closeUnfollowed_
                            ? Unfollowed(branch, p->TokenIndex)
                            : closeBeside_ && UnfollowedBeside(branch, element.Branches[static_cast<std::size_t>(open)],
                                                               p->TokenIndex))
                        continue;
                    return {kSeveralBranches, static_cast<std::uint16_t>(open), k};
                }
            }
            open = k;
            openGoesOn = kUnasked;
        }
        return {open};
    }
    // A path entering the branch would take its first token and die before the next one. The token it took
    // counts for the furthest-token error all the same. Taking one token, the branch can open a nesting level at
    // the token after it, and one more at its first token where a production of the branch may start there and
    // no production around has started there yet; so away from the nesting limit leaving the branch out cannot
    // hide that error. A remembered production counts those levels as reached, so that it is not reused where
    // the branch would have been entered.
    bool DiesAfterFirstToken(const TacBranch& branch, int tokenIndex) {
        const TacKindSet* after = branch.Second.After(KindAt(tokenIndex + 1));
        if (!after) return branch.SecondWithoutNamedText && DiesAfterFirstTokenWithoutNamedText(branch, tokenIndex);
        return DiesBeforeSecondToken(branch, *after, tokenIndex);
    }
    // As DiesAfterFirstToken for a first token whose kind the branch lists only where no token of the kind
    // carries a text a guard names.
    [[gnu::noinline]] bool DiesAfterFirstTokenWithoutNamedText(const TacBranch& branch, int tokenIndex);
    bool DiesBeforeSecondToken(const TacBranch& branch, const TacKindSet& after, int tokenIndex) {
        if (after.Contains(KindAt(tokenIndex + 2)) ||
            (!tuning_.LookPastFirstItem && branch.Items.front().ElementType != TacGrammarElement::Type::Token))
            return false;
        const int reached = depth_ + 1 + (branch.Second.CallsBeforeFirstToken && tokenIndex + 1 > levelStart_ ? 1 : 0);
        if (reached > tuning_.NestingLimit) return false;
        peakDepth_ = std::max(peakDepth_, reached);
        furthestTokenIndex_ = std::max(furthestTokenIndex_, tokenIndex + 1);
        return true;
    }
    // DiesAfterFirstToken, or DiesAfterRun.
    bool DiesEarly(const TacBranch& branch, int tokenIndex) {
        return DiesAfterFirstToken(branch, tokenIndex) || DiesAfterRun(branch, tokenIndex);
    }
    // A path entering the branch would need a token of kinds that the text holds nowhere from the path's next token on,
    // right after a production it enters first.
    [[gnu::noinline]] bool Unfollowed(const TacBranch& branch, int tokenIndex);
    // As Unfollowed, in a text whose levels could reach the nesting limit, beside an earlier branch: only after a
    // production that the earlier branch enters at the same token on every way.
    [[gnu::noinline]] bool UnfollowedBeside(const TacBranch& branch, const TacBranch& beside, int tokenIndex);
    // Whether the branch beside enters the production at the token on every way, away from the nesting limit; then
    // the levels a branch left out could open past the production count as reached.
    [[gnu::noinline]] bool EnteredBeside(const TacBranch& beside, int production, int start);
    // Unfollowed, or UnfollowedBeside where a branch beside is given.
    bool ClosesUnfollowed(const TacBranch& branch, int tokenIndex, const TacBranch* beside);
    // Whether the text holds no token of the needed set from the index on.
    bool NoneFrom(int set, int from);
    // The index of the last token of one of the needed kinds, or -1; kept for the parse.
    [[gnu::noinline]] int FindLastNeeded(int set);
    void NoteLastOfKinds();
    // Whether no path can open more levels than the nesting limit less the margin in this text, counted by its tokens
    // that a production may begin with.
    bool LevelsBelowLimit(int margin) const;
    // Leaves the branch out beside the earlier one, awaiting the vouch for the production of the need's set.
    bool AwaitVouch(const TacBranchNeed& need, std::size_t set, int start);
    // A lone path entering the production at the token keeps the vouches it stands for, and a watched level notes such
    // an entry for its part before.
    void Entered(int production, int start) {
        if (vouching_ && !vouches_.empty() && KeepVouch(production, start, depth_, flags_) && watching_ &&
            watches_.back().At == LevelWatch::Phase::Before)
            NoteEntry(production, start);
    }
    // Whether it kept one.
    bool KeepVouch(int production, int start, int depth, unsigned flags);
    void NoteEntry(int production, int start);
    // The vouches awaited from the index on are kept, or the recognition is made again; they are done with.
    void SettleVouches(std::size_t from);
    // A path entering the branch before a run of two tokens or more of its RunToken would take them all and die
    // before the token after them.
    bool DiesAfterRun(const TacBranch& branch, int tokenIndex) {
        const int kind = branch.RunToken;
        return kind >= 0 && tuning_.LookPastRuns && KindAt(tokenIndex + 1) == kind && KindAt(tokenIndex + 2) == kind &&
               DiesAfterRunFrom(branch, tokenIndex);
    }
    bool DiesAfterRunFrom(const TacBranch& branch, int tokenIndex);
    // The index of the first token from the index on whose kind is not the kind of the token there.
    int EndOfRun(int index);
    // A single path entering the branch would take its first token and enter its production, whose descent would
    // take the next token too and die at the production entered after it, where that one is remembered to fail there.
    // Of what the branch would remember failed there, the failure that the same look one bracket further out reads
    // is remembered as well.
    bool DiesAtRememberedFailure(const TacBranch& branch, int tokenIndex) {
        const int kind = KindAt(tokenIndex + 2);
        const bool textGuardsPass = textGuarded_ && !KindCarriesNamedText(kind);
        const int then = grammar_.ProductionAfterToken(flags_, branch.AfterFirstToken, kind, textGuardsPass);
        return then >= 0 && DiesAtRememberedFailureOf(branch, tokenIndex, then, textGuardsPass);
    }
    // DiesAtRememberedFailure where the production's descent enters then after the next token.
    [[gnu::noinline]] bool DiesAtRememberedFailureOf(const TacBranch& branch, int tokenIndex, int then,
                                                     bool textGuardsPass);
    // A path entering the branch would read the production of its shared lead again from the production's
    // remembered result and die before the next token.
    bool DiesAfterSharedLead(const TacBranch& branch, int tokenIndex) {
        const TacSharedLead* lead = branch.SharedLeads.At(KindAt(tokenIndex + 1));
        return lead && DiesAfterRemembered(*lead, tokenIndex + 1);
    }
    bool DiesAfterRemembered(const TacSharedLead& lead, int start);
    // Whether one of the paths a remembered production left stands before a token of the kinds.
    bool SomeEndBefore(const MemoResult& result, const TacKindSet& kinds) const;
    // Drops the paths that would die in the body of an option or repetition after its first token; whether
    // a path is left to enter it.
    // Most bodies are entered by a single path.
    bool SomeGoPastFirstToken(const TacBranch& body, PathList& paths) {
        if (!tuning_.CloseBodies) return true;
        if (paths.size() == 1) {
            if (DiesAfterFirstToken(body, paths.front()->TokenIndex)) paths.clear();
            return !paths.empty();
        }
        KeepIf(paths, [&](TacWayPoint* p) { return !DiesAfterFirstToken(body, p->TokenIndex); });
        return !paths.empty();
    }
    // Whether the branch's RuledBy left nothing a lone path could go on with in the branch at its remembered entry;
    // then counts what entering the branch would count.
    bool RuledOut(const TacBranch& branch, int tokenIndex);

    void MatchSequence(std::span<const TacGrammarElement> items, PathList& paths);
    void MatchElement(const TacGrammarElement& element, PathList& paths);
    void MatchConstruct(const TacGrammarElement& element, PathList& paths);
    void MatchProduction(int production, PathList& paths);
    // Whether the stack below the caller's frame has less room left than one production may take. Every entry of a
    // production looks, as a whole production or as the inner operand of a level skipped.
    [[gnu::always_inline]] bool StackRunsShort() const {
        const char here = 0;
        return reinterpret_cast<std::uintptr_t>(&here) < reinterpret_cast<std::uintptr_t>(stackFloor_);
    }
    // MatchFromOnePath or MatchFromSeveralPaths on a new stack.
    [[gnu::noinline]] void MatchOnNewStack(int production, PathList& paths);
    // The memo key holds every flag a grammar element can set; the state fixed for a whole parse (server
    // version, DenyIntoClause, token-text lists) needs none, as the memo lives for one parse.
    std::uint64_t MemoKey(int production, int tokenIndex) const {
        return (static_cast<std::uint64_t>(flags_) << 48) | (static_cast<std::uint64_t>(production) << 32) |
               static_cast<std::uint32_t>(tokenIndex);
    }
    // The place of the production's state at the token in a memo table: bits of the byte at Byte from Shift on.
    struct MemoPlace {
        std::size_t Byte;
        unsigned Shift;
    };
    MemoPlace MemoPlaceOf(int production, int tokenIndex) const {
        assert(production >= 0 && static_cast<std::size_t>(production) < memoStride_);
        assert(tokenIndex >= 0 && static_cast<std::size_t>(tokenIndex) < kinds_.size());
        const std::size_t at =
            static_cast<std::size_t>(tokenIndex) * memoStride_ + static_cast<std::size_t>(production);
        return {at / kEntriesPerByte, kMemoStateBits * static_cast<unsigned>(at % kEntriesPerByte)};
    }
    MemoState GetMemoState(int production, int tokenIndex) const {
        const std::vector<std::uint8_t>& table = work_.Memo[flags_];
        if (table.empty()) return kUnseen;
        const MemoPlace place = MemoPlaceOf(production, tokenIndex);
        return static_cast<MemoState>((table[place.Byte] >> place.Shift) & kWithResult);
    }
    void SetMemoState(int production, int tokenIndex, MemoState state) {
        std::vector<std::uint8_t>& table = work_.Memo[flags_];
        if (table.empty()) MakeMemoTable(table);
        const MemoPlace place = MemoPlaceOf(production, tokenIndex);
        SetMemoBits(table[place.Byte], place.Shift, state);
    }
    // A state is only ever set forward: an entry seen is not unseen again, and one that settled what the production
    // does at the token (failed, or with a result) is not merely seen again.
    static bool MemoStateFollows(MemoState from, MemoState to) {
        return to != kUnseen && !(to == kSeen && (from == kFailed || from == kWithResult));
    }
    static void SetMemoBits(std::uint8_t& bits, unsigned shift, MemoState state) {
        assert(MemoStateFollows(static_cast<MemoState>((bits >> shift) & kWithResult), state));
        bits = static_cast<std::uint8_t>((bits & ~(kWithResult << shift)) | (static_cast<unsigned>(state) << shift));
    }
    void MakeMemoTable(std::vector<std::uint8_t>& table) const;
    void RecordFailure(int production, int tokenIndex, int extraLevels);
    // The production failed there before and would not reach the nesting limit from this depth either.
    bool FailsAgain(int production, int tokenIndex, int entryDepth);
    // A watched level's first production entered at a later token than the level's own is its inner operand.
    void MatchFromOnePath(int production, PathList& paths) {
        if (StackRunsShort()) [[unlikely]] {
            MatchOnNewStack(production, paths);
            return;
        }
        const int start = paths.front()->TokenIndex + 1;
        if (!watching_ || watches_.back().At != LevelWatch::Phase::Before || start <= watches_.back().Start) {
            MatchLone(production, paths);
            return;
        }
        EnterInner(production, start, paths.front());
        MatchLone(production, paths);
        LeaveInner(paths);
    }
    void MatchLone(int production, PathList& paths);
    void MatchFromSeveralPaths(int production, PathList& paths);
    // Matches the production's body; returns the levels it went deeper than the one it started on.
    int MatchBody(int production, PathList& paths, bool descend = false) {
        ++productionRuns_;
        const int outerPeak = peakDepth_;
        peakDepth_ = depth_;
        // A production that takes no step before any kind goes through its body as a run without steps would.
        if (descend && grammar_.Descends(flags_, production))
            MatchDescending(production, paths);
        else
            MatchSequence(grammar_.Productions()[static_cast<std::size_t>(production)].Body, paths);
        const int extraLevels = peakDepth_ - depth_;
        peakDepth_ = std::max(outerPeak, peakDepth_);
        return extraLevels;
    }
    // Matches the production's body from a single path, entering the productions of its descent before the
    // path's next token without a run of their own where they have not been entered there yet.
    void MatchDescending(int production, PathList& paths);
    void RememberProduction(int production, PathList& paths, bool descend = false);
    // One part of a level, before or after its inner operand: the decisions of its lone path, the kinds of the tokens
    // it took and of the two after them, and its looks further into the text, in the workspace's Part tables.
    struct LevelPart {
        enum class State : std::uint8_t { Seen, Kept, Broken };
        std::uint64_t Key = 0; // 0 for a free slot
        std::uint64_t Hash = 0; // of a part before: its own; of a part after: the part before it follows
        State At = State::Seen;
        std::uint16_t Tokens = 0;
        std::uint32_t FirstDecision = 0;
        std::uint32_t Decisions = 0;
        std::uint32_t FirstKind = 0;
        std::uint32_t Kinds = 0;
        std::uint32_t FirstLook = 0;
        std::uint32_t Looks = 0;
        std::uint32_t FirstEntry = 0; // of a part before, in Workspace::PartEntries
        std::uint32_t Entries = 0;
        // Of a part before, at the inner operand: its production, the levels open and where the innermost one
        // starts (from the level's own), and the parser flags.
        std::int32_t Inner = -1;
        std::int32_t InnerDepth = 0;
        std::int32_t InnerLevelStart = 0;
        unsigned InnerFlags = 0;
    };
    // A look further into the text than the kinds of a part: where it looked from the part's first token, and its
    // answer.
    struct PartLook {
        const TacBranch* Branch;
        const TacBranch* Beside; // of Unfollowed
        std::int32_t Offset;
        bool Unfollowed; // else DiesAfterRunFrom
        bool Answer;
    };
    // A production a part before entered, which keeps the vouches a skipped level stands for as it did in the level
    // read before: where from the part's first token and how deep from the level's own.
    struct PartEntry {
        std::int32_t Production;
        std::int32_t Offset;
        std::int32_t Depth;
        unsigned Flags;
    };
    // A level whose parts are being kept: a lone path entering a production at a token no production around started
    // at, up to the first production entered at a later token, its inner operand, and from there on.
    struct LevelWatch {
        enum class Phase : std::uint8_t { Before, Inside, After };
        int Start = 0;
        int Depth = 0;
        const TacWayPoint* Caller = nullptr;
        int CallerEnd = 0;
        std::uint64_t Key = 0; // the level's chain key
        LevelPart* Before = nullptr; // the slot of the level's part before
        bool KeepsBefore = false; // whether the part before is to be kept, else it is kept already
        std::uint64_t BeforeHash = 0; // where the part before is kept already
        std::size_t Looks = 0; // the count of unkeyed looks where the part being watched began
        std::size_t FirstLook = 0; // in the workspace's WatchLooks
        std::size_t FirstEntry = 0; // in the workspace's WatchEntries
        Phase At = Phase::Before;
        bool Broken = false;
        // The inner operand's lone path as it came out: its last way point, where its run ended and its token (the
        // way point goes on in place).
        const TacWayPoint* InnerEnd = nullptr;
        int InnerEndEnd = 0;
        int InnerEndIndex = 0;
    };
    static constexpr std::size_t kPartSlots = 256;
    // A part takes no more tokens than this.
    static constexpr int kMaxPartTokens = 32;
    LevelPart& PartSlot(std::vector<LevelPart>& table, std::uint64_t key) {
        return table[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 40) & (kPartSlots - 1)];
    }
    // What a lone path whose watched level neither forks nor looks at a remembered result does otherwise breaks the
    // watch.
    void BreakWatch() {
        if (watching_) StopWatch();
    }
    [[gnu::noinline]] void StopWatch();
    void NoteLook(const TacBranch& branch, int tokenIndex, bool unfollowed, bool answer,
                  const TacBranch* beside = nullptr);
    // The decisions on the path from the way point up to its end back to the caller's way point from its end, in
    // order; false where a marker stands between.
    bool DecisionsBetween(const TacWayPoint* caller, int callerEnd, const TacWayPoint* end, int endEnd,
                          std::vector<std::uint8_t>& decisions) const;
    // Keeps a part whose path took the tokens from first up to last, with the looks of the watch from its first one.
    bool KeepPart(LevelPart& part, const std::vector<std::uint8_t>& decisions, int first, int last,
                  std::size_t firstLook);
    // Whether the kinds and the looks of the part hold from the token index on.
    bool PartHolds(const LevelPart& part, int first);
    void EnterInner(int production, int start, const TacWayPoint* caller);
    void LeaveInner(const PathList& paths);
    void EndWatch(const PathList& paths);
    // Matches the level from its kept part before, the inner operand and a kept part after; the levels it went
    // deeper, or -1 where a part does not hold, leaving the path as it was.
    int SkipLevel(PathList& paths, const LevelPart& before);
    // 0 where the production or a kind does not fit in a key. The kinds list holds two more end tokens. The
    // key holds the number of the parse in the thread's workspace, so that the table needs no clearing.
    std::uint64_t ChainKey(int production, int start) const {
        constexpr int kKindBits = 10;
        constexpr unsigned kKindLimit = 1u << kKindBits;
        if (static_cast<std::size_t>(start) + 2 >= kinds_.size()) return 0;
        const int* kinds = kinds_.data() + start;
        const auto first = static_cast<unsigned>(kinds[0]);
        const auto second = static_cast<unsigned>(kinds[1]);
        const auto third = static_cast<unsigned>(kinds[2]);
        if (production >= 1 << 16 || (first | second | third) >= kKindLimit) return 0;
        static_assert(kParserFlagCount <= 2);
        assert(flags_ < 1u << kParserFlagCount && work_.ChainParse != 0);
        return std::uint64_t{work_.ChainParse} << kChainParseShift | static_cast<std::uint64_t>(flags_) << 46 |
               static_cast<std::uint64_t>(production) << 3 * kKindBits | std::uint64_t{first} << 2 * kKindBits |
               std::uint64_t{second} << kKindBits | third;
    }
    static constexpr int kChainParseShift = 48;
    static constexpr std::size_t kChainSlots = 1024;
    // A table of one slot per hash: a key that meets another key's slot takes it over.
    Chain& ChainSlot(std::uint64_t key) {
        return work_.Chains[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & (kChainSlots - 1)];
    }
    // Whether the remembered decisions can stand for matching the production again here at this depth.
    bool ReplaysChain(const Chain& chain, int start) const {
        if (depth_ + chain.ExtraLevels + 2 > tuning_.NestingLimit) return false;
        // The key holds the kinds of the first three tokens.
        const auto further = static_cast<std::size_t>(start) + 3;
        const std::size_t count = chain.Taken > 1 ? chain.Taken - 1u : 0;
        if (further + count > work_.Kinds.size()) return false;
        return std::equal(work_.Kinds.begin() + static_cast<std::ptrdiff_t>(further),
                          work_.Kinds.begin() + static_cast<std::ptrdiff_t>(further + count),
                          work_.ChainKinds.begin() + chain.FirstKind);
    }
    void ReplayChain(const Chain& chain, int start, PathList& paths);
    // Keeps the decisions after the caller's first callerEnd ones on each path that ends at one of the end points;
    // the furthest of them ends at the token index furthestEnd.
    void RememberChain(std::uint64_t key, int start, const TacWayPoint* caller, int callerEnd, const PathList& ends,
                       int furthestEnd, int extraLevels);
    void SpliceRemembered(const MemoResult& result, PathList& paths);
    // Remembers the result of the production at the token, whose segment ends are in the workspace's Ends already or
    // go there next.
    void KeepResult(int production, int start, const MemoResult& result);
    // The caller's path continued with the remembered segment of the result's end k.
    TacWayPoint* ContinueWith(TacWayPoint* caller, const MemoResult& result, std::size_t k);
    // Enters a nesting level where the paths start past the current one; raises NestingTooDeep past the
    // limit.
    void EnterLevel(int start) {
        if (start <= levelStart_) return;
        levelStart_ = start;
        if (++depth_ > tuning_.NestingLimit) throw NestingTooDeep{start};
        peakDepth_ = std::max(peakDepth_, depth_);
    }
    // Most rounds of an expression chain end here: one path whose next token the body cannot take, or whose body
    // would die right after taking it (a name read as the qualifier of a dotted name before a '('). It leaves the
    // option or repetition with decision 0 if the next token may follow, else it dies. The body's check counts what
    // entering it would count, as in SomeGoPastFirstToken.
    bool LeavesAtOnce(const TacGrammarElement& element, PathList& paths) {
        const TacBranch& body = element.Branches[0];
        const TacGuard& guard = body.Guard;
        if (!LooksAtOnce(tuning_.LeaveAtOnce, guard, paths)) return false;
        TacWayPoint* path = paths.front();
        const int next = KindAt(path->TokenIndex + 1);
        if (guard.Keep.Contains(next) && !(tuning_.CloseBodies && DiesAfterFirstToken(body, path->TokenIndex)))
            return false;
        if (const TacKindSet* leave = SkipKinds(element); !leave || leave->Contains(next)) {
            paths.front() = Extend(path, 0);
        } else {
            paths.clear();
            NoteDroppedExit();
        }
        return true;
    }
    void MatchOption(const TacGrammarElement& element, PathList& paths);
    void MatchRepetition(const TacGrammarElement& element, PathList& paths);
    void DropRepeatedRoundStarts(PathList& paths, std::vector<int>& heads);
    void MatchAlternatives(const TacGrammarElement& element, PathList& paths);
    bool RecognizeFrom(int production);

    // The decisions of the winning path from the first token on. The first call gives back the memory of
    // recognition, which the replay does not need.
    std::span<const std::uint8_t> LoadWinner();
    void ReleaseRecognition();

    const TacGrammar& grammar_;
    const TacBaseScanner& scanner_;
    // The parser's conditions and tuning, as they stood when the recognition started.
    TacParserTuning tuning_;
    bool denyIntoClause_ = false;
    int serverVersionNumber_ = 0;
    // The parser conditions the recognition starts with, one bit per TacParserFlag.
    unsigned startFlags_ = 0;
    // Whether a guard of the grammar looks at a token's text.
    bool textGuarded_ = false;
    std::size_t chunkUsed_ = 0;
    std::size_t wayPointCount_ = 0;
    // The tables of one parse whose size follows the text. A parser takes them over from the last parser
    // finished on its thread, so that long texts do not map and fault in fresh memory on every parse.
    struct Workspace {
        // The way points' chunks of the parse, a list empty between parses.
        std::vector<PagedMemory<TacWayPoint>> Chunks;
        std::vector<std::unique_ptr<PathList>> Lists;
        std::vector<int> Kinds;
        std::vector<unsigned> Stamps;
        // By token index, where a guard of the grammar looks at a token's text: whether a production left paths
        // there that are kept for its later entries.
        std::vector<std::uint8_t> RememberedAt;
        // Per flags word, two bits of MemoState per token index and production; made when a state is
        // first remembered under the flags word, as most parses use one. Token-major, so that the
        // productions tried at one token share a cache line however long the text is.
        std::array<std::vector<std::uint8_t>, 1u << kParserFlagCount> Memo;
        TacKeyedTable<MemoResult> Results;
        std::vector<const TacWayPoint*> Ends;
        // Open addressing on Chain::Key; the decisions of the chains one after the other.
        std::vector<Chain> Chains;
        std::uint16_t ChainParse = 0; // 1 to 0xffff, the parse's part of every key
        std::vector<std::uint8_t> ChainDecisions;
        std::vector<int> ChainKinds;
        // The parts of levels, as Chains: those before by the level's chain key, those after by the hash of the part
        // before and the next kinds.
        std::vector<LevelPart> Befores;
        std::vector<LevelPart> Afters;
        std::vector<std::uint8_t> PartDecisions;
        std::vector<int> PartKinds;
        std::vector<PartLook> PartLooks;
        std::vector<PartLook> WatchLooks;
        std::vector<PartEntry> PartEntries;
        std::vector<PartEntry> WatchEntries;
        std::vector<std::uint8_t> Scratch;
        // The decisions of the winning path in order, for the replay.
        std::vector<std::uint8_t> Decisions;
        // The parser's token-text lists, and whether each was filled; kept between parses with the rest, as a
        // parser is made for every statement.
        std::vector<std::vector<std::u16string>> TextLists;
        std::vector<bool> TextListFilled;
        // By kind, for this parse: 0 not looked up yet, 1 no token of the kind carries a named text, 2 one does.
        std::vector<std::uint8_t> NamedTextKinds;
        // By the grammar's NeededKinds, FindLastNeeded once asked for in this parse, else kUnknownLast.
        std::vector<int> LastOfNeeded;
        // Each kind the text holds with the index of its last token, the last first, the end token's among them;
        // noted at the first FindLastNeeded of the parse. By kind, whether noted.
        std::vector<std::pair<int, int>> LastOfKinds;
        std::vector<std::uint8_t> KindsNoted;
        // The first characters below 128 of the texts in the token-text lists, and whether one begins otherwise;
        // found again after a list changed.
        bool ListFirstsFound = false;
        std::array<std::uint64_t, 2> ListFirsts{};
        bool OtherListFirsts = false;
        // Empties the tables and gives back what they hold past the size a statement of ordinary size needs:
        // lazily up to the size of a statement of some 16 MB, else by freeing them; true where one was freed.
        bool Trim();
    };
    // Held by pointer, so that taking the thread's workspace over and handing it back moves no tables.
    static thread_local std::unique_ptr<Workspace> tSpareWork;
    std::unique_ptr<Workspace> ownWork_;
    Workspace& work_;
    // The workspace's kinds, read at every step without going through the workspace.
    std::span<const int> kinds_;
    std::vector<PagedMemory<TacWayPoint>>& chunks_ = work_.Chunks;
    std::size_t listsLent_ = 0;
    std::size_t memoStride_ = 0;
    std::size_t memoBytes_ = 0;
    unsigned stamp_ = 0;
    int furthestTokenIndex_ = -1;
    int nestingTokenIndex_ = -1;
    // The parser conditions a grammar element can set, one bit per TacParserFlag.
    unsigned flags_ = 0;
    static constexpr int kUnknownLast = -2;
    // Whether this recognition closes unfollowed branches, and whether it closed one.
    bool closeUnfollowed_ = false;
    // Unfollowed beside an earlier branch, where closeUnfollowed_ is off for the levels the text could open.
    bool closeBeside_ = false;
    // Beside an earlier branch, a branch left out after a production it would enter past its first token is vouched
    // for where the lone path, in the earlier branch, enters the same production at the same token as deep or deeper:
    // the nesting limit would stop the path there first, as the earlier branch is matched first. A recognition that
    // left out a branch no path vouched for is made again without this.
    struct Vouch {
        int Production = -1;
        int Start = 0;
        unsigned Flags = 0;
        int Depth = 0;
        bool Kept = false;
    };
    bool vouching_ = false;
    bool unvouched_ = false;
    std::vector<Vouch> vouches_;
    bool closedUnfollowed_ = false;
    // The token indexes where a path entering the productions marked is about to enter them again in a later branch
    // of alternatives, or -1: at the branch's first token, and at the token after it.
    struct EagerStarts {
        int At[2] = {-1, -1};
        const std::vector<bool>* Productions[2] = {nullptr, nullptr};
        void Mark(int k, int start, const std::vector<bool>& productions) {
            At[k] = start;
            Productions[k] = &productions;
        }
        // Which of the two marks the production at the token, or -1.
        int Marking(int start, int production) const {
            for (int k = 0; k < 2; ++k)
                if (start == At[k] && (*Productions[k])[static_cast<std::size_t>(production)]) return k;
            return -1;
        }
    };
    EagerStarts eager_;
    // The run EndOfRun found last: the tokens from runFrom_ up to runEnd_ have one kind. Nested brackets look past
    // the same run from each of its tokens.
    int runFrom_ = 0;
    int runEnd_ = 0;
    // Below this address the thread's stack has too little room left for the next production: it goes on on a
    // new stack (MatchOnNewStack). Null where the stack's bounds are unknown.
    const char* stackFloor_ = nullptr;
    // Nesting levels of the active production chain, the token index the innermost one starts at, and the
    // deepest level reached since the innermost production started.
    int depth_ = 0;
    int levelStart_ = 0;
    int peakDepth_ = 0;
    std::size_t productionRuns_ = 0;
    // Counts the looks at a token's text and the uses of remembered results: what a production did where
    // either changed depends on more than the kinds of its key.
    mutable std::size_t unkeyedLooks_ = 0;
    // The number of production runs before the innermost production that may keep a chain started. A remembered
    // result made since then came of looks that counted for it already.
    std::size_t chainRunsFrom_ = 0;
    std::size_t peakPaths_ = 0;
    std::vector<LevelWatch> watches_;
    // Whether the innermost watch is on and not inside its inner operand.
    bool watching_ = false;
    // Whether this recognition skips levels, and whether it skipped one.
    bool skipLevels_ = false;
    bool skippedLevels_ = false;
    TacParseEntry entry_ = TacParseEntry::SelectStatement;
    const TacWayPoint* winner_ = nullptr;
    bool winnerLoaded_ = false;
    std::vector<std::uint8_t>& decisions_ = work_.Decisions;
    TacParseRecords records_;
};

} // namespace velmar
