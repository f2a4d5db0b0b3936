#include "data/PagedMemory.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/ParseRecords.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace velmar {

namespace {

using Step = TacReplayProgram::Step;
using Kind = TacParseRecords::Kind;

// One record the replay has opened and not closed yet. The replay keeps them on a stack of its own rather
// than recursing, so that the deepest text the recognizer accepts replays in any thread's stack.
struct OpenRecord {
    std::uint32_t Resume; // where its body goes on once the record above it closes
    // The construct's step; for a production, the tag of the branch record its first alternatives left out, or 0.
    std::uint32_t Construct;
    std::uint32_t PendingStart; // where its items begin on the pending stack
    std::int32_t Tag;
};

// Where the replay stood when an open production opened, to keep its records for a repeat; on a stack of its
// own, as only a replay that keeps runs needs it.
struct ProductionStart {
    std::uint32_t Depth; // its record's place on the stack of open records
    std::uint32_t DecisionStart;
    std::uint32_t CellStart;
    std::uint32_t RecordStart;
    std::int32_t TokenStart;
};

// The records one production made of a run of decisions, kept for the next time the production replays the
// same run: the replay is a function of the decisions alone, so it makes the same records again, only at
// other cells and tokens.
struct KeptCopy {
    std::uint32_t Start = 0; // the decisions of the kept run; Length 0 for none
    std::uint32_t Length = 0;
    std::uint32_t First = 0; // its cells in the kept cells
    std::uint32_t Count = 0;
    std::uint32_t FirstFix = 0; // its fixes in the kept fixes
    std::uint32_t FixCount = 0;
    std::uint32_t Root = 0; // the production's record among them
    std::uint32_t Records = 0;
    std::int32_t Tokens = 0;
};

// Per production, for the replay that wrote it: the decisions of its last two replays, and copies of the last two
// runs it replayed twice. Two, as an operand's level often takes turns between two forms (a name, then a number).
struct KeptRun {
    std::uint32_t Replay = 0;
    std::array<std::uint32_t, 2> LastStart{}; // the newer first
    std::array<std::uint32_t, 2> LastLength{};
    std::array<KeptCopy, 2> Copies{};
    std::uint32_t Older = 0; // the copy a new one replaces
};

// Where a descent began with a production that nests, after the production's run was not a copy and before the
// production opened: its record would stand at Depth on the stack of open records, and its tracking at Starts on
// the stack of starts. Pastes counts the levels put in as copies before it.
struct LevelMark {
    std::uint32_t Depth = UINT32_MAX;
    std::uint32_t Starts = 0;
    std::uint32_t Pastes = 0;
};

// Where the replay stood at a mark whose production opened and is still open, the start of a level, as the record
// and its tracking tell: After is where the record below goes on once it closes, Pending where the record's items
// begin.
struct LevelStart {
    std::uint32_t Depth = 0;
    std::uint32_t After = 0;
    std::uint32_t Next = 0;
    std::uint32_t Cells = 0;
    std::uint32_t Pending = 0;
    std::uint32_t Records = 0;
    std::uint32_t Starts = 0;
    std::int32_t Token = 0;
};

// What the replay did from the start of one level to the start of the next one inside it: the decisions, the
// records it closed, the records it left open with their pending items, and the productions it tracked. Every
// inner level that starts as this one did and replays the same decisions does the same again, only at other cells
// and tokens: the replay from there sets where the record below goes on, and reads nothing else below the outer
// level's record, which stays open throughout.
struct LevelCopy {
    std::uint32_t Start = 0; // the decisions; Length 0 for none
    std::uint32_t Length = 0;
    std::uint32_t After = 0; // where the record below goes on, at the level it goes from and at the one it goes to
    std::uint32_t AfterEnd = 0;
    std::uint32_t FirstOpen = 0; // the records left open, the outer level's first, in the kept open records
    std::uint32_t OpenCount = 0;
    std::uint32_t FirstCell = 0; // the closed records, then the pending items, in the kept cells
    std::uint32_t CellCount = 0;
    std::uint32_t PendingCount = 0;
    std::uint32_t FirstFix = 0; // the fixes of the closed records, then those of the pending items
    std::uint32_t CellFixes = 0;
    std::uint32_t PendingFixes = 0;
    std::uint32_t FirstStart = 0; // in the kept starts
    std::uint32_t StartCount = 0;
    std::uint32_t Records = 0;
    std::int32_t Tokens = 0;
    std::uint32_t Serial = 0; // which copy of the replay it is, from 1
};

// What the replay did from the close of a level put in as a copy of a step to the close of the level around it:
// the level's records left open close, with the inner level's item among theirs. Every outer level put in as the
// same copy does the same again after an inner level of the same production closes.
struct EndCopy {
    std::uint32_t Serial = 0; // the level copy the outer level was put in as; 0 for none
    std::int32_t InnerTag = 0; // of the inner level's record
    std::uint32_t Start = 0; // the decisions
    std::uint32_t Length = 0;
    std::uint32_t FirstCell = 0; // the records it closed, then the outer level's item, in the kept cells
    std::uint32_t CellCount = 0;
    std::uint32_t FirstFix = 0; // of those cells, the item's last
    std::uint32_t FixCount = 0;
    std::uint32_t Records = 0;
    std::int32_t Tokens = 0;
};

// A level the replay put in as a copy of a step, from the record at Depth to the inner level's at Inner, while its
// record is open: from its mark, where its kept cells and tokens begin, and where the inner level closed. Items is
// the number of pending items just after the inner level closed, its own item the last.
struct PastedLevel {
    std::uint32_t Production = 0;
    std::uint32_t Serial = 0;
    std::uint32_t Depth = 0;
    std::uint32_t Inner = 0;
    std::uint32_t Pending = 0;
    std::uint32_t Items = 0;
    std::uint32_t Cells = 0;
    std::uint32_t CellsEnd = 0;
    std::int32_t Token = 0;
    std::int32_t TokensEnd = 0;
    bool Reached = false; // the inner level closed, or its record went otherwise
    // The inner level closed where no end copy fitted: the replay follows the level's end from the state below, to
    // keep it as the production's end copy when the level closes.
    bool Ending = false;
    std::uint32_t EndNext = 0;
    std::uint32_t EndCells = 0;
    std::uint32_t EndRecords = 0;
    std::int32_t EndToken = 0;
    std::int32_t InnerItem = 0;
};

// Per production that nests, for the replay that wrote it: the mark of its last level, the decisions of the last
// step from a level to the next, the copy of one such step that repeated the one before it, and the copy of the end
// of a level pasted as that step.
struct KeptLevel {
    std::uint32_t Replay = 0;
    LevelMark Mark;
    std::uint32_t LastStart = 0;
    std::uint32_t LastLength = 0;
    LevelCopy Copy;
    EndCopy End;
};

// What a replay keeps of the levels of nestings: per production its mark and copies, the open records and
// trackings that the copies of steps hold, and the levels pasted whose records are still open.
struct KeptLevels {
    std::vector<KeptLevel> Levels; // per production
    std::vector<OpenRecord> Open; // PendingStart from the outer level's items
    std::vector<ProductionStart> Starts; // each from the outer level's mark
    std::vector<PastedLevel> Pasted; // a stack, the innermost last
};

// The kept cells are copied as they stand; then a fix adds to the cell at its position (the fix shifted right
// by one) the token before the copy where the cell is the item code of a token, or where its lowest bit is
// set, the less the first cell of the copy, to the item code of a record in the run.
using CellFix = std::uint32_t;

// Runs longer than these replay one step at a time: their copies would cost more to keep than they save,
// and a replay keeps no more cells than kKeptCellsPerReplay.
constexpr std::uint32_t kMaxKeptDecisions = 256;
constexpr std::uint32_t kMaxKeptRunCells = 1024;
constexpr std::size_t kKeptCellsPerReplay = std::size_t{1} << 20;
// The same for the steps from a level of a nesting to the next and for the ends of levels; a step's size counts
// its cells, pending items, open records and tracked productions, and a replay keeps no more of these than
// kKeptCellsPerReplay either.
constexpr std::uint32_t kMaxLevelDecisions = 1024;
constexpr std::uint32_t kMaxLevelCells = 4096;

// The fixes of an end copy add to the cell at their position (shifted right by three) the token or the less the
// first cell of the end, the token or the less the first kept cell of the outer level, or set the inner item.
enum EndFix : std::uint32_t { kEndToken, kEndCell, kLevelToken, kLevelCell, kInnerItem, kNoFix };

// Records of up to this many items take them from the pending stack one by one.
constexpr std::size_t kShortRecord = 4;

// The replay's stacks and its table of shared records, kept between parses on the thread, the stacks up to the
// size of kKeptItems items.
constexpr std::size_t kKeptItems = std::size_t{1} << 16;

// Appends copies of the count cells. The copies of whole runs, which the replay makes most often, append theirs by
// insertion; the copies of levels and ends append theirs here, so that the insertion stays inline in the former.
void AppendCopies(std::vector<std::int32_t>& cells, const std::int32_t* from, std::size_t count) {
    const std::size_t at = cells.size();
    cells.resize(at + count);
    std::copy_n(from, count, cells.data() + at);
}

// A stack whose room is the elements of a vector kept on the thread: a push stores and tests against an end held
// here, where the vector would load and update its bounds in memory on every push.
template <class T>
class Stack {
public:
    void Borrow(std::vector<T>& kept) {
        store_.swap(kept);
        if (store_.size() < kFirstRoom) store_.resize(kFirstRoom);
        base_ = store_.data();
        top_ = base_;
        end_ = base_ + store_.size();
    }
    void GiveBack(std::vector<T>& kept) {
        if (store_.size() > kKeptItems) std::vector<T>().swap(store_);
        store_.swap(kept);
    }
    void Push(const T& value) {
        if (top_ == end_) [[unlikely]]
            Grow();
        *top_++ = value;
    }
    // Appends copies of the count elements; returns where they begin.
    T* Append(const T* from, std::size_t count) {
        while (static_cast<std::size_t>(end_ - top_) < count) Grow();
        std::copy_n(from, count, top_);
        top_ += count;
        return top_ - count;
    }
    void Pop() { --top_; }
    T& Back() { return top_[-1]; }
    const T& Back() const { return top_[-1]; }
    T& operator[](std::size_t i) { return base_[i]; }
    const T& operator[](std::size_t i) const { return base_[i]; }
    std::size_t Size() const { return static_cast<std::size_t>(top_ - base_); }
    T* Data() { return base_; }
    const T* Data() const { return base_; }
    // Keeps the first count elements; no more than the stack holds.
    void Shrink(std::size_t count) { top_ = base_ + count; }

private:
    static constexpr std::size_t kFirstRoom = 256;

