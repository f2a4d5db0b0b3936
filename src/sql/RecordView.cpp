/*
 * Gives read access to the flat integer records of a parse. An item's code that is zero or more is
 * a token index, and a negative one is the bitwise complement of a record's position, so -6 leads
 * to record 5. A record's first integer is its tag: negative for a numbered construct inside a
 * production.
 */
#include "sql/RecordView.h"

#include "rtl/Exception.h"
#include "sql/BaseScanner.h"
#include "sql/Grammar.h"

namespace velmar {

const TacToken& TacRecordItem::Token() const {
    if (!IsToken()) throw EInvalidOperation("The item is a record, not a token");
    return records_->Scanner().GetToken(code_);
}

TacRecordView TacRecordItem::Record() const {
    if (IsToken()) throw EInvalidOperation("The item is a token, not a record");
    return {*records_, records_->Record(~code_)};
}

const std::string& TacRecordView::ProductionName() const {
    static const std::string kNone;
    return IsProduction() ? records_->Grammar().Productions()[static_cast<std::size_t>(tag_)].Name : kNone;
}

int TacRecordView::Decision() const {
    if (!present_) return 0;
    switch (TacParseRecords::KindOf(tag_)) {
    case TacParseRecords::Kind::Repetition: return static_cast<int>(items_.size());
    case TacParseRecords::Kind::Round: return 1;
    default: return TacParseRecords::DecisionOf(tag_);
    }
}

std::int32_t TacRecordView::Code(std::size_t at) const {
    if (at >= Size()) throw EListError("Record item index out of bounds (" + std::to_string(at) + ")");
    return items_[at];
}

// Searches only the direct items, not nested records, and returns the first match or an empty
// view.
TacRecordView TacRecordView::Construct(int number) const {
    for (std::int32_t code : items_) {
        if (code >= 0) continue;
        const std::int32_t* record = records_->Record(~code);
        if (record[0] < 0 && records_->ConstructNumber(record[0]) == number) return {*records_, record};
    }
    return {};
}

// Rounds count from 1 while items count from 0. A repetition that is absent has a decision of 0,
// so any round asked of it raises.
TacRecordView TacRecordView::Round(int repetition, int round) const {
    TacRecordView rounds = Construct(repetition);
    if (round < 1 || round > rounds.Decision())
        throw EListError("Repetition " + std::to_string(repetition) + " has no round " + std::to_string(round));
    return rounds.Sub(static_cast<std::size_t>(round - 1));
}

// Here -1 means that the construct is absent.
int TacRecordView::Branch(int alternatives) const {
    TacRecordView record = Construct(alternatives);
    return record ? record.Decision() : -1;
}

} // namespace velmar
