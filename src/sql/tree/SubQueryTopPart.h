#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TSQLExpressionItem;

// WITH TIES after a TOP clause.
class TSQLSubQueryTopWithTies : public TastNode {
    VELMAR_NODE_CLASS(TSQLSubQueryTopWithTies, TastNode)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSubQueryTopWithTies(TacBaseSQLContext& context) : TastNode(context) {}
};

// A row limit that the dialects write before the select list.
class TSQLSubQueryTopPart : public TastNode {
    VELMAR_NODE_CLASS(TSQLSubQueryTopPart, TastNode)

    TastChild<TSQLSubQueryTopWithTies> WithTies{*this, StaticClass()};

protected:
    explicit TSQLSubQueryTopPart(TacBaseSQLContext& context) : TastNode(context) {}
    // A space and WITH TIES when set.
    void BuildWithTies(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
};

// TOP n [STARTING AT m] [WITH TIES].
class TSQLSubQueryTopRows : public TSQLSubQueryTopPart {
    VELMAR_NODE_CLASS(TSQLSubQueryTopRows, TSQLSubQueryTopPart)

    TastChild<TSQLExpressionItem> RowCount{*this, StaticClass()};
    TastChild<TSQLExpressionItem> StartAt{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSubQueryTopRows(TacBaseSQLContext& context) : TSQLSubQueryTopPart(context) {}
};

// TOP n PERCENT [WITH TIES]; a start position is not written.
class TSQLSubQueryTopPercent : public TSQLSubQueryTopRows {
    VELMAR_NODE_CLASS(TSQLSubQueryTopPercent, TSQLSubQueryTopRows)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSubQueryTopPercent(TacBaseSQLContext& context) : TSQLSubQueryTopRows(context) {}
};

// FIRST n [SKIP m]; the skip count is written only after a first count.
class TSQLSubQueryFirstSkipClause : public TSQLSubQueryTopPart {
    VELMAR_NODE_CLASS(TSQLSubQueryFirstSkipClause, TSQLSubQueryTopPart)

    TastChild<TSQLExpressionItem> FirstCount{*this, StaticClass()};
    TastChild<TSQLExpressionItem> SkipCount{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLSubQueryFirstSkipClause(TacBaseSQLContext& context) : TSQLSubQueryTopPart(context) {}
};

} // namespace velmar