    [[gnu::noinline]] void Grow() {
        const std::size_t count = Size();
        store_.resize(2 * store_.size());
        base_ = store_.data();
        top_ = base_ + count;
        end_ = base_ + store_.size();
    }

    std::vector<T> store_;
    T* base_ = nullptr;
    T* top_ = nullptr;
    T* end_ = nullptr;
};

thread_local std::vector<OpenRecord> tOpen;
thread_local std::vector<std::int32_t> tPending;
thread_local std::vector<std::int32_t> tUnpassed;
thread_local std::vector<std::uint32_t> tUnpassedSteps;
thread_local std::vector<ProductionStart> tStarts;
thread_local std::vector<KeptRun> tKept;
thread_local std::vector<std::int32_t> tKeptCells;
thread_local std::vector<CellFix> tKeptFixes;
thread_local KeptLevels tLevels;
thread_local std::uint32_t tReplays = 0;

// One replay of a winning path. The stacks are borrowed from the thread for its length. Whether it keeps runs
// for repeats is fixed per instance, as every record it opens and closes asks.
template <bool kTraced, bool kReuseRuns>
class ReplayRun {
    static_assert(!(kTraced && kReuseRuns), "a traced replay replays every step");

public:
    ReplayRun(const TacParseRecords& records, const TacReplayProgram& program, std::span<const std::uint8_t> decisions,
              std::string* trace, bool passThrough, std::vector<std::int32_t>& cells)
        : parseRecords_(records), program_(program), decisions_(decisions), trace_(trace), cells_(cells),
          passThrough_(passThrough ? program.PassThrough.data() : nullptr),
          passBranches_(program.PassThroughBranches.data()), nests_(program.Nests.data()) {
        open_.Borrow(tOpen);
        pending_.Borrow(tPending);
        unpassed_.swap(tUnpassed);
        unpassedSteps_.swap(tUnpassedSteps);
        if (unpassed_.size() < program_.Steps.size()) unpassed_.resize(program_.Steps.size(), 0);
        starts_.Borrow(tStarts);
        // The bottom of the stack stands for the caller of the start production, so that every record
        // opened has one below it.
        open_.Push(OpenRecord());
        if (kReuseRuns) {
            kept_.swap(tKept);
            kept_.resize(program_.BodyOf.size());
            std::swap(levels_, tLevels);
            levels_.Levels.resize(program_.BodyOf.size());
            if (++tReplays == 0) {
                kept_.assign(kept_.size(), KeptRun());
                levels_.Levels.assign(levels_.Levels.size(), KeptLevel());
                tReplays = 1;
            }
            replay_ = tReplays;
            keptCells_.swap(tKeptCells);
            keptFixes_.swap(tKeptFixes);
            keptCells_.clear();
            keptFixes_.clear();
            levels_.Open.clear();
            levels_.Starts.clear();
            levels_.Pasted.clear();
        }
    }
    ~ReplayRun() {
        open_.GiveBack(tOpen);
        pending_.GiveBack(tPending);
        // The table goes back empty: only the entries this replay set are cleared.
        for (const std::uint32_t step : unpassedSteps_) unpassed_[step] = 0;
        unpassedSteps_.clear();
        unpassed_.swap(tUnpassed);
        unpassedSteps_.swap(tUnpassedSteps);
        starts_.GiveBack(tStarts);
        if (kReuseRuns) {
            kept_.swap(tKept);
            keptCells_.swap(tKeptCells);
            keptFixes_.swap(tKeptFixes);
            std::swap(levels_, tLevels);
        }
    }
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // The step being replayed is kept apart from the stack and saved there only when a record opens.
    // Returns the root's index and the number of records.
    std::pair<std::int32_t, std::size_t> Run(int production) {
        const Step* steps = program_.Steps.data();
        std::uint32_t at = Open(0, program_.BodyOf[static_cast<std::size_t>(production)], 0, production);
        for (;;) {
            const std::uint32_t here = at++;
            const Step step = steps[here];
            switch (step.What) {
            case Step::Type::End:
                if (Close()) return {~pending_.Back(), records_};
                at = open_.Back().Resume;
                break;
            case Step::Type::Token: pending_.Push(++tokenIndex_); break;
            case Step::Type::Option:
                if (Decide(here) == 1)
                    at = Open(at, step.Target, here, TacParseRecords::ConstructTag(here, Kind::Construct, 1));
                else
                    pending_.Push(Unpassed(here, Kind::Construct));
                break;
            case Step::Type::Repetition:
                if (Decide(here) == 1) {
                    Open(at, 0, here, TacParseRecords::ConstructTag(here, Kind::Repetition, 0));
                    at = Open(at, step.Target, here, TacParseRecords::ConstructTag(here, Kind::Round, 0));
                } else {
                    pending_.Push(Unpassed(here, Kind::Repetition));
                }
                break;
            case Step::Type::Production:
            case Step::Type::Alternatives: at = Descend(here); break;
            // The program holds no other type: the dispatch needs no test of its range.
            default: __builtin_unreachable();
            }
        }
    }

private:
    int Decide(std::uint32_t at) { return Decide(at, next_); }

