/*
 * Translates between the select-mode node of a SELECT and the three-way choice of the dialogs. The
 * class of the node alone tells the mode, so loading tests classes and saving puts in a fresh
 * node.
 */
#include "querybuilder/QueryPropsSelectType.h"

#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"

namespace velmar {

TQueryPropsSelectType LoadSelectType(TSQLSubQuerySelectExpression* select, bool distinctRowIsDistinct) {
    // No block and a block without a mode both give null here, which matches no class and ends as
    // rbNone.
    TastNodeBase* mode = select != nullptr ? select->SelectMode.Get() : nullptr;
    if (NodeAs<TSQLSubQuerySelectModeAll>(mode) != nullptr) return TQueryPropsSelectType::rbAll;
    if (NodeAs<TSQLSubQuerySelectModeDistinct>(mode) != nullptr ||
        (distinctRowIsDistinct && NodeAs<TSQLSubQuerySelectModeDistinctRow>(mode) != nullptr))
        return TQueryPropsSelectType::rbDistinct;
    return TQueryPropsSelectType::rbNone;
}

void SaveSelectType(TSQLSubQuerySelectExpression& select, TQueryPropsSelectType type, TacBaseSQLContext& context) {
    switch (type) {
    case TQueryPropsSelectType::rbDistinct:
        select.SelectMode.Reset(NewNode<TSQLSubQuerySelectModeDistinct>(context));
        break;
    case TQueryPropsSelectType::rbAll: select.SelectMode.Reset(NewNode<TSQLSubQuerySelectModeAll>(context)); break;
    case TQueryPropsSelectType::rbNone: select.SelectMode.Reset(); break;
    }
}

} // namespace velmar
