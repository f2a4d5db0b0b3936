#pragma once

#include "querybuilder/UnionSubQueryBase.h"

namespace velmar {

// A union sub-query that keeps its SELECT block, as it was loaded, as its expression and builds an exact copy
// of it, until the model of the block's select list, datasources and links takes its place. The sub-selects
// inside the block become sub-queries of their own, which it owns.
class TacKeptSelectBlock : public TacUnionSubQueryBase {
public:
    TacKeptSelectBlock(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);

    void LoadFromSelectExpression(TastPtr<TSQLSubQuerySelectExpression> node) override;

    TastPtr<TastNode> BuildNode() override;
    TControl* GetUnionOperatorControl() override { return nullptr; }
};

} // namespace velmar