    // The decision at next, which moves on past it: a loop that decides often keeps it in a register.
    int Decide(std::uint32_t at, std::size_t& next) {
        if (next >= decisions_.size()) NoMoreDecisions();
        int decision = decisions_[next++];
        if (decision == TacParseRecords::kLongDecision) [[unlikely]]
            decision = LongDecision(next);
        if constexpr (kTraced) {
            if (!trace_->empty()) *trace_ += ' ';
            *trace_ += program_.Elements[at]->ConstructName;
            *trace_ += '=';
            *trace_ += std::to_string(decision);
        }
        return decision;
    }

    [[noreturn]] static void NoMoreDecisions() {
        throw EListError("The replay asks for more decisions than the path recorded");
    }

    // The low and the high byte after the escape.
    int LongDecision(std::size_t& next) const {
        if (next + 2 > decisions_.size()) NoMoreDecisions();
        const int decision = decisions_[next] | decisions_[next + 1] << 8;
        next += 2;
        return decision;
    }

    // A skipped option or a repetition without rounds: a record without items and with decision 0, the
    // same for every occurrence of the construct, so that it costs an item and no record.
    std::int32_t Unpassed(std::uint32_t step, Kind kind) {
        if (unpassed_[step] == 0) {
            unpassed_[step] = ~static_cast<std::int32_t>(cells_.size());
            unpassedSteps_.push_back(step);
            cells_.push_back(TacParseRecords::ConstructTag(step, kind, 0));
            if (kind == Kind::Repetition) cells_.push_back(0);
            ++records_;
            unpassedMade_ = records_;
        }
        return unpassed_[step];
    }

    // Opens a record whose body begins at the step; returns that step.
    std::uint32_t Open(std::uint32_t resume, std::uint32_t body, std::uint32_t construct, std::int32_t tag) {
        open_.Back().Resume = resume;
        open_.Push({0, construct, static_cast<std::uint32_t>(pending_.Size()), tag});
        return body;
    }

    // Keeps where the production just opened began, for Keep at its close.
    void Track() {
        trackedDepth_ = open_.Size() - 1;
        starts_.Push({static_cast<std::uint32_t>(trackedDepth_), static_cast<std::uint32_t>(next_),
                      static_cast<std::uint32_t>(cells_.size()), static_cast<std::uint32_t>(records_), tokenIndex_});
    }

    // Whether the production whose record stands at the depth on the stack of open records was tracked.
    bool TrackedAt(std::size_t depth) const { return trackedDepth_ == depth; }

    // Goes down the chain that begins at the step, where each level begins with a production or with
    // alternatives whose branch begins with one, as an operand goes down the precedence levels: each level opens
    // without a pass of the step loop. A branch of one production that begins a level marked to pass through
    // opens no record (SoleBranches): its close would leave it out (PassOnBranch) whatever the production holds,
    // so the level takes its tag at once. A level whose rule is that one production, or such a branch, opens
    // none either (SkipsLevel): its close would pass the production on. Returns the step where the chain ends.
    std::uint32_t Descend(std::uint32_t at) {
        const Step* steps = program_.Steps.data();
        std::size_t next = next_;
        // Where the record on top of the stack goes on after the chain.
        std::uint32_t after = at + 1;
        // Runs are kept and repeated for the first production of the chain that opens a record: the levels
        // below it repeat where it does.
        bool top = true;
        for (;;) {
            Step first = steps[at];
            if (first.What == Step::Type::Alternatives) {
                const int branch = Decide(at, next);
                next_ = next;
                assert(branch >= 0 && static_cast<std::size_t>(branch) < program_.Elements[at]->Branches.size() &&
                       branch < 8192);
                const std::uint32_t body = program_.Branches[first.Target + static_cast<std::uint32_t>(branch)];
                const std::int32_t tag = TacParseRecords::ConstructTag(at, Kind::Construct, branch);
                if (passThrough_ != nullptr &&
                    program_.SoleBranches[first.Target + static_cast<std::uint32_t>(branch)] != 0) {
                    open_.Back().Construct = static_cast<std::uint32_t>(tag);
                } else {
                    Open(after, body, at, tag);
                    after = body + 1;
                }
                at = body;
                first = steps[at];
            }
            if (first.What != Step::Type::Production) return at;
            if (kReuseRuns && top && Repeat(first.Target)) return after;
            if (kReuseRuns && top && nests_[first.Target] != 0) {
                after = EnterLevel(first.Target, after);
                next = next_;
            }
            at = first.Body;
            if (passThrough_ != nullptr && first.Level != TacReplayProgram::kNoSoleLevel &&
                SkipsLevel(first.Level, at, next))
                continue;
            Open(after, at, 0, static_cast<std::int32_t>(first.Target));
            if (kReuseRuns && top) Track();
            top = false;
            after = at + 1;
        }
    }

