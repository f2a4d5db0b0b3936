#include "querybuilder/UnionSubQueryBase.h"

#include "querybuilder/KeptSelectBlock.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"

namespace velmar {

TacUnionSubQueryBase::TacUnionSubQueryBase(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacQueryBase(owner, queryBuilder) {
    if (TacSubQuery* subQuery = ParentSubQuery()) subQuery->RegisterUnionSubQuery(*this);
}

TacUnionSubQueryBase::~TacUnionSubQueryBase() {
    BeginDestroy();
    if (TacSubQuery* subQuery = ParentSubQuery()) subQuery->UnregisterUnionSubQuery(*this);
}

TacUnionSubQueryFactory DefaultUnionSubQueryFactory() {
    return [](TacSubQuery& parentSubQuery) -> TacUnionSubQueryBase& {
        return TacQueryBuilderControlOwner::New<TacKeptSelectBlock>(parentSubQuery, parentSubQuery.QueryBuilder());
    };
}

TacUnionSubQueryBase& NewUnionSubQuery(TacSubQuery& parentSubQuery) {
    return parentSubQuery.QueryBuilder().UnionSubQueryFactory()(parentSubQuery);
}

} // namespace velmar
