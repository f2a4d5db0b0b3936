/*
 * Keeps a union sub-query listed in its parent sub-query from constructor to destructor, and makes
 * new ones through the factory that the parent's query builder holds.
 */
#include "querybuilder/UnionSubQueryBase.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"

namespace velmar {

TacUnionSubQueryBase::TacUnionSubQueryBase(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacQueryBase(owner, queryBuilder) {
    if (TacSubQuery* subQuery = ParentSubQuery()) subQuery->RegisterUnionSubQuery(*this);
}

TacUnionSubQueryBase::~TacUnionSubQueryBase() {
    BeginDestroy();
    // The parent is looked up again here instead of being kept; when there is none, there is no
    // list to leave.
    if (TacSubQuery* subQuery = ParentSubQuery()) subQuery->UnregisterUnionSubQuery(*this);
}

TacUnionSubQueryFactory DefaultUnionSubQueryFactory() {
    return [](TacSubQuery& parentSubQuery) -> TacUnionSubQueryBase& {
        return TacQueryBuilderControlOwner::New<TacUnionSubQuery>(parentSubQuery, parentSubQuery.QueryBuilder());
    };
}

TacUnionSubQueryBase& NewUnionSubQuery(TacSubQuery& parentSubQuery) {
    return parentSubQuery.QueryBuilder().UnionSubQueryFactory()(parentSubQuery);
}

} // namespace velmar
