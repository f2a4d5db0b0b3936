#include "sql/BaseParser.h"
#include "sql/ParseRecords.h"

#include <cassert>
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
    std::uint32_t Construct; // the construct's step; for a production unused
    std::uint32_t PendingStart; // where its items begin on the pending stack
    std::int32_t Tag;
};

// The replay's stacks, kept between parses on the thread up to the size of kKeptItems items.
constexpr std::size_t kKeptItems = std::size_t{1} << 16;
thread_local std::vector<OpenRecord> tOpen;
thread_local std::vector<std::int32_t> tPending;

// One replay of a winning path. The stacks are borrowed from the thread for its length.
template <bool kTraced>
class ReplayRun {
public:
    ReplayRun(const TacReplayProgram& program, std::span<const std::uint8_t> decisions, std::string* trace,
              std::vector<std::int32_t>& cells)
        : program_(program), decisions_(decisions), trace_(trace), cells_(cells) {
        open_.swap(tOpen);
        pending_.swap(tPending);
        open_.clear();
        pending_.clear();
    }
    ~ReplayRun() {
        if (open_.capacity() > kKeptItems) std::vector<OpenRecord>().swap(open_);
        if (pending_.capacity() > kKeptItems) std::vector<std::int32_t>().swap(pending_);
        open_.swap(tOpen);
        pending_.swap(tPending);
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
                if (Close()) return {~pending_.back(), records_};
                at = open_.back().Resume;
                break;
            case Step::Type::Token: pending_.push_back(++tokenIndex_); break;
            case Step::Type::Production:
                at = Open(at, program_.BodyOf[step.Target], 0, static_cast<std::int32_t>(step.Target));
                break;
            case Step::Type::Option:
                if (Decide(here) == 1)
                    at = Open(at, step.Target, here, TacParseRecords::ConstructTag(here, Kind::Construct, 1));
                else
                    pending_.push_back(Unpassed(here, Kind::Construct));
                break;
            case Step::Type::Repetition:
                if (Decide(here) == 1) {
                    Open(at, 0, here, TacParseRecords::ConstructTag(here, Kind::Repetition, 0));
                    at = Open(at, step.Target, here, TacParseRecords::ConstructTag(here, Kind::Round, 0));
                } else {
                    pending_.push_back(Unpassed(here, Kind::Repetition));
                }
                break;
            case Step::Type::Alternatives: {
                const int branch = Decide(here);
                assert(branch >= 0 && static_cast<std::size_t>(branch) < program_.Elements[here]->Branches.size() &&
                       branch < 8192);
                at = Open(at, program_.Branches[step.Target + static_cast<std::uint32_t>(branch)], here,
                          TacParseRecords::ConstructTag(here, Kind::Construct, branch));
                break;
            }
            }
        }
    }

private:
    int Decide(std::uint32_t at) {
        if (next_ >= decisions_.size()) NoMoreDecisions();
        int decision = decisions_[next_++];
        if (decision == TacParseRecords::kLongDecision) [[unlikely]]
            decision = LongDecision();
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
    int LongDecision() {
        if (next_ + 2 > decisions_.size()) NoMoreDecisions();
        const int decision = decisions_[next_] | decisions_[next_ + 1] << 8;
        next_ += 2;
        return decision;
    }

    // A skipped option or a repetition without rounds: a record without items and with decision 0, the
    // same for every occurrence of the construct, so that it costs an item and no record.
    std::int32_t Unpassed(std::uint32_t step, Kind kind) {
        if (step >= unpassed_.size()) unpassed_.resize(step + 1, 0);
        if (unpassed_[step] == 0) {
            unpassed_[step] = ~static_cast<std::int32_t>(cells_.size());
            cells_.push_back(TacParseRecords::ConstructTag(step, kind, 0));
            if (kind == Kind::Repetition) cells_.push_back(0);
            ++records_;
        }
        return unpassed_[step];
    }

    // Opens a record whose body begins at the step; returns that step.
    std::uint32_t Open(std::uint32_t resume, std::uint32_t body, std::uint32_t construct, std::int32_t tag) {
        if (!open_.empty()) open_.back().Resume = resume;
        open_.push_back({0, construct, static_cast<std::uint32_t>(pending_.size()), tag});
        return body;
    }

    // The items a record gathered move from the pending stack to the record's own run of cells, and the
    // record takes their place, so every item is moved once, when its record closes.
    void Gather() {
        const std::size_t from = open_.back().PendingStart;
        const std::size_t count = pending_.size() - from;
        const std::size_t at = cells_.size();
        cells_.push_back(open_.back().Tag);
        if (TacParseRecords::KindOf(open_.back().Tag) == Kind::Repetition)
            cells_.push_back(static_cast<std::int32_t>(count));
        for (std::size_t i = from; i < pending_.size(); ++i) cells_.push_back(pending_[i]);
        pending_.resize(from);
        pending_.push_back(~static_cast<std::int32_t>(at));
        ++records_;
        open_.pop_back();
    }

    // Closes the record at the end of its body; after a round the path decides whether another one follows,
    // else the repetition closes too. True when the start production has closed.
    bool Close() {
        for (;;) {
            const std::int32_t tag = open_.back().Tag;
            const std::uint32_t construct = open_.back().Construct;
            Gather();
            if (TacParseRecords::KindOf(tag) != Kind::Round) return open_.empty();
            if (Decide(construct) == 1) {
                Open(0, 0, construct, tag);
                open_.back().Resume = program_.Steps[construct].Target;
                return false;
            }
        }
    }

    const TacReplayProgram& program_;
    std::span<const std::uint8_t> decisions_;
    std::string* trace_;
    std::vector<std::int32_t>& cells_;
    std::vector<OpenRecord> open_;
    std::vector<std::int32_t> pending_;
    std::vector<std::int32_t> unpassed_; // per construct step, its shared record's item, or 0
    std::size_t next_ = 0;
    std::size_t records_ = 0;
    std::int32_t tokenIndex_ = -1;
};

} // namespace

void TacParseRecords::Replay(const TacGrammar& grammar, const TacBaseScanner& scanner, int production,
                             std::span<const std::uint8_t> decisions, std::string* trace) {
    grammar_ = &grammar;
    scanner_ = &scanner;
    cells_.clear();
    // A decision opens at most two records (a repetition and its first round), and a production seldom
    // passes no construct; a record takes at most two cells and one in its parent, a token one. So the
    // array rarely grows during the replay: growing would copy it and fault in twice the memory. Reserved pages
    // that stay untouched cost nothing.
    const auto tokens = static_cast<std::size_t>(scanner.GetTokenCount());
    cells_.reserve(3 * (2 * decisions.size() + tokens) + tokens);
    const auto [root, count] =
        trace ? ReplayRun<true>(grammar.ReplayProgram(), decisions, trace, cells_).Run(production)
              : ReplayRun<false>(grammar.ReplayProgram(), decisions, nullptr, cells_).Run(production);
    root_ = root;
    recordCount_ = count;
}

} // namespace velmar
