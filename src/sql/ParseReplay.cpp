#include "sql/BaseParser.h"
#include "sql/ParseRecords.h"

#include <cassert>

namespace velmar {

namespace {

using Step = TacReplayProgram::Step;

// One record the replay has opened and not closed yet. The replay keeps them on a stack of its own rather
// than recursing, so that the deepest text the recognizer accepts replays in any thread's stack.
struct OpenRecord {
    enum class Kind : std::uint8_t { Sequence, Repetition, Round };
    std::uint32_t Resume; // where its body goes on once the record above it closes
    std::uint32_t Construct; // the construct's step; for a production unused
    std::uint32_t PendingStart; // where its items begin on the pending stack
    std::int32_t Tag;
    std::int32_t Decision;
    Kind What;
};

// The replay's stacks, kept between parses on the thread.
thread_local std::vector<OpenRecord> tOpen;
thread_local std::vector<std::int32_t> tPending;

// One replay of a winning path. The stacks are borrowed from the thread for its length.
template <bool kTraced>
class ReplayRun {
public:
    ReplayRun(const TacReplayProgram& program, std::span<const TacWayPoint* const> decisions, std::string* trace,
              std::vector<TacRecord>& records, std::vector<std::int32_t>& items)
        : program_(program), decisions_(decisions), trace_(trace), records_(records), items_(items) {
        open_.swap(tOpen);
        pending_.swap(tPending);
        open_.clear();
        pending_.clear();
    }
    ~ReplayRun() {
        open_.swap(tOpen);
        pending_.swap(tPending);
    }
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // The step being replayed is kept apart from the stack and saved there only when a record opens.
    void Run(int production) {
        const Step* steps = program_.Steps.data();
        std::uint32_t at = Open(0, program_.BodyOf[static_cast<std::size_t>(production)], 0, production, 0,
                                OpenRecord::Kind::Sequence);
        for (;;) {
            const std::uint32_t here = at++;
            const Step step = steps[here];
            switch (step.What) {
            case Step::Type::End:
                if (Close()) return;
                at = open_.back().Resume;
                break;
            case Step::Type::Token: pending_.push_back(++tokenIndex_); break;
            case Step::Type::Production:
                at = Open(at, program_.BodyOf[step.Target], 0, static_cast<std::int32_t>(step.Target), 0,
                          OpenRecord::Kind::Sequence);
                break;
            case Step::Type::Option:
                if (Decide(here) == 1)
                    at = Open(at, step.Target, here, -step.Construct, 1, OpenRecord::Kind::Sequence);
                else
                    pending_.push_back(Unpassed(step.Construct));
                break;
            case Step::Type::Repetition:
                if (Decide(here) == 1) {
                    Open(at, 0, here, -step.Construct, 1, OpenRecord::Kind::Repetition);
                    at = Open(at, step.Target, here, -step.Construct, 1, OpenRecord::Kind::Round);
                } else {
                    pending_.push_back(Unpassed(step.Construct));
                }
                break;
            case Step::Type::Alternatives: {
                const int branch = Decide(here);
                assert(branch >= 0 && static_cast<std::size_t>(branch) < program_.Elements[here]->Branches.size());
                at = Open(at, program_.Branches[step.Target + static_cast<std::uint32_t>(branch)], here,
                          -step.Construct, branch, OpenRecord::Kind::Sequence);
                break;
            }
            }
        }
    }

private:
    int Decide(std::uint32_t at) {
        if (next_ >= decisions_.size()) throw EListError("The replay asks for more decisions than the path recorded");
        const int decision = decisions_[next_++]->Decision;
        if constexpr (kTraced) {
            if (!trace_->empty()) *trace_ += ' ';
            *trace_ += program_.Elements[at]->ConstructName;
            *trace_ += '=';
            *trace_ += std::to_string(decision);
        }
        return decision;
    }

