#pragma once

#include "sql/tree/ExpressionItem.h"

namespace velmar {

class TastNodeWithList;

// A row value: the expressions comma-separated in brackets.
class TSQLExpressionExpressionsList : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionExpressionsList, TSQLExpressionItem)

    TastChild<TastNodeWithList> List{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionExpressionsList(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

// A dialect construct kept as the nodes it was read into and written as they are.
class TSQLExpressionNodesList : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionNodesList, TSQLExpressionItem)

    TastChild<TastNode> Body{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionNodesList(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

} // namespace velmar