    // Where the production whose rule begins at the step would pass its one sub-production on whatever that
    // holds, moves on to the step of that sub-production without opening a record, past the branch decision of
    // a rule of alternatives. The decision is read ahead: where the branch holds more, the level opens as any.
    bool SkipsLevel(std::uint8_t level, std::uint32_t& at, std::size_t& next) {
        if (level == TacReplayProgram::kSoleProduction) return true;
        if (next >= decisions_.size() || decisions_[next] == TacParseRecords::kLongDecision) return false;
        assert(decisions_[next] < program_.Elements[at]->Branches.size());
        const std::uint32_t branch = program_.Steps[at].Target + decisions_[next];
        if (program_.SoleBranches[branch] == 0) return false;
        Decide(at, next);
        next_ = next;
        at = program_.Branches[branch];
        return true;
    }

    // Where the decisions ahead repeat one of the production's kept runs, puts copies of its records in place of
    // replaying them, as the production's close would leave them.
    bool Repeat(std::uint32_t production) {
        KeptRun& run = kept_[production];
        return run.Replay == replay_ && RepeatOf(run);
    }

    [[gnu::noinline]] bool RepeatOf(KeptRun& run) {
        for (std::uint32_t c = 0; c < run.Copies.size(); ++c) {
            const KeptCopy& copy = run.Copies[c];
            if (copy.Length != 0 && next_ + copy.Length <= decisions_.size() &&
                std::memcmp(decisions_.data() + next_, decisions_.data() + copy.Start, copy.Length) == 0) {
                run.Older = c ^ 1;
                Paste(copy);
                return true;
            }
        }
        return false;
    }

    void Paste(const KeptCopy& copy) {
        const auto first = static_cast<std::int32_t>(cells_.size());
        const std::int32_t* in = keptCells_.data() + copy.First;
        cells_.insert(cells_.end(), in, in + copy.Count);
        std::int32_t* out = cells_.data() + first;
        const CellFix* fixes = keptFixes_.data() + copy.FirstFix;
        Fix(out, fixes, copy.FixCount, first);
        pending_.Push(~(first + static_cast<std::int32_t>(copy.Root)));
        next_ += copy.Length;
        records_ += copy.Records;
        tokenIndex_ += copy.Tokens;
    }

    // After a production closed: where it replayed the same decisions as one of the last two times, and made no
    // record that a later construct shares, keeps its records for the next repeat.
    [[gnu::noinline]] void Keep(std::int32_t production) {
        const ProductionStart open = starts_.Back();
        starts_.Pop();
        trackedDepth_ = starts_.Size() == 0 ? kNoneTracked : starts_.Back().Depth;
        KeptRun& run = kept_[static_cast<std::size_t>(production)];
        const std::uint32_t length = static_cast<std::uint32_t>(next_) - open.DecisionStart;
        if (run.Replay != replay_) run = {.Replay = replay_, .LastLength = {UINT32_MAX, UINT32_MAX}};
        const auto same = [&](std::uint32_t start, std::uint32_t count) {
            return count == length &&
                   std::memcmp(decisions_.data() + start, decisions_.data() + open.DecisionStart, length) == 0;
        };
        const bool again = same(run.LastStart[0], run.LastLength[0]) || same(run.LastStart[1], run.LastLength[1]);
        run.LastStart = {open.DecisionStart, run.LastStart[0]};
        run.LastLength = {length, run.LastLength[0]};
        const auto count = static_cast<std::uint32_t>(cells_.size()) - open.CellStart;
        if (!again || length == 0 || length > kMaxKeptDecisions || count > kMaxKeptRunCells ||
            unpassedMade_ > open.RecordStart || keptCells_.size() + count > kKeptCellsPerReplay ||
            std::ranges::any_of(run.Copies, [&](const KeptCopy& copy) { return same(copy.Start, copy.Length); }))
            return;
        KeptCopy& copy = run.Copies[run.Older];
        run.Older ^= 1;
        copy.Start = open.DecisionStart;
        copy.Length = length;
        copy.First = static_cast<std::uint32_t>(keptCells_.size());
        copy.Count = count;
        copy.Root = static_cast<std::uint32_t>(~pending_.Back()) - open.CellStart;
        copy.Records = static_cast<std::uint32_t>(records_) - open.RecordStart;
        copy.Tokens = tokenIndex_ - open.TokenStart;
        copy.FirstFix = static_cast<std::uint32_t>(keptFixes_.size());
        KeepRecords(open.CellStart, count, open.TokenStart);
        copy.FixCount = static_cast<std::uint32_t>(keptFixes_.size()) - copy.FirstFix;
    }

    // Applies the fixes to a copy of kept cells that begins at the cell first: adds the token before the copy to
    // the item code of a token, and takes the copy's first cell from that of a record in it.
    void Fix(std::int32_t* cells, const CellFix* fixes, std::uint32_t count, std::int32_t first) const {
        const std::int32_t add[] = {tokenIndex_, -first};
        for (std::uint32_t k = 0; k < count; ++k) cells[fixes[k] >> 1] += add[fixes[k] & 1];
    }

    // Makes the kept cell at the position, a copy of an item code of the records made after the cell and the token
    // where the run of kept cells begins at first, relative to these where it is a token's or a record's among
    // them, with its fix.
    void KeepCode(std::uint32_t first, std::uint32_t position, std::uint32_t cellStart, std::int32_t tokenStart) {
        std::int32_t& code = keptCells_[first + position];
        if (code >= 0) {
            code -= tokenStart;
            keptFixes_.push_back(position << 1);
        } else if (static_cast<std::uint32_t>(~code) >= cellStart) {
            code += static_cast<std::int32_t>(cellStart);
            keptFixes_.push_back(position << 1 | 1);
        }
    }

    // Appends a copy of the count cells from the cell start, records made after the token, to the kept cells.
    void KeepRecords(std::uint32_t cellStart, std::uint32_t count, std::int32_t tokenStart) {
        const auto first = static_cast<std::uint32_t>(keptCells_.size());
        const std::int32_t* cells = cells_.data() + cellStart;
        keptCells_.insert(keptCells_.end(), cells, cells + count);
        EachItem(cells, count, [&](std::uint32_t position) {
            KeepCode(first, position, cellStart, tokenStart);
            return true;
        });
    }

