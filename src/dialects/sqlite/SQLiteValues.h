#pragma once

#include "sql/tree/SubQueryExpressions.h"

namespace velmar {

class TastNodeWithList;

// VALUES (1, 2), (3, 4): a query of the rows as written, whose columns SQLite names column1, column2, ... It
// stands where a SELECT block stands: in FROM, after IN, and between set operators.
class TSQLiteValues : public TSQLSubQueryExpression {
    VELMAR_NODE_CLASS(TSQLiteValues, TSQLSubQueryExpression)

    // One expressions list a row.
    TastChild<TastNodeWithList> Rows{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLiteValues(TacBaseSQLContext& context) : TSQLSubQueryExpression(context) {}
};

} // namespace velmar
