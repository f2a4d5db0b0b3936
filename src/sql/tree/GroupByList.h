#pragma once

#include "sql/tree/ExpressionsList.h"

namespace velmar {

// The items of GROUP BY, or * when AllColumns is set; the SELECT block writes the keywords before it.
class TSQLGroupByList : public TSQLExpressionsList {
    VELMAR_NODE_CLASS(TSQLGroupByList, TSQLExpressionsList)

    bool AllColumns = false;

    void BuildKeywords(TSQLBuilder& builder);
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLGroupByList(TacBaseSQLContext& context) : TSQLExpressionsList(context) {}
};

} // namespace velmar
