#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TSQLLimit;
class TSQLOffset;
class TSQLQualifiedName;

// SELECT ... INTO [TEMPORARY] TABLE name: the table the SELECT creates.
class TPgSQLSelectIntoClause : public TastNode {
    VELMAR_NODE_CLASS(TPgSQLSelectIntoClause, TastNode)

    TastChild<TSQLQualifiedName> TableName{*this, StaticClass()};
    bool Temporary = false;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TPgSQLSelectIntoClause(TacBaseSQLContext& context) : TastNode(context) {}
};

// LIMIT and OFFSET of a whole query, written after its ORDER BY, each on a line of its own (or after a
// space) as the other main parts.
class TPgSQLSubSelectStatementExtender : public TastExtender {
    VELMAR_NODE_CLASS(TPgSQLSubSelectStatementExtender, TastExtender)

    TastChild<TSQLLimit> LimitClause{*this, StaticClass()};
    TastChild<TSQLOffset> OffsetClause{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TPgSQLSubSelectStatementExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The INTO clause of one SELECT block, written between its select list and its FROM.
class TPgSQLSubQuerySelectExpressionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TPgSQLSubQuerySelectExpressionExtender, TastExtender)

    TastChild<TPgSQLSelectIntoClause> IntoClause{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a SELECT block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TPgSQLSubQuerySelectExpressionExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

} // namespace velmar
