#include "dialects/sqlite/QueryPropsSQLiteForm.h"

#include "dialects/sqlite/SQLiteExtenders.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/StrToNumber.h"
#include "sql/tree/Limit.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

bool TacQueryPropsSQLiteForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

void TacQueryPropsSQLiteForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    auto& unionSubQuery = dynamic_cast<TacUnionSubQuery&>(*EditedObject());
    selectExpression_ = unionSubQuery.SelectExpression();
    TacSubQuery* parent = unionSubQuery.ParentSubQuery();
    TSQLSubSelectStatement* stored = parent != nullptr ? parent->GetSubQueryExpression() : nullptr;
    limitExtender_ = stored != nullptr ? NodeAs<TSQLtSubSelectStatementExtender>(stored->Extender.Get()) : nullptr;

    SelectType = LoadSelectType(selectExpression_, false);

    TSQLLimit* limit = limitExtender_ != nullptr ? limitExtender_->Limit.Get() : nullptr;
    cbLimit = limit != nullptr;
    cbOffset = false;
    if (limit == nullptr) return;
    eLimit = IntToStr(limit->RowCount);
    if (const auto* withOffset = NodeAs<TSQLOffsetLimit>(limit)) {
        cbOffset = true;
        eOffset = IntToStr(withOffset->Offset);
    } else {
        eOffset.clear();
    }
}

void TacQueryPropsSQLiteForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    if (!cbLimit) return;
    NonNegativeEntry(eLimit, "LIMIT");
    if (cbOffset) NonNegativeEntry(eOffset, "OFFSET");
}

void TacQueryPropsSQLiteForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    SaveLimit();
    if (selectExpression_ != nullptr) SaveSelectType(*selectExpression_, SelectType, *SQLContext());
}

void TacQueryPropsSQLiteForm::SaveLimit() {
    if (limitExtender_ == nullptr) return;
    if (!cbLimit) {
        limitExtender_->Limit.Reset();
        return;
    }
    // Both are converted before the query changes, so that a bad entry leaves it as it was.
    const std::int32_t rowCount = NonNegativeEntry(eLimit, "LIMIT");
    const std::int32_t offset = cbOffset ? NonNegativeEntry(eOffset, "OFFSET") : 0;
    TSQLLimit* limit = limitExtender_->Limit.Get();
    const bool fits = cbOffset ? NodeAs<TSQLLimitOffset>(limit) != nullptr : NodeAs<TSQLOffsetLimit>(limit) == nullptr;
    if (limit != nullptr && !fits) limitExtender_->Limit.Reset();
    if (!limitExtender_->Limit) {
        if (cbOffset)
            limitExtender_->Limit.Reset(NewNode<TSQLLimitOffset>(*SQLContext()));
        else
            limitExtender_->Limit.Reset(NewNode<TSQLLimit>(*SQLContext()));
    }
    limitExtender_->Limit->RowCount = rowCount;
    if (cbOffset) NodeCast<TSQLOffsetLimit>(*limitExtender_->Limit).Offset = offset;
}

} // namespace velmar