    // Calls the function with the position of each item code among the count cells of records from the cell, while
    // it returns true; returns whether it did to the end.
    template <class F>
    bool EachItem(const std::int32_t* cells, std::uint32_t count, const F& f) const {
        for (std::uint32_t at = 0; at < count;) {
            const std::span<const std::int32_t> items = parseRecords_.Items(cells + at);
            const auto itemsAt = static_cast<std::uint32_t>(items.data() - cells);
            for (std::uint32_t i = itemsAt; i < itemsAt + items.size(); ++i)
                if (!f(i)) return false;
            at = itemsAt + static_cast<std::uint32_t>(items.size());
        }
        return true;
    }

    // As a descent begins with a production that nests: where the record of its last level is still open below,
    // and the step from that level to this one replayed the same decisions as the step before it, keeps a copy of
    // the step. Then, while the level starts as the copy's did and the decisions ahead repeat it, puts copies of
    // its records in place of replaying them, level after level. The descent goes on from the last level's start,
    // with what it returns as where the record below goes on.
    std::uint32_t EnterLevel(std::uint32_t production, std::uint32_t after) {
        KeptLevel& level = levels_.Levels[production];
        // Most often the production's last level closed and no copy was kept: only the mark moves.
        if (level.Replay == replay_ && level.Mark.Depth >= open_.Size() && level.Copy.Length == 0) [[likely]] {
            MarkLevel(level);
            return after;
        }
        return EnterLevelFully(level, production, after);
    }

    [[gnu::noinline]] std::uint32_t EnterLevelFully(KeptLevel& level, std::uint32_t production, std::uint32_t after) {
        const LevelMark& mark = level.Mark;
        // A mark from before the last paste may stand for a record the paste put at its depth in place of the one
        // it marked: only a production that the replay opened itself marks its record.
        if (level.Replay != replay_) {
            // Only what tells whether the rest holds anything.
            level.Replay = replay_;
            level.Mark.Depth = UINT32_MAX;
            level.LastLength = 0;
            level.Copy.Length = 0;
            level.End.Serial = 0;
        } else if (mark.Pastes == pastes_ && mark.Depth < open_.Size() &&
                   open_[mark.Depth].Tag == static_cast<std::int32_t>(production) && mark.Starts < starts_.Size() &&
                   starts_[mark.Starts].Depth == mark.Depth) {
            FollowLevel(level, after);
        }
        MarkLevel(level);
        return level.Copy.Length == 0 ? after : PasteLevels(level, production, after);
    }

    // While the level starts as the copy's did and the decisions ahead repeat it, puts copies of its records in
    // place of replaying them, level after level.
    [[gnu::noinline]] std::uint32_t PasteLevels(KeptLevel& level, std::uint32_t production, std::uint32_t after) {
        const LevelCopy& copy = level.Copy;
        while (copy.Length != 0 && copy.After == after && next_ + copy.Length <= decisions_.size() &&
               decisions_[next_] == decisions_[copy.Start] &&
               std::memcmp(decisions_.data() + next_, decisions_.data() + copy.Start, copy.Length) == 0) {
            const auto at = static_cast<std::uint32_t>(open_.Size());
            levels_.Pasted.push_back({.Production = production,
                                      .Serial = copy.Serial,
                                      .Depth = at,
                                      .Inner = at + copy.OpenCount,
                                      .Pending = static_cast<std::uint32_t>(pending_.Size()),
                                      .Items = static_cast<std::uint32_t>(pending_.Size()) + copy.PendingCount + 1,
                                      .Cells = static_cast<std::uint32_t>(cells_.size()),
                                      .CellsEnd = static_cast<std::uint32_t>(cells_.size()) + copy.CellCount,
                                      .Token = tokenIndex_,
                                      .TokensEnd = tokenIndex_ + copy.Tokens});
            PasteLevel(copy);
            after = copy.AfterEnd;
            MarkLevel(level);
        }
        return after;
    }

    void MarkLevel(KeptLevel& level) const {
        level.Mark = {.Depth = static_cast<std::uint32_t>(open_.Size()),
                      .Starts = static_cast<std::uint32_t>(starts_.Size()),
                      .Pastes = pastes_};
    }

    // The step from the start of the level whose record the mark names to the start of the level the descent came
    // to.
    [[gnu::noinline]] void FollowLevel(KeptLevel& level, std::uint32_t after) {
        const ProductionStart& tracked = starts_[level.Mark.Starts];
        const LevelStart mark{.Depth = level.Mark.Depth,
                              .After = open_[level.Mark.Depth - 1].Resume,
                              .Next = tracked.DecisionStart,
                              .Cells = tracked.CellStart,
                              .Pending = open_[level.Mark.Depth].PendingStart,
                              .Records = tracked.RecordStart,
                              .Starts = level.Mark.Starts,
                              .Token = tracked.TokenStart};
        const auto length = static_cast<std::uint32_t>(next_) - mark.Next;
        const auto same = [&](std::uint32_t start) {
            return std::memcmp(decisions_.data() + start, decisions_.data() + mark.Next, length) == 0;
        };
        const bool again = length != 0 && length == level.LastLength && same(level.LastStart);
        level.LastStart = mark.Next;
        level.LastLength = length;
        if (!again || (level.Copy.Length == length && same(level.Copy.Start))) return;
        const std::size_t size = (cells_.size() - mark.Cells) + (pending_.Size() - mark.Pending) +
                                 (open_.Size() - mark.Depth) + (starts_.Size() - mark.Starts);
        if (length > kMaxLevelDecisions || size > kMaxLevelCells || unpassedMade_ > mark.Records ||
            keptCells_.size() + levels_.Open.size() + levels_.Starts.size() + size > kKeptCellsPerReplay)
            return;
        KeepLevel(level.Copy, mark, after);
    }

