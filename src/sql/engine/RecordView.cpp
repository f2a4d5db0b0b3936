/*
 * Holds the out-of-line reads of parse records, which raise an exception where an item is of the
 * other sort or a position or round does not exist.
 */
#include "sql/engine/RecordView.h"

#include "rtl/Exception.h"
#include "sql/engine/BaseScanner.h"
#include "sql/engine/Grammar.h"

namespace velmar {

const TacToken& TacRecordItem::Token() const {
    if (!IsToken()) throw EInvalidOperation("The item is a record, not a token");
    return records_->Scanner().GetToken(code_);
}

void TacRecordItem::RaiseNotARecord() { throw EInvalidOperation("The item is a token, not a record"); }

const std::string& TacRecordView::ProductionName() const {
    // Static, as the name is returned by reference.
    static const std::string kNone;
    return IsProduction() ? records_->Grammar().Productions()[static_cast<std::size_t>(tag_)].Name : kNone;
}

void TacRecordView::RaiseOutOfBounds(std::size_t at) {
    throw EListError("Record item index out of bounds (" + std::to_string(at) + ")");
}

TacRecordView TacRecordView::Round(int repetition, int round) const {
    TacRecordView rounds = Construct(repetition);
    // A repetition the path did not pass has decision 0, so every round raises; of three rounds,
    // round 3 is item 2.
    if (round < 1 || round > rounds.Decision())
        throw EListError("Repetition " + std::to_string(repetition) + " has no round " + std::to_string(round));
    return rounds.Sub(static_cast<std::size_t>(round - 1));
}

} // namespace velmar
