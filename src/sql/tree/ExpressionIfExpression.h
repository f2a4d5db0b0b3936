/*
 * Holds a conditional expression as three child nodes, a condition and two values, and writes
 * itself as SQL; an unset ElseValue stands for a conditional without an Else part.
 */
#pragma once

#include "sql/tree/ExpressionItem.h"

namespace velmar {

// IF condition THEN value [ELSE value] ENDIF.
class TSQLExpressionIfExpression : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionIfExpression, TSQLExpressionItem)

    TastChild<TSQLExpressionItem> Condition{*this, StaticClass()};
    TastChild<TSQLExpressionItem> ThenValue{*this, StaticClass()};
    TastChild<TSQLExpressionItem> ElseValue{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionIfExpression(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

} // namespace velmar