    void KeepLevel(LevelCopy& copy, const LevelStart& mark, std::uint32_t after) {
        copy = {.Start = mark.Next,
                .Length = static_cast<std::uint32_t>(next_) - mark.Next,
                .After = mark.After,
                .AfterEnd = after,
                .FirstOpen = static_cast<std::uint32_t>(levels_.Open.size()),
                .OpenCount = static_cast<std::uint32_t>(open_.Size()) - mark.Depth,
                .FirstCell = static_cast<std::uint32_t>(keptCells_.size()),
                .CellCount = static_cast<std::uint32_t>(cells_.size()) - mark.Cells,
                .PendingCount = static_cast<std::uint32_t>(pending_.Size()) - mark.Pending,
                .FirstFix = static_cast<std::uint32_t>(keptFixes_.size()),
                .FirstStart = static_cast<std::uint32_t>(levels_.Starts.size()),
                .StartCount = static_cast<std::uint32_t>(starts_.Size()) - mark.Starts,
                .Records = static_cast<std::uint32_t>(records_) - mark.Records,
                .Tokens = tokenIndex_ - mark.Token,
                .Serial = ++serials_};
        for (std::size_t d = mark.Depth; d < open_.Size(); ++d) {
            OpenRecord record = open_[d];
            record.PendingStart -= mark.Pending;
            levels_.Open.push_back(record);
        }
        KeepRecords(mark.Cells, copy.CellCount, mark.Token);
        copy.CellFixes = static_cast<std::uint32_t>(keptFixes_.size()) - copy.FirstFix;
        const std::int32_t* items = pending_.Data() + mark.Pending;
        AppendCopies(keptCells_, items, copy.PendingCount);
        for (std::uint32_t i = 0; i < copy.PendingCount; ++i)
            KeepCode(copy.FirstCell + copy.CellCount, i, mark.Cells, mark.Token);
        copy.PendingFixes = static_cast<std::uint32_t>(keptFixes_.size()) - copy.FirstFix - copy.CellFixes;
        for (std::size_t k = mark.Starts; k < starts_.Size(); ++k) {
            ProductionStart start = starts_[k];
            start.Depth -= mark.Depth;
            start.DecisionStart -= mark.Next;
            start.CellStart -= mark.Cells;
            start.RecordStart -= mark.Records;
            start.TokenStart -= mark.Token;
            levels_.Starts.push_back(start);
        }
    }

    // The replay stands where a level starts as the copy's did: opens, closes and tracks what the step kept does,
    // up to the start of the next level.
    void PasteLevel(const LevelCopy& copy) {
        const auto depth = static_cast<std::uint32_t>(open_.Size());
        const auto pending = static_cast<std::uint32_t>(pending_.Size());
        const auto first = static_cast<std::int32_t>(cells_.size());
        open_.Back().Resume = copy.After;
        OpenRecord* opened = open_.Append(levels_.Open.data() + copy.FirstOpen, copy.OpenCount);
        for (std::uint32_t k = 0; k < copy.OpenCount; ++k) opened[k].PendingStart += pending;
        const std::int32_t* in = keptCells_.data() + copy.FirstCell;
        AppendCopies(cells_, in, copy.CellCount);
        std::int32_t* items = pending_.Append(in + copy.CellCount, copy.PendingCount);
        const CellFix* fixes = keptFixes_.data() + copy.FirstFix;
        Fix(cells_.data() + first, fixes, copy.CellFixes, first);
        Fix(items, fixes + copy.CellFixes, copy.PendingFixes, first);
        ProductionStart* started = starts_.Append(levels_.Starts.data() + copy.FirstStart, copy.StartCount);
        for (std::uint32_t k = 0; k < copy.StartCount; ++k) {
            ProductionStart& start = started[k];
            start.Depth += depth;
            start.DecisionStart += static_cast<std::uint32_t>(next_);
            start.CellStart += static_cast<std::uint32_t>(first);
            start.RecordStart += static_cast<std::uint32_t>(records_);
            start.TokenStart += tokenIndex_;
        }
        if (copy.StartCount != 0) trackedDepth_ = starts_.Back().Depth;
        ++pastes_;
        next_ += copy.Length;
        tokenIndex_ += copy.Tokens;
        records_ += copy.Records;
    }

    // The items a record gathered move from the pending stack to the record's own run of cells, and the
    // record takes their place, so every item is moved once, when its record closes.
    void Gather() {
        const std::size_t from = open_.Back().PendingStart;
        const std::size_t count = pending_.Size() - from;
        const std::size_t at = cells_.size();
        cells_.push_back(open_.Back().Tag);
        if (TacParseRecords::KindOf(open_.Back().Tag) == Kind::Repetition)
            cells_.push_back(static_cast<std::int32_t>(count));
        const std::int32_t* items = pending_.Data() + from;
        // Most records hold a few items, for which a call of the block copy costs more than the copy.
        if (count <= kShortRecord)
            for (std::size_t i = 0; i < count; ++i) cells_.push_back(items[i]);
        else
            cells_.insert(cells_.end(), items, items + count);
        if (count == 0) {
            pending_.Push(~static_cast<std::int32_t>(at));
        } else {
            pending_.Shrink(from + 1);
            pending_[from] = ~static_cast<std::int32_t>(at);
        }
        ++records_;
        open_.Pop();
    }

    // The one sub-production among the items of the open record where beside it there are only constructs
    // without items, else 0.
    std::int32_t SoleProduction() const {
        const std::size_t from = open_.Back().PendingStart;
        std::int32_t sole = 0;
        for (std::size_t i = from; i < pending_.Size(); ++i) {
            const std::int32_t code = pending_[i];
            if (code >= 0) return 0;
            const std::int32_t* record = cells_.data() + ~code;
            if (record[0] < 0) {
                if (!parseRecords_.Items(record).empty()) return 0;
            } else if (sole != 0) {
                return 0;
            } else {
                sole = code;
            }
        }
        return sole;
    }

    // A production the grammar marks to pass through leaves no record where it holds one sub-production and
    // beside it nothing but constructs without items: the sub-production takes its place among the items of the
    // record above. True where it did.
    bool PassOn() {
        const std::int32_t sole = SoleProduction();
        if (sole == 0) return false;
        const std::size_t from = open_.Back().PendingStart;
        pending_.Shrink(from + 1);
        pending_[from] = sole;
        open_.Pop();
        return true;
    }

    // Alternatives that begin the rule of a production marked to pass through leave no record where their
    // branch holds one sub-production and beside it only constructs without items: their items stay the
    // production's first ones. The production passes the sub-production on if the rest of its rule stays empty
    // too, else it gets the branch record back (MakeBranchRecord).
    bool PassOnBranch() {
        const std::size_t from = open_.Back().PendingStart;
        // Most branches end with their one item; the records of productions have tags of 0 or more.
        if (pending_.Size() == from + 1 ? pending_[from] >= 0 || cells_[static_cast<std::size_t>(~pending_[from])] < 0
                                        : SoleProduction() == 0)
            return false;
        const std::int32_t tag = open_.Back().Tag;
        open_.Pop();
        open_.Back().Construct = static_cast<std::uint32_t>(tag);
        return true;
    }

    // The record of the branch PassOnBranch left out, made where the production keeps its own record: it takes
    // the branch's items, the production's first ones.
    void MakeBranchRecord() {
        const auto tag = static_cast<std::int32_t>(open_.Back().Construct);
        const std::uint32_t step = TacParseRecords::StepOf(tag);
        const std::uint32_t body =
            program_
                .Branches[program_.Steps[step].Target + static_cast<std::uint32_t>(TacParseRecords::DecisionOf(tag))];
        const std::size_t count = program_.Length[body];
        const std::size_t first = open_.Back().PendingStart;
        const auto at = static_cast<std::int32_t>(cells_.size());
        cells_.push_back(tag);
        std::int32_t* items = pending_.Data() + first;
        cells_.insert(cells_.end(), items, items + count);
        const std::size_t after = pending_.Size() - first - count;
        std::memmove(items + 1, items + count, after * sizeof(std::int32_t));
        pending_.Shrink(first + 1 + after);
        items[0] = ~at;
        ++records_;
    }

