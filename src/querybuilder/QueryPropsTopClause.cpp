/*
 * Brings a SELECT's TOP to the kind asked for and gives it the new row count, reusing the node
 * where its kind fits.
 */
#include "querybuilder/QueryPropsTopClause.h"

#include "sql/tree/ExpressionItem.h"
#include "sql/tree/SubQueryTopPart.h"

namespace velmar {

void SaveTopClause(TastChild<TSQLSubQueryTopRows>& top, bool percent, TastPtr<TSQLExpressionItem> rowCount,
                   TacBaseSQLContext& context) {
    const TastNodeClass& wanted = percent ? TSQLSubQueryTopPercent::StaticClass() : TSQLSubQueryTopRows::StaticClass();
    // The exact class is compared, because a percent node is a TSQLSubQueryTopRows too.
    if (!top || &top->ClassType() != &wanted) {
        if (percent)
            top.Reset(NewNode<TSQLSubQueryTopPercent>(context));
        else
            top.Reset(NewNode<TSQLSubQueryTopRows>(context));
    }
    top->StartAt.Reset();
    top->WithTies.Reset();
    top->RowCount.Reset(std::move(rowCount));
}

} // namespace velmar
