#pragma once

#include "sql/tree/ExpressionItem.h"

namespace velmar {

class TSQLSubSelectStatement;

// "(", the sub-query written with the builder's format for sub-queries in expressions, ")". A missing
// sub-query writes the brackets alone.
void BuildSubQueryInBrackets(const TastChildSlot& query, TSQLBuilder& builder);

// A scalar sub-query.
class TSQLExpressionSelect : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionSelect, TSQLExpressionItem)

    TastChild<TSQLSubSelectStatement> Query{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionSelect(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

} // namespace velmar