    // After a production closed: where the production around it is marked to pass through, holds that one
    // alone and the path leaves out every option and repetition of the rest of its rule (a decision 0 each),
    // it passes it on at once, without the steps of those empty constructs and their shared records; and so on
    // up a chain of levels that pass one operand through. A branch of the alternatives that begin such a
    // production, holding the one production and ending after it, is left out on the way (PassOnBranch).
    void PassOnEmptyTails() {
        // Where a level resumes tells whether it may pass its operand on, and after how many decisions 0.
        const std::uint16_t* tails = program_.PassOnTail.data();
        // The one item is the production that closed; it stays while the levels around it go. The walk keeps the
        // top of the stack and the next decision in registers and stores them once at its end.
        const auto item = static_cast<std::uint32_t>(pending_.Size() - 1);
        // Most productions close inside a level that holds more than them.
        if (open_.Size() <= 2 || open_.Back().PendingStart != item) return;
        OpenRecord* const bottom = open_.Data() + 2;
        OpenRecord* level = open_.Data() + open_.Size() - 1;
        const std::uint8_t* const decisions = decisions_.data();
        const std::size_t count = decisions_.size();
        std::size_t next = next_;
        for (; level >= bottom && level->PendingStart == item; --level) {
            const std::size_t tail = tails[level->Resume];
            if (tail >= TacReplayProgram::kPassOnBranch) {
                if (tail == TacReplayProgram::kNoOptionalTail) break;
                level[-1].Construct = static_cast<std::uint32_t>(level->Tag);
                continue;
            }
            if (tail != 0) {
                if (next + tail > count) break;
                std::size_t k = 0;
                while (k < tail && decisions[next + k] == 0) ++k;
                if (k < tail) break;
                next += tail;
            }
            if (kReuseRuns && TrackedAt(static_cast<std::size_t>(level - open_.Data()))) {
                next_ = next;
                open_.Shrink(static_cast<std::size_t>(level - open_.Data()));
                Keep(level->Tag);
            }
        }
        open_.Shrink(static_cast<std::size_t>(level + 1 - open_.Data()));
        next_ = next;
    }

    // Forgets the pasted levels whose record went.
    void ForgetPastedLevels() {
        std::vector<PastedLevel>& pasted = levels_.Pasted;
        while (!pasted.empty() && pasted.back().Depth >= open_.Size()) pasted.pop_back();
    }

    // Forgets the pasted levels whose record went, and notes that the inner level went where its record did.
    void DropPastedLevels() {
        ForgetPastedLevels();
        if (!levels_.Pasted.empty() && levels_.Pasted.back().Inner >= open_.Size())
            levels_.Pasted.back().Reached = true;
    }

    // Just after a production closed by gathering its items or passing one on. Where it closed a pasted level
    // whose end the replay followed from the close of its inner level, keeps a copy of that end. Where it closed the
    // inner level of a pasted level, puts in a copy of the end where one was kept for the same step and an inner
    // record of the same production, else starts following the end; and so on outwards.
    [[gnu::noinline]] void CloseLevels(std::uint32_t production) {
        std::vector<PastedLevel>& pasted = levels_.Pasted;
        for (;;) {
            if (pasted.back().Depth == open_.Size() && pasted.back().Ending && pasted.back().Production == production)
                KeepEnd(pasted.back());
            ForgetPastedLevels();
            if (pasted.empty()) return;
            PastedLevel& level = pasted.back();
            if (level.Reached || level.Production != production || level.Inner != open_.Size()) return;
            level.Reached = true;
            // Where the inner level took a copy of a whole run, a production closing in its place came later.
            const std::int32_t inner = pending_.Back();
            if (pending_.Size() != level.Items || inner >= 0) return;
            const std::int32_t innerTag = cells_[static_cast<std::size_t>(~inner)];
            const EndCopy& end = levels_.Levels[production].End;
            if (end.Serial != level.Serial || end.InnerTag != innerTag || next_ + end.Length > decisions_.size() ||
                std::memcmp(decisions_.data() + next_, decisions_.data() + end.Start, end.Length) != 0) {
                level.Ending = true;
                level.EndNext = static_cast<std::uint32_t>(next_);
                level.EndCells = static_cast<std::uint32_t>(cells_.size());
                level.EndRecords = static_cast<std::uint32_t>(records_);
                level.EndToken = tokenIndex_;
                level.InnerItem = inner;
                return;
            }
            PasteEnd(end, level);
        }
    }

    // The kind of fix that an item code of the end of a level needs, with the code as kept; kNoFix for a record
    // that later constructs share, which stays as it is.
    std::pair<EndFix, std::int32_t> EndCode(const PastedLevel& level, std::int32_t code) const {
        if (code == level.InnerItem) return {kInnerItem, 0};
        if (code >= 0)
            return code > level.EndToken ? std::pair{kEndToken, code - level.EndToken}
                                         : std::pair{kLevelToken, code - level.Token};
        const auto cell = static_cast<std::uint32_t>(~code);
        if (cell >= level.EndCells) return {kEndCell, code + static_cast<std::int32_t>(level.EndCells)};
        const std::int32_t tag = cells_[cell];
        if (tag < 0 && unpassed_[TacParseRecords::StepOf(tag)] == code) return {kNoFix, code};
        return {kLevelCell, code + static_cast<std::int32_t>(level.Cells)};
    }

