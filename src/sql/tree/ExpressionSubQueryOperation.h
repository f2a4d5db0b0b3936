/*
 * Models predicates that test a sub-query instead of using its value. The shared base holds the
 * query as a child node and settles that the node is a condition, while the derived classes supply
 * the keyword and the text around it.
 */
#pragma once

#include "sql/tree/ExpressionItem.h"

namespace velmar {

class TSQLSubSelectStatement;

// A predicate on a sub-query: always a condition.
class TSQLExpressionSubQueryOperation : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionSubQueryOperation, TSQLExpressionItem)

    TastChild<TSQLSubSelectStatement> Query{*this, StaticClass()};

    // Answered once for both predicates, so a derived class needs no override of its own to be
    // treated as a condition.
    bool IsCondition() const override { return true; }

protected:
    explicit TSQLExpressionSubQueryOperation(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

// EXISTS(sub-query).
class TSQLExpressionExists : public TSQLExpressionSubQueryOperation {
    VELMAR_NODE_CLASS(TSQLExpressionExists, TSQLExpressionSubQueryOperation)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionExists(TacBaseSQLContext& context) : TSQLExpressionSubQueryOperation(context) {}
};

// SINGULAR(sub-query).
class TSQLExpressionSingular : public TSQLExpressionSubQueryOperation {
    VELMAR_NODE_CLASS(TSQLExpressionSingular, TSQLExpressionSubQueryOperation)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionSingular(TacBaseSQLContext& context) : TSQLExpressionSubQueryOperation(context) {}
};

} // namespace velmar
