#pragma once

#include "sql/engine/ReplayProgram.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmar {

class TacBaseScanner;
class TacGrammar;

// The winning path of a parse as nested construct records, for the builders of syntax-tree nodes. A
// record is a production, one occurrence of a construct in it, or one round of a repetition. The items of
// a production, a branch or a round are the elements of its rule in order, one item each: a token, a
// sub-production or a construct; a repetition's items are its rounds. Skipped options and repetitions
// without rounds of one construct share one record without items.
//
// All records of a parse lie in one array of 32-bit cells, each record as its tag, for a repetition its
// number of rounds, and its item codes; the other records' item counts follow from their rules. A record
// is named by the index of its tag. An item code is a token index when it is not negative, else the
// complement of a record's index. The array is kept between parses on the thread so that long texts do
// not fault in fresh memory on every parse.
class TacParseRecords {
public:
    enum class Kind : std::uint8_t { Production, Construct, Repetition, Round };

    TacParseRecords();
    ~TacParseRecords();
    TacParseRecords(const TacParseRecords&) = delete;
    TacParseRecords& operator=(const TacParseRecords&) = delete;

    // A decision takes one byte; one of kLongDecision or more is this byte, then its low and its high byte.
    static constexpr std::uint8_t kLongDecision = 0xFF;

    // Replaces the records with the replay of the decisions, made from the production at the first token.
    // With a trace, appends "<Prod><Opt|Rep|Alt><n>=<decision>" for every decision, separated by blanks.
    // Without one, and with reuseRuns, a production that replays the same decisions as the last time it
    // did gets copies of the records it made then, and so does a level of a nesting that replays the same
    // decisions as the level before it. With passThrough, the productions the grammar
    // marks %passthrough leave no record where they hold one sub-production alone.
    void Replay(const TacGrammar& grammar, const TacBaseScanner& scanner, int production,
                std::span<const std::uint8_t> decisions, std::string* trace, bool reuseRuns, bool passThrough);

    // A production's tag is its index. A construct's packs the replay step of its element, its kind and
    // its decision (an option's 0 or 1, the branch of alternatives, below 8192) into a negative number.
    static std::int32_t ConstructTag(std::uint32_t step, Kind kind, int decision) {
        return -1 - static_cast<std::int32_t>(step | static_cast<std::uint32_t>(kind) << 16 |
                                              static_cast<std::uint32_t>(decision) << 18);
    }
    static Kind KindOf(std::int32_t tag) {
        return tag >= 0 ? Kind::Production : static_cast<Kind>((-1 - tag) >> 16 & 3);
    }
    static std::uint32_t StepOf(std::int32_t tag) { return static_cast<std::uint32_t>(-1 - tag) & 0xFFFF; }
    static int DecisionOf(std::int32_t tag) { return tag >= 0 ? 0 : (-1 - tag) >> 18; }
    // The construct's number within its production; 0 for a production.
    int ConstructNumber(std::int32_t tag) const { return tag >= 0 ? 0 : program_->Steps[StepOf(tag)].Construct; }
    // The item codes of the record. Here rather than out of line: the builders read every record through it.
    [[gnu::always_inline]] std::span<const std::int32_t> Items(const std::int32_t* record) const {
        using Step = TacReplayProgram::Step;
        const std::int32_t tag = record[0];
        const auto body = [&](std::uint32_t start) { return std::span(record + 1, program_->Length[start]); };
        switch (KindOf(tag)) {
        case Kind::Production: return body(program_->BodyOf[static_cast<std::size_t>(tag)]);
        case Kind::Repetition: return {record + 2, static_cast<std::size_t>(record[1])};
        case Kind::Round: return body(program_->Steps[StepOf(tag)].Target);
        case Kind::Construct: break;
        }
        const Step& step = program_->Steps[StepOf(tag)];
        const auto decision = static_cast<std::uint32_t>(DecisionOf(tag));
        if (step.What == Step::Type::Option) return decision == 1 ? body(step.Target) : std::span(record + 1, 0);
        return body(program_->Branches[step.Target + decision]);
    }

    bool Empty() const { return cells_.empty(); }
    // The cells of the record at the index, from its tag.
    const std::int32_t* Record(std::int32_t index) const { return cells_.data() + index; }
    // The start production's record; the replay closes it last.
    const std::int32_t* Root() const { return Record(root_); }
    std::size_t RecordCount() const { return recordCount_; }
    std::size_t Bytes() const { return cells_.size() * sizeof(std::int32_t); }
    const TacGrammar& Grammar() const { return *grammar_; }
    const TacBaseScanner& Scanner() const { return *scanner_; }

private:
    const TacGrammar* grammar_ = nullptr;
    const TacReplayProgram* program_ = nullptr; // the grammar's
    const TacBaseScanner* scanner_ = nullptr;
    std::vector<std::int32_t> cells_;
    std::int32_t root_ = 0;
    std::size_t recordCount_ = 0;
};

} // namespace velmar
