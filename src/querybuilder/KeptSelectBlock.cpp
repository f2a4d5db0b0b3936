/*
 * Loading hands the parsed SELECT to the base class and then loads sub-queries from the held
 * expression; building clones it, giving null while nothing is loaded.
 */
#include "querybuilder/KeptSelectBlock.h"

namespace velmar {

TacKeptSelectBlock::TacKeptSelectBlock(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacUnionSubQueryBase(owner, queryBuilder) {}

void TacKeptSelectBlock::LoadFromSelectExpression(TastPtr<TSQLSubQuerySelectExpression> node) {
    SetExpression(std::move(node));
    LoadSubQueries(*Expression());
    Changed();
}

TastPtr<TastNode> TacKeptSelectBlock::BuildNode() {
    return Expression() != nullptr ? Expression()->Clone(SQLContext()) : nullptr;
}

} // namespace velmar
