/*
 * An expression that consists of one column name: the node holds the name as its Column child and
 * adds no text of its own.
 */
#pragma once

#include "sql/tree/ExpressionItem.h"

namespace velmar {

class TSQLObjectColumn;

// A column reference.
class TSQLExpressionColumn : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionColumn, TSQLExpressionItem)

    TastChild<TSQLObjectColumn> Column{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionColumn(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

} // namespace velmar
