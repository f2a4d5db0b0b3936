#pragma once

#include "querybuilder/QueryBase.h"
#include "sql/tree/SubQuerySelectExpression.h"

#include <functional>

namespace velmar {

// What a union group needs of a union sub-query, the model of one SELECT block: it is made for the block,
// takes the block over and loads itself from it, and builds the block back as its node. It is listed in its
// sub-query's flat list of union sub-queries from its construction to its destruction.
class TacUnionSubQueryBase : public TacQueryBase {
public:
    ~TacUnionSubQueryBase() override;

    virtual void LoadFromSelectExpression(TastPtr<TSQLSubQuerySelectExpression> node) = 0;

protected:
    // Owned by the parent sub-query.
    explicit TacUnionSubQueryBase(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
};

// Makes the union sub-query for a SELECT block, owned by the sub-query whose chain holds the block.
using TacUnionSubQueryFactory = std::function<TacUnionSubQueryBase&(TacSubQuery& parentSubQuery)>;
// The factory a builder starts with.
TacUnionSubQueryFactory DefaultUnionSubQueryFactory();
// A union sub-query for the sub-query's chain, of the class its builder's factory makes.
TacUnionSubQueryBase& NewUnionSubQuery(TacSubQuery& parentSubQuery);

} // namespace velmar
