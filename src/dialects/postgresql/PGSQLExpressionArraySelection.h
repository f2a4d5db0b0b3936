#pragma once

#include "sql/tree/ExpressionExpressionItem.h"

namespace velmar {

// An array subscript operand[index] or slice operand[index:upper].
class TPGSQLExpressionArraySelection : public TSQLExpressionExpressionItem {
    VELMAR_NODE_CLASS(TPGSQLExpressionArraySelection, TSQLExpressionExpressionItem)

    TastChild<TSQLExpressionItem> Index{*this, StaticClass()};
    // Null for a single subscript.
    TastChild<TSQLExpressionItem> UpperBound{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TPGSQLExpressionArraySelection(TacBaseSQLContext& context) : TSQLExpressionExpressionItem(context) {}
};

} // namespace velmar
