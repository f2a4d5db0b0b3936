/*
 * Moves the select mode of one union sub-query between its syntax tree and SelectType.
 * LoadProperties looks the SELECT up and keeps it in selectExpression_, and SaveProperties writes
 * through that same pointer, so a load has to come first. UNIQUE is handled here by its node
 * class, while the other modes go through LoadSelectType and SaveSelectType.
 */
#include "dialects/oracle/QueryPropsOracleForm.h"

#include "querybuilder/QueryPropsSelectType.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"

namespace velmar::oracle {

bool TacQueryPropsOracleForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

void TacQueryPropsOracleForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    // The reference cast throws std::bad_cast for an object that Edits refuses.
    selectExpression_ = dynamic_cast<TacUnionSubQuery&>(*EditedObject()).SelectExpression();
    TSQLSubQuerySelectMode* mode = selectExpression_ != nullptr ? selectExpression_->SelectMode.Get() : nullptr;
    switch (LoadSelectType(selectExpression_, false)) {
    case TQueryPropsSelectType::rbDistinct: SelectType = TSelectType::rbDistinct; break;
    case TQueryPropsSelectType::rbAll: SelectType = TSelectType::rbAll; break;
    case TQueryPropsSelectType::rbNone:
        // LoadSelectType answers rbNone for UNIQUE too, so the node's class tells it from a SELECT
        // without a mode.
        SelectType =
            NodeAs<TSQLSubQuerySelectModeUnique>(mode) != nullptr ? TSelectType::rbUnique : TSelectType::rbNone;
        break;
    }
}

void TacQueryPropsOracleForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    if (selectExpression_ == nullptr) return;
    switch (SelectType) {
    case TSelectType::rbUnique:
        selectExpression_->SelectMode.Reset(NewNode<TSQLSubQuerySelectModeUnique>(*SQLContext()));
        return;
    case TSelectType::rbDistinct:
        return SaveSelectType(*selectExpression_, TQueryPropsSelectType::rbDistinct, *SQLContext());
    case TSelectType::rbAll: return SaveSelectType(*selectExpression_, TQueryPropsSelectType::rbAll, *SQLContext());
    case TSelectType::rbNone: return SaveSelectType(*selectExpression_, TQueryPropsSelectType::rbNone, *SQLContext());
    }
}

} // namespace velmar::oracle
