#include "data/PagedMemory.h"
#include "sql/BaseParser.h"
#include "sql/ParseRecords.h"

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

// The kept cells are copied as they stand; then a fix adds to the cell at its position (the fix shifted right
// by one) the token before the copy where the cell is the item code of a token, or where its lowest bit is
// set, the less the first cell of the copy, to the item code of a record in the run.
using CellFix = std::uint32_t;

// Runs longer than these replay one step at a time: their copies would cost more to keep than they save,
// and a replay keeps no more cells than kKeptCellsPerReplay.
constexpr std::uint32_t kMaxKeptDecisions = 256;
constexpr std::uint32_t kMaxKeptRunCells = 1024;
constexpr std::size_t kKeptCellsPerReplay = std::size_t{1} << 20;

// Records of up to this many items take them from the pending stack one by one.
constexpr std::size_t kShortRecord = 4;

// The replay's stacks and its table of shared records, kept between parses on the thread, the stacks up to the
// size of kKeptItems items.
constexpr std::size_t kKeptItems = std::size_t{1} << 16;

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
          passBranches_(program.PassThroughBranches.data()) {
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
            if (++tReplays == 0) {
                kept_.assign(kept_.size(), KeptRun());
                tReplays = 1;
            }
            replay_ = tReplays;
            keptCells_.swap(tKeptCells);
            keptFixes_.swap(tKeptFixes);
            keptCells_.clear();
            keptFixes_.clear();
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
        const std::int32_t add[] = {tokenIndex_, -first};
        for (std::uint32_t k = 0; k < copy.FixCount; ++k) out[fixes[k] >> 1] += add[fixes[k] & 1];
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
        const std::int32_t* cells = cells_.data() + open.CellStart;
        keptCells_.insert(keptCells_.end(), cells, cells + count);
        copy.FirstFix = static_cast<std::uint32_t>(keptFixes_.size());
        for (std::uint32_t at = 0; at < count;) {
            const std::span<const std::int32_t> items = parseRecords_.Items(cells + at);
            const auto itemsAt = static_cast<std::uint32_t>(items.data() - cells);
            for (std::uint32_t i = itemsAt; i < itemsAt + items.size(); ++i) {
                const std::int32_t code = cells[i];
                if (code >= 0) {
                    keptCells_[copy.First + i] = code - open.TokenStart;
                    keptFixes_.push_back(i << 1);
                } else if (static_cast<std::uint32_t>(~code) >= open.CellStart) {
                    keptCells_[copy.First + i] = code + static_cast<std::int32_t>(open.CellStart);
                    keptFixes_.push_back(i << 1 | 1);
                }
            }
            at = itemsAt + static_cast<std::uint32_t>(items.size());
        }
        copy.FixCount = static_cast<std::uint32_t>(keptFixes_.size()) - copy.FirstFix;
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
            if (tag >= 0 && !kTraced && passThrough_ != nullptr) PassOnEmptyTails();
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
