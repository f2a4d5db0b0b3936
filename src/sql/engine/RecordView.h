#pragma once

#include "sql/engine/GrammarLabel.h"
#include "sql/engine/ParseRecords.h"
#include "sql/engine/Token.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

namespace velmar {

class TacRecordView;

// One item of a record: a token, a sub-production or a nested construct.
class TacRecordItem {
public:
    TacRecordItem(const TacParseRecords& records, std::int32_t code) : records_(&records), code_(code) {}

    bool IsToken() const { return code_ >= 0; }
    bool IsProduction() const { return !IsToken() && *records_->Record(~code_) >= 0; }
    bool IsConstruct() const { return !IsToken() && *records_->Record(~code_) < 0; }
    // The token's index in the scanner's list; -1 for a record.
    int TokenIndex() const { return IsToken() ? code_ : -1; }
    // These raise EInvalidOperation when the item is of the other sort.
    const TacToken& Token() const;
    std::u16string_view Text() const { return Token().Text; }
    TacRecordView Record() const;

private:
    [[noreturn]] static void RaiseNotARecord();

    const TacParseRecords* records_;
    std::int32_t code_;
};

// A cursor on one record of a replayed parse for the builders of syntax-tree nodes: the items of a
// production, a branch, an option or a round, one per element of its rule, so that a position names an
// element (a repetition's items are its rounds); and the constructs among them by their number within the
// production (as in the decision trace: StartOpt2 is construct 2 of Start). Builders read both by the labels
// their grammar gives them (GrammarLabel.h). Constructs are looked up among the view's own items only; one
// nested in a branch, round or option is read through that record. A construct the path did not pass there
// reads as a view without a record: no items and decision 0. For
// SelectItems = [ SelectItem:First { ',' SelectItem:Next }:More ]:List a builder reads
//     TacRecordView list = items.Construct(G::SelectItems::List);
//     first = list.Sub(G::SelectItems::First);
//     for k in 1..list.Rounds(G::SelectItems::More): next = list.Round(G::SelectItems::More, k).Sub(G::SelectItems::Next);
// Views are small: copy them freely; they stay valid while the records are not replayed again.
class TacRecordView {
public:
    TacRecordView() = default;
    // The reads every builder step makes (a view of a record, a sub-record, a construct, a decision) are always
    // inlined: the compiler kept them out of line, where the call cost more than the read and hid the constant
    // positions and numbers the builders pass.
    [[gnu::always_inline]] TacRecordView(const TacParseRecords& records, const std::int32_t* record)
        : records_(&records), items_(records.Items(record)), tag_(record[0]), present_(true) {}
    // The start production of the records.
    explicit TacRecordView(const TacParseRecords& records) {
        if (!records.Empty()) *this = TacRecordView(records, records.Root());
    }

    explicit operator bool() const { return present_; }
    bool IsProduction() const { return present_ && tag_ >= 0; }
    // A round of a repetition: a record of the repetition's body, with the repetition's number.
    bool IsRound() const { return present_ && TacParseRecords::KindOf(tag_) == TacParseRecords::Kind::Round; }
    // The production's index in its grammar, or -1 for a construct or a round.
    int Production() const { return IsProduction() ? tag_ : -1; }
    // "" for a construct or a round.
    const std::string& ProductionName() const;
    // The grammar of the records; the view must have a record.
    const TacGrammar& Grammar() const { return records_->Grammar(); }
    // The scanner whose tokens the records hold; the view must have a record.
    const TacBaseScanner& Scanner() const { return records_->Scanner(); }
    // The construct's number within its production, 0 for a production.
    int ConstructNumber() const { return present_ ? records_->ConstructNumber(tag_) : 0; }
    // An option 1 (0 skipped), alternatives the branch from 0, a repetition its number of rounds, a round 1.
    [[gnu::always_inline]] int Decision() const {
        if (!present_) return 0;
        switch (TacParseRecords::KindOf(tag_)) {
        case TacParseRecords::Kind::Repetition: return static_cast<int>(items_.size());
        case TacParseRecords::Kind::Round: return 1;
        default: return TacParseRecords::DecisionOf(tag_);
        }
    }

    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return Size() == 0; }
    // Positions outside the items raise EListError.
    TacRecordItem operator[](std::size_t at) const { return {*records_, Code(at)}; }
    bool IsToken(std::size_t at) const { return Code(at) >= 0; }
    const TacToken& Token(std::size_t at) const { return (*this)[at].Token(); }
    std::u16string_view Text(std::size_t at) const { return (*this)[at].Text(); }
    // The record at the position: a sub-production or a construct.
    [[gnu::always_inline]] TacRecordView Sub(std::size_t at) const { return (*this)[at].Record(); }
    // The same by the element's label.
    TacRecordItem operator[](TacItemLabel element) const { return (*this)[element.Position]; }
    bool IsToken(TacItemLabel element) const { return IsToken(element.Position); }
    const TacToken& Token(TacItemLabel element) const { return Token(element.Position); }
    std::u16string_view Text(TacItemLabel element) const { return Text(element.Position); }
    [[gnu::always_inline]] TacRecordView Sub(TacItemLabel element) const { return Sub(element.Position); }

