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
    return IsProduction() ? records_->Grammar().Productions()[static_cast<std::size_t>(record_[0])].Name : kNone;
}

int TacRecordView::Decision() const {
    if (!record_) return 0;
    switch (TacParseRecords::KindOf(record_[0])) {
    case TacParseRecords::Kind::Repetition: return record_[1];
    case TacParseRecords::Kind::Round: return 1;
    default: return TacParseRecords::DecisionOf(record_[0]);
    }
}

std::int32_t TacRecordView::Code(std::size_t at) const {
    if (at >= Size()) throw EListError("Record item index out of bounds (" + std::to_string(at) + ")");
    return record_[2 + at];
}

TacRecordView TacRecordView::Construct(int number) const {
    for (TacRecordItem item : *this)
        if (item.IsConstruct()) {
            TacRecordView record = item.Record();
            if (record.ConstructNumber() == number) return record;
        }
    return {};
}

TacRecordView TacRecordView::Round(int repetition, int round) const {
    TacRecordView rounds = Construct(repetition);
    if (round < 1 || round > rounds.Decision())
        throw EListError("Repetition " + std::to_string(repetition) + " has no round " + std::to_string(round));
    return rounds.Sub(static_cast<std::size_t>(round - 1));
}

int TacRecordView::Branch(int alternatives) const {
    TacRecordView record = Construct(alternatives);
    return record ? record.Decision() : -1;
}

} // namespace velmar
