#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {
class TastNodeWithList;
class TSQLSubQueryTopPart;
} // namespace velmar

namespace velmar::sybase {

// The row limit of one SELECT block, TOP n [STARTING AT m] or FIRST, which it writes after the select mode;
// it writes the whole block.
class TSybaseSubQuerySelectExpressionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TSybaseSubQuerySelectExpressionExtender, TastExtender)

    // A TSQLSubQueryTopRows or a TSQLSubQueryFirstSkipClause without counts.
    TastChild<TSQLSubQueryTopPart> TopClause{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a SELECT block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSybaseSubQuerySelectExpressionExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The FOR XML or FOR BROWSE clause of a whole statement, kept as written and written after ORDER BY.
class TSybaseSelectStatementExtender : public TastExtender {
    VELMAR_NODE_CLASS(TSybaseSelectStatementExtender, TastExtender)

    // The clause's keywords, symbols, spaces and names, FOR first.
    TastChild<TastNodeWithList> ForClause{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSybaseSelectStatementExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

} // namespace velmar::sybase
