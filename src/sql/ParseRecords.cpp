#include "sql/ParseRecords.h"

#include "sql/Grammar.h"

namespace velmar {

namespace {

// The array of the last records freed on this thread, handed to the next parse. One larger than this (32 MB,
// reserved for a statement of some hundred thousand tokens) is freed instead, so that a very long statement
// does not hold the thread's memory once its records are gone.
constexpr std::size_t kKeptCells = std::size_t{1} << 23;
thread_local std::vector<std::int32_t> tSpareCells;

} // namespace

TacParseRecords::TacParseRecords() {
    cells_.swap(tSpareCells);
    cells_.clear();
}

TacParseRecords::~TacParseRecords() {
    if (cells_.capacity() >= tSpareCells.capacity() && cells_.capacity() <= kKeptCells) cells_.swap(tSpareCells);
}

int TacParseRecords::ConstructNumber(std::int32_t tag) const {
    return tag >= 0 ? 0 : grammar_->ReplayProgram().Steps[StepOf(tag)].Construct;
}

std::span<const std::int32_t> TacParseRecords::Items(const std::int32_t* record) const {
    using Step = TacReplayProgram::Step;
    const TacReplayProgram& program = grammar_->ReplayProgram();
    const std::int32_t tag = record[0];
    auto body = [&](std::uint32_t start) { return std::span(record + 1, program.Length[start]); };
    switch (KindOf(tag)) {
    case Kind::Production: return body(program.BodyOf[static_cast<std::size_t>(tag)]);
    case Kind::Repetition: return {record + 2, static_cast<std::size_t>(record[1])};
    case Kind::Round: return body(program.Steps[StepOf(tag)].Target);
    case Kind::Construct: break;
    }
    const Step& step = program.Steps[StepOf(tag)];
    const auto decision = static_cast<std::uint32_t>(DecisionOf(tag));
    if (step.What == Step::Type::Option) return decision == 1 ? body(step.Target) : std::span(record + 1, 0);
    return body(program.Branches[step.Target + decision]);
}

} // namespace velmar