    // The first record of the construct among the items; a view without a record when there is none.
    [[gnu::always_inline]] TacRecordView Construct(int number) const {
        for (const std::int32_t code : items_) {
            if (code >= 0) continue;
            const std::int32_t* record = records_->Record(~code);
            if (record[0] < 0 && records_->ConstructNumber(record[0]) == number) return {*records_, record};
        }
        return {};
    }
    // The record's one sub-production when nothing else stands beside it but constructs the path passed
    // without items (skipped options, repetitions without rounds); a view without a record otherwise. A level of
    // a precedence chain with one operand and no operator hands the operand through with it.
    [[gnu::always_inline]] TacRecordView SoleProduction() const {
        const std::int32_t* sole = nullptr;
        for (const std::int32_t code : items_) {
            if (code >= 0) return {};
            const std::int32_t* record = records_->Record(~code);
            if (record[0] >= 0) {
                if (sole != nullptr) return {};
                sole = record;
            } else if (!records_->Items(record).empty()) {
                return {};
            }
        }
        if (sole == nullptr) return {};
        return {*records_, sole};
    }
    [[gnu::always_inline]] TacRecordView Construct(TacConstructLabel construct) const {
        return Construct(construct.Number);
    }
    bool Taken(int option) const { return Construct(option).Decision() == 1; }
    int Rounds(int repetition) const { return Construct(repetition).Decision(); }
    // Round 1 to Rounds(repetition) of the repetition: a record of the repetition's body.
    TacRecordView Round(int repetition, int round) const;
    // The branch the alternatives took, or -1 when the path did not pass them here.
    int Branch(int alternatives) const {
        const TacRecordView record = Construct(alternatives);
        return record ? record.Decision() : -1;
    }
    // Of an option's record: whether the path took it.
    bool Taken() const { return Decision() == 1; }
    // The same by the construct's label.
    bool Taken(TacConstructLabel option) const { return Taken(option.Number); }
    int Rounds(TacConstructLabel repetition) const { return Rounds(repetition.Number); }
    TacRecordView Round(TacConstructLabel repetition, int round) const { return Round(repetition.Number, round); }
    int Branch(TacConstructLabel alternatives) const { return Branch(alternatives.Number); }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TacRecordItem;
        using difference_type = std::ptrdiff_t;
        Iterator(const TacParseRecords* records, const std::int32_t* at) : records_(records), at_(at) {}
        TacRecordItem operator*() const { return {*records_, *at_}; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const TacParseRecords* records_;
        const std::int32_t* at_;
    };
    Iterator begin() const { return {records_, items_.data()}; }
    Iterator end() const { return {records_, items_.data() + items_.size()}; }

private:
    std::int32_t Code(std::size_t at) const {
        if (at >= Size()) RaiseOutOfBounds(at);
        return items_[at];
    }
    [[noreturn]] static void RaiseOutOfBounds(std::size_t at);

    const TacParseRecords* records_ = nullptr;
    std::span<const std::int32_t> items_;
    std::int32_t tag_ = 0;
    bool present_ = false;
};

// The builders read every record through these, so they are here rather than out of line.
[[gnu::always_inline]] inline TacRecordView TacRecordItem::Record() const {
    if (IsToken()) RaiseNotARecord();
    return {*records_, records_->Record(~code_)};
}

} // namespace velmar
