#include "querybuilder/DatasourceBase.h"

#include "querybuilder/DatasourceReferences.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/tree/ExpressionItem.h"

namespace velmar {

TacDatasourceBase::TacDatasourceBase(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacQueryBuilderControlOwner(&owner, &owner, queryBuilder),
      unionSubQuery_(dynamic_cast<TacUnionSubQuery*>(&owner)) {}

TacDatasourceBase::~TacDatasourceBase() { BeginDestroy(); }

void TacDatasourceBase::SetPendingJoinCondition(TastPtr<TSQLExpressionItem> condition) {
    pendingJoinCondition_ = std::move(condition);
    Changed();
}

void TacDatasourceBase::RemoveJoinReferencesTo(const TSQLFromSource& node) {
    if (pendingJoinCondition_ == nullptr) return;
    RemoveReferencesIn(pendingJoinCondition_, node);
    Changed();
}

bool TacDatasourceBase::LoadFromNode(TastPtr<TSQLFromSource> node) {
    fromNode_ = std::move(node);
    fromNode_->LinkedDatasource = TacWeakRef<TacWeakTarget>(this);
    pendingJoinCondition_ = fromNode_->JoinCondition.Release();
    Changed();
    return fromNode_->JoinKind.Get() != nullptr;
}

TastPtr<TastNode> TacDatasourceBase::BuildNode() {
    if (fromNode_ == nullptr) return nullptr;
    TastPtr<TSQLFromSource> copy = fromNode_->Clone(SQLContext());
    if (pendingJoinCondition_ != nullptr)
        copy->JoinCondition.Reset(NodeCast<TSQLExpressionItem>(pendingJoinCondition_->CreateClone(SQLContext())));
    return copy;
}

TastPtr<TSQLFromSource> TacDatasourceBase::LendNode() {
    fromNode_->JoinCondition.Reset(std::move(pendingJoinCondition_));
    return std::move(fromNode_);
}

void TacDatasourceBase::ReturnNode(TastPtr<TSQLFromSource> node) {
    fromNode_ = std::move(node);
    pendingJoinCondition_ = fromNode_->JoinCondition.Release();
}

} // namespace velmar
