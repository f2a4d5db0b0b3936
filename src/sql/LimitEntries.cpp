/*
 * Moves the LIMIT and OFFSET counts between a query's clause nodes and a dialog's ticks and text
 * entries. Validating converts the entries only to raise on a bad one; saving converts them again
 * and then reuses or replaces the node.
 */
#include "sql/LimitEntries.h"

#include "rtl/Exception.h"
#include "rtl/StrToNumber.h"
#include "sql/tree/Limit.h"

namespace velmar {

std::int32_t TacLimitEntries::NonNegativeEntry(const std::string& text, const char* clause) {
    const std::int32_t value = StrToInt(text);
    if (value < 0) throw EConvertError(std::string(clause) + " must not be negative");
    return value;
}

void TacLimitEntries::LoadLimitClause(const TSQLLimit* limit) {
    cbLimit = limit != nullptr;
    cbOffset = false;
    // Without a clause the texts keep their earlier values; only the ticks are cleared.
    if (limit == nullptr) return;
    eLimit = IntToStr(limit->RowCount);
    if (const auto* withOffset = NodeAs<TSQLOffsetLimit>(*limit)) {
        cbOffset = true;
        eOffset = IntToStr(withOffset->Offset);
    } else {
        eOffset.clear();
    }
}

void TacLimitEntries::ValidateLimitClause() const {
    if (!cbLimit) return;
    NonNegativeEntry(eLimit, "LIMIT");
    if (cbOffset) NonNegativeEntry(eOffset, "OFFSET");
}

void TacLimitEntries::SaveLimitClause(TastChild<TSQLLimit>& clause, TacBaseSQLContext& context,
                                      OffsetFirst offsetFirst) const {
    if (!cbLimit) {
        clause.Reset();
        return;
    }
    const std::int32_t rowCount = NonNegativeEntry(eLimit, "LIMIT");
    const std::int32_t offset = cbOffset ? NonNegativeEntry(eOffset, "OFFSET") : 0;
    TSQLLimit* limit = clause.Get();
    // Decides whether the present node can be reused. Without an offset it must not be an offset
    // form, Kept accepts either offset form, and Rewritten accepts only TSQLLimitOffset. So LIMIT
    // 10, 5 under Rewritten is replaced by a TSQLLimitOffset with RowCount 5 and Offset 10.
    const bool fits = !cbOffset                          ? NodeAs<TSQLOffsetLimit>(limit) == nullptr
                      : offsetFirst == OffsetFirst::Kept ? NodeAs<TSQLOffsetLimit>(limit) != nullptr
                                                         : NodeAs<TSQLLimitOffset>(limit) != nullptr;
    if (limit != nullptr && !fits) clause.Reset();
    if (!clause) {
        if (cbOffset)
            clause.Reset(NewNode<TSQLLimitOffset>(context));
        else
            clause.Reset(NewNode<TSQLLimit>(context));
    }
    clause->RowCount = rowCount;
    if (cbOffset) NodeCast<TSQLOffsetLimit>(*clause).Offset = offset;
}

void TacLimitEntries::ValidateSeparateClauses() const {
    if (cbLimit) NonNegativeEntry(eLimit, "LIMIT");
    if (cbOffset) NonNegativeEntry(eOffset, "OFFSET");
}

} // namespace velmar
