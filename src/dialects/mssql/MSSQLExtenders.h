#pragma once

#include "sql/tree/NodeBase.h"

#include <cstdint>

namespace velmar {
class TastNodeWithList;
class TSQLQualifiedName;
class TSQLSubQueryTopRows;
} // namespace velmar

namespace velmar::mssql {

class TMSSQLCollate;
class TSQLComputeClause;

// COLLATE after an expression.
class TMSSQLExpressionItemExtender : public TastExtender {
    VELMAR_NODE_CLASS(TMSSQLExpressionItemExtender, TastExtender)

    TastChild<TMSSQLCollate> Collate{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMSSQLExpressionItemExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// TOP after SELECT and the INTO target after the select list of one SELECT block, which it writes whole.
class TMSSQLSubQuerySelectExpressionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TMSSQLSubQuerySelectExpressionExtender, TastExtender)

    // A TSQLSubQueryTopRows or TSQLSubQueryTopPercent.
    TastChild<TSQLSubQueryTopRows> Top{*this, StaticClass()};
    TastChild<TSQLQualifiedName> Into{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a SELECT block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMSSQLSubQuerySelectExpressionExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

enum class TMSSQLGrouping : std::uint8_t { None, Cube, Rollup };

// GROUP BY ALL and WITH CUBE or WITH ROLLUP around the GROUP BY items.
class TMSSQLGroupByListExtender : public TastExtender {
    VELMAR_NODE_CLASS(TMSSQLGroupByListExtender, TastExtender)

    bool All = false;
    TMSSQLGrouping Grouping = TMSSQLGrouping::None;

    void Assign(const TastNodeBase& source) override;
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMSSQLGroupByListExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The COMPUTE clause of a whole statement and, after it, its FOR XML or FOR BROWSE clause kept as written.
class TMSSQLSelectStatementExtender : public TastExtender {
    VELMAR_NODE_CLASS(TMSSQLSelectStatementExtender, TastExtender)

    TastChild<TSQLComputeClause> Compute{*this, StaticClass()};
    // The clause's keywords, symbols, spaces and names, FOR first.
    TastChild<TastNodeWithList> ForClause{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMSSQLSelectStatementExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The table hints after a FROM source and its alias.
class TMSSQLFromSourceExtender : public TastExtender {
    VELMAR_NODE_CLASS(TMSSQLFromSourceExtender, TastExtender)

    // With ( hint, ... ) as a list of tokens.
    TastChild<TastNodeWithList> Hints{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMSSQLFromSourceExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

} // namespace velmar::mssql