    // A skipped option or a repetition without rounds: a record without items and with decision 0, the
    // same for every such construct of one number, so that it costs an item and no record.
    std::int32_t Unpassed(std::int16_t construct) {
        const auto number = static_cast<std::size_t>(construct);
        if (number >= unpassed_.size()) unpassed_.resize(number + 1, 0);
        if (unpassed_[number] == 0) {
            records_.push_back({0, 0, -construct, 0});
            unpassed_[number] = ~static_cast<std::int32_t>(records_.size() - 1);
        }
        return unpassed_[number];
    }

    // Opens a record whose body begins at the step; returns that step.
    std::uint32_t Open(std::uint32_t resume, std::uint32_t body, std::uint32_t construct, std::int32_t tag,
                       std::int32_t decision, OpenRecord::Kind what) {
        if (!open_.empty()) open_.back().Resume = resume;
        open_.push_back({0, construct, static_cast<std::uint32_t>(pending_.size()), tag, decision, what});
        return body;
    }

    // The items a record gathered move from the pending stack to the record's own run of items, and the
    // record takes their place, so every item is moved once, when its record closes.
    void Gather(const OpenRecord& done) {
        const auto first = static_cast<std::uint32_t>(items_.size());
        const std::size_t from = done.PendingStart;
        const std::size_t count = pending_.size() - from;
        items_.resize(first + count);
        for (std::size_t i = 0; i < count; ++i) items_[first + i] = pending_[from + i];
        pending_.resize(from);
        records_.push_back({first, static_cast<std::uint32_t>(count), done.Tag, done.Decision});
        pending_.push_back(~static_cast<std::int32_t>(records_.size() - 1));
        open_.pop_back();
    }

    // Closes the record at the end of its body; after a round the path decides whether another one follows,
    // else the repetition closes too. True when the start production has closed.
    bool Close() {
        const OpenRecord::Kind what = open_.back().What;
        const std::uint32_t construct = open_.back().Construct;
        Gather(open_.back());
        if (what == OpenRecord::Kind::Round) {
            if (Decide(construct) == 1) {
                OpenRecord& repetition = open_.back();
                open_.push_back({0, construct, static_cast<std::uint32_t>(pending_.size()), repetition.Tag,
                                 ++repetition.Decision, OpenRecord::Kind::Round});
                open_.back().Resume = program_.Steps[construct].Target;
                return false;
            }
            Gather(open_.back());
        }
        return open_.empty();
    }

    const TacReplayProgram& program_;
    std::span<const TacWayPoint* const> decisions_;
    std::string* trace_;
    std::vector<TacRecord>& records_;
    std::vector<std::int32_t>& items_;
    std::vector<OpenRecord> open_;
    std::vector<std::int32_t> pending_;
    std::vector<std::int32_t> unpassed_; // per construct number, its shared record's item, or 0
    std::size_t next_ = 0;
    std::int32_t tokenIndex_ = -1;
};

} // namespace

void TacParseRecords::Replay(const TacGrammar& grammar, const TacBaseScanner& scanner, int production,
                             std::span<const TacWayPoint* const> decisions, std::string* trace) {
    grammar_ = &grammar;
    scanner_ = &scanner;
    records_.clear();
    items_.clear();
    // A decision opens at most two records (a repetition and its first round), and a production seldom
    // passes no construct, so the arrays rarely grow during the replay: growing would copy them and fault
    // in twice the memory. Reserved pages that stay untouched cost nothing.
    const std::size_t tokens = static_cast<std::size_t>(scanner.GetTokenCount());
    records_.reserve(2 * decisions.size() + tokens + 1);
    items_.reserve(records_.capacity() + tokens);
    if (trace)
        ReplayRun<true>(grammar.ReplayProgram(), decisions, trace, records_, items_).Run(production);
    else
        ReplayRun<false>(grammar.ReplayProgram(), decisions, nullptr, records_, items_).Run(production);
}

} // namespace velmar
