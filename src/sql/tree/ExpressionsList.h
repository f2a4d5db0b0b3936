#pragma once

#include "sql/tree/NodeWithList.h"

namespace velmar {

class TSQLExpressionItem;

// A comma-separated list of expressions (function arguments, IN values, GROUP BY items).
class TSQLExpressionsList : public TastNodeWithList {
    VELMAR_NODE_CLASS(TSQLExpressionsList, TastNodeWithList)

    TSQLExpressionItem* GetItem(int index) const;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionsList(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

} // namespace velmar
