#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TSQLLimit;
class TSQLiteCollate;

// The LIMIT clause of a statement or sub-query, written after the statement's ORDER BY.
class TSQLtSubSelectStatementExtender : public TastExtender {
    VELMAR_NODE_CLASS(TSQLtSubSelectStatementExtender, TastExtender)

    // A TSQLLimit, TSQLOffsetLimit or TSQLLimitOffset; null without LIMIT.
    TastChild<TSQLLimit> Limit{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLtSubSelectStatementExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The COLLATE clause of an ORDER BY item, between its expression and its sort order. The item's NULLS
// FIRST/LAST and trailer are not written under it: SQLite's ORDER BY has neither.
class TSQLOrderByItemExtender : public TastExtender {
    VELMAR_NODE_CLASS(TSQLOrderByItemExtender, TastExtender)

    TastChild<TSQLiteCollate> Collate{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not an ORDER BY item.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLOrderByItemExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

} // namespace velmar
