/*
 * Declares the expression node for parameters such as $1, which holds just the number.
 */
#pragma once

#include "sql/tree/ExpressionItem.h"

#include <cstdint>

namespace velmar {

// A positional parameter: $ and its number.
class TPGSQLPositionalParam : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TPGSQLPositionalParam, TSQLExpressionItem)

    std::int32_t Number = 0;

    // Number is no child node, so a copy needs this override to carry it over.
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TPGSQLPositionalParam(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

} // namespace velmar