    // At the close of a pasted level whose end the replay followed: keeps the records the end closed, and the
    // item the level left, as the production's end copy.
    void KeepEnd(const PastedLevel& level) {
        KeptLevel& kept = levels_.Levels[level.Production];
        const auto cells = static_cast<std::uint32_t>(cells_.size()) - level.EndCells;
        const auto length = static_cast<std::uint32_t>(next_) - level.EndNext;
        if (kept.Copy.Serial != level.Serial || unpassedMade_ > level.EndRecords || length > kMaxLevelDecisions ||
            cells >= kMaxLevelCells || keptCells_.size() + cells + 1 > kKeptCellsPerReplay)
            return;
        const auto firstCell = static_cast<std::uint32_t>(keptCells_.size());
        const auto firstFix = static_cast<std::uint32_t>(keptFixes_.size());
        const auto keep = [&](std::uint32_t position) {
            std::int32_t& code = keptCells_[firstCell + position];
            const auto [fix, value] = EndCode(level, code);
            // A token or record of the outer level's step other than those it kept could not be copied.
            if ((fix == kLevelToken && (code <= level.Token || code > level.TokensEnd)) ||
                (fix == kLevelCell && (static_cast<std::uint32_t>(~code) < level.Cells ||
                                       static_cast<std::uint32_t>(~code) >= level.CellsEnd)))
                return false;
            code = value;
            if (fix != kNoFix) keptFixes_.push_back(position << 3 | fix);
            return true;
        };
        const std::int32_t* from = cells_.data() + level.EndCells;
        AppendCopies(keptCells_, from, cells);
        keptCells_.push_back(pending_.Back());
        if (!EachItem(from, cells, keep) || !keep(cells)) {
            keptCells_.resize(firstCell);
            keptFixes_.resize(firstFix);
            return;
        }
        kept.End = {.Serial = level.Serial,
                    .InnerTag = cells_[static_cast<std::size_t>(~level.InnerItem)],
                    .Start = level.EndNext,
                    .Length = length,
                    .FirstCell = firstCell,
                    .CellCount = cells,
                    .FirstFix = firstFix,
                    .FixCount = static_cast<std::uint32_t>(keptFixes_.size()) - firstFix,
                    .Records = static_cast<std::uint32_t>(records_) - level.EndRecords,
                    .Tokens = tokenIndex_ - level.EndToken};
    }

    // Just after the inner level of the pasted level closed: closes the level as the end copy does.
    void PasteEnd(const EndCopy& end, const PastedLevel& level) {
        const auto first = static_cast<std::int32_t>(cells_.size());
        const std::int32_t add[] = {tokenIndex_, -first, level.Token, -static_cast<std::int32_t>(level.Cells),
                                    pending_.Back()};
        const std::int32_t* in = keptCells_.data() + end.FirstCell;
        AppendCopies(cells_, in, end.CellCount);
        std::int32_t item = in[end.CellCount];
        std::int32_t* out = cells_.data() + first;
        const CellFix* fixes = keptFixes_.data() + end.FirstFix;
        for (std::uint32_t k = 0; k < end.FixCount; ++k) {
            const std::uint32_t position = fixes[k] >> 3;
            (position == end.CellCount ? item : out[position]) += add[fixes[k] & 7];
        }
        pending_.Shrink(level.Pending);
        pending_.Push(item);
        open_.Shrink(level.Depth);
        while (starts_.Size() != 0 && starts_.Back().Depth >= level.Depth) starts_.Pop();
        trackedDepth_ = starts_.Size() == 0 ? kNoneTracked : starts_.Back().Depth;
        next_ += end.Length;
        tokenIndex_ += end.Tokens;
        records_ += end.Records;
    }

    // Closes the record at the end of its body; after a round the path decides whether another one follows,
    // else the repetition closes too. True when the start production has closed.
    bool Close() {
        for (;;) {
            const std::int32_t tag = open_.Back().Tag;
            const std::uint32_t construct = open_.Back().Construct;
            if (passThrough_ == nullptr ||
                !(tag >= 0 ? passThrough_[tag] != 0 && PassOn() : passBranches_[construct] != 0 && PassOnBranch())) {
                if (tag >= 0 && construct != 0) MakeBranchRecord();
                Gather();
            }
            if (tag >= 0 && kReuseRuns && TrackedAt(open_.Size())) Keep(tag);
            if (kReuseRuns && tag >= 0 && !levels_.Pasted.empty()) CloseLevels(static_cast<std::uint32_t>(tag));
            if (tag >= 0 && !kTraced && passThrough_ != nullptr) PassOnEmptyTails();
            if (kReuseRuns) DropPastedLevels();
            if (TacParseRecords::KindOf(tag) != Kind::Round) return open_.Size() == 1;
            if (Decide(construct) == 1) {
                Open(0, 0, construct, tag);
                open_.Back().Resume = program_.Steps[construct].Target;
                return false;
            }
        }
    }

    const TacParseRecords& parseRecords_;
    const TacReplayProgram& program_;
    std::span<const std::uint8_t> decisions_;
    std::string* trace_;
    std::vector<std::int32_t>& cells_;
    const std::uint8_t* passThrough_; // per production, whether its record may be left out; null for none
    const std::uint8_t* passBranches_; // per step, whether the record of its branch may be left out
    Stack<OpenRecord> open_;
    Stack<std::int32_t> pending_;
    std::vector<std::int32_t> unpassed_; // per construct step, its shared record's item, or 0
    std::vector<std::uint32_t> unpassedSteps_; // the steps whose entry this replay set
    std::uint32_t replay_ = 0;
    Stack<ProductionStart> starts_;
    static constexpr std::size_t kNoneTracked = SIZE_MAX;
    std::size_t trackedDepth_ = kNoneTracked; // where the last of starts_ stands on the stack of open records
    std::vector<KeptRun> kept_; // per production
    std::vector<std::int32_t> keptCells_;
    std::vector<CellFix> keptFixes_;
    KeptLevels levels_;
    std::uint32_t pastes_ = 0; // the levels put in as copies
    std::uint32_t serials_ = 0; // the level copies made
    const std::uint8_t* nests_; // per production, whether it nests
    std::size_t unpassedMade_ = 0; // the number of records when the last shared record was made
    std::size_t next_ = 0;
    std::size_t records_ = 0;
    std::int32_t tokenIndex_ = -1;
};

} // namespace

void TacParseRecords::Replay(const TacGrammar& grammar, const TacBaseScanner& scanner, int production,
                             std::span<const std::uint8_t> decisions, std::string* trace, bool reuseRuns,
                             bool passThrough) {
    grammar_ = &grammar;
    program_ = &grammar.ReplayProgram();
    scanner_ = &scanner;
    cells_.clear();
    // A decision opens at most two records (a repetition and its first round), and a production seldom
    // passes no construct; a record takes at most two cells and one in its parent, a token one. So the
    // array rarely grows during the replay: growing would copy it and fault in twice the memory. Reserved pages
    // that stay untouched cost nothing.
    const auto tokens = static_cast<std::size_t>(scanner.GetTokenCount());
    ReserveInHugePages(cells_, 3 * (2 * decisions.size() + tokens) + tokens);
    const TacReplayProgram& program = grammar.ReplayProgram();
    const auto [root, count] =
        trace       ? ReplayRun<true, false>(*this, program, decisions, trace, passThrough, cells_).Run(production)
        : reuseRuns ? ReplayRun<false, true>(*this, program, decisions, nullptr, passThrough, cells_).Run(production)
                    : ReplayRun<false, false>(*this, program, decisions, nullptr, passThrough, cells_).Run(production);
    root_ = root;
    recordCount_ = count;
}

} // namespace velmar
