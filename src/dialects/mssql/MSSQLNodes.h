#pragma once

#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/NodeWithList.h"

namespace velmar {
class TSQLExpressionsList;
class TSQLObjectColumn;
class TSQLQualifiedName;
} // namespace velmar

namespace velmar::mssql {

// COLLATE name after an expression.
class TMSSQLCollate : public TastNode {
    VELMAR_NODE_CLASS(TMSSQLCollate, TastNode)

    TastChild<TastTokenIdentifier> CollationName{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMSSQLCollate(TacBaseSQLContext& context) : TastNode(context) {}
};

// One aggregate of a COMPUTE clause: SUM(expression).
class TSQLComputeItem : public TastNode {
    VELMAR_NODE_CLASS(TSQLComputeItem, TastNode)

    TastChild<TSQLQualifiedName> FunctionName{*this, StaticClass()};
    TastChild<TSQLExpressionItem> Expression{*this, StaticClass()};

    // The function's name is first given the spelling of the dialect's aggregate lists.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLComputeItem(TacBaseSQLContext& context) : TastNode(context) {}
};

// COMPUTE item, ... [BY expression, ...]; the items are TSQLComputeItem nodes.
class TSQLComputeClause : public TastNodeWithList {
    VELMAR_NODE_CLASS(TSQLComputeClause, TastNodeWithList)

    TastChild<TSQLExpressionsList> ByList{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLComputeClause(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

// CONTAINSTABLE or FREETEXTTABLE (table, column or *, search text [, top count]) in FROM; the object name is the
// searched table.
class TSQLFromFullTextQuery : public TSQLFromObject {
    VELMAR_NODE_CLASS(TSQLFromFullTextQuery, TSQLFromObject)

    TastChild<TastTokenKeyword> Keyword{*this, StaticClass()};
    // Null for *.
    TastChild<TSQLObjectColumn> Column{*this, StaticClass()};
    TastChild<TastTokenString> SearchText{*this, StaticClass()};
    TastChild<TastTokenNumber> TopCount{*this, StaticClass()};

    void BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLFromFullTextQuery(TacBaseSQLContext& context) : TSQLFromObject(context) {}
};

// The predicate CONTAINS or FREETEXT (column or *, search text).
class TSQLExpressionFulltextSearchItem : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionFulltextSearchItem, TSQLExpressionItem)

    TastChild<TastTokenKeyword> Keyword{*this, StaticClass()};
    // Null for *.
    TastChild<TSQLObjectColumn> Column{*this, StaticClass()};
    TastChild<TastTokenString> SearchText{*this, StaticClass()};

    bool IsCondition() const override { return true; }
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionFulltextSearchItem(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

} // namespace velmar::mssql
