/*
 * Stands in the syntax tree for a nested statement and ties it to a sub-query object that it
 * creates, loads and frees. Changes of the sub-query come back through its change event, which
 * recomputes the output fields and invalidates the node. The owner and the sub-query may each die
 * before the proxy, so destroy notifications set the matching pointer to null.
 */
#include "querybuilder/SubSelectStatementProxy.h"

#include "querybuilder/QueryBuilderControlOwner.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQueryBase.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/WithClause.h"

#include <vector>

namespace velmar {

TacSubSelectStatementProxy::TacSubSelectStatementProxy(TacBaseSQLContext& context,
                                                       const TInternalSubqueriesLoader& loader)
    : TSQLSubSelectStatementProxy(context), ownerObject_(&loader.Owner), loadedNode_(&loader.Node) {
    ownerObject_->AddProxy(*this);
    ownerGoneToken_ =
        ownerObject_->DestroyNotification().Add([this](TacQueryBuilderControlOwner*) { ownerObject_ = nullptr; });
    subQuery_ = &TacQueryBuilderControlOwner::New<TacSubQuery>(loader.Owner, loader.QueryBuilder);
    subQueryGoneToken_ =
        subQuery_->DestroyNotification().Add([this](TacQueryBuilderControlOwner*) { subQuery_ = nullptr; });
}

TacSubSelectStatementProxy::~TacSubSelectStatementProxy() {
    // Handlers come off before Free, so the dying sub-query cannot call back into this proxy.
    if (TacSubQuery* subQuery = std::exchange(subQuery_, nullptr)) {
        subQuery->ChangeEvent().Remove(changeToken_);
        subQuery->DestroyNotification().Remove(subQueryGoneToken_);
        subQuery->Free();
    }
    // Null when the owner went first; there is then nothing to detach from.
    if (ownerObject_ != nullptr) {
        ownerObject_->DestroyNotification().Remove(ownerGoneToken_);
        ownerObject_->RemoveProxy(*this);
    }
}

TastPtr<TastNode> TacSubSelectStatementProxy::Make(const TInternalSubqueriesLoader& loader, TastNodeBase& parent,
                                                   TastPtr<TastNode> statement) {
    TastPtr<TacSubSelectStatementProxy> proxy = NewNode<TacSubSelectStatementProxy>(parent.Context(), loader);
    proxy->Load(parent, NodeCast<TSQLSubSelectStatement>(std::move(statement)));
    return proxy;
}

void TacSubSelectStatementProxy::Load(TastNodeBase& parent, TastPtr<TSQLSubSelectStatement> statement) {
    // Set before loading, so that fields computed during the load already reach the WITH item.
    if (auto* cte = NodeAs<TSQLWithClauseItem>(&parent)) subQuery_->SetCTE(cte);
    subQuery_->WithinUpdate([&] {
        // Subscribed ahead of the load, so that its changes lead to SubQueryChanged too.
        changeToken_ = subQuery_->ChangeEvent().Add([this](TacQueryBuilderControlOwner*) { SubQueryChanged(); });
        subQuery_->LoadFromNode(std::move(statement));
        if (ownerObject_->ControlsCreated() && subQuery_->CanCreateControls()) subQuery_->CreateControls();
    });
}

void TacSubSelectStatementProxy::SubQueryChanged() {
    TacMetadataFieldsList& fields = subQuery_->ResultFields();
    fields.WithinUpdate([&] {
        fields.Clear();
        TastPtr<TSQLSubSelectStatement> copy = NodeCast<TSQLSubSelectStatement>(subQuery_->CreateNodeCopy());
        // Without a copy the field list stays empty.
        if (copy == nullptr) return;
        // Fixing up works on an unbound copy, which leaves the sub-query's own tree alone.
        copy->UnbindTree(true);
        std::vector<TSQLWithClauseItem*> ctes;
        std::vector<TSQLFromSource*> datasources;
        // Names inside may refer to outer expressions and sources, so those are collected from the
        // owner for the fixup.
        if (ownerObject_ != nullptr) ownerObject_->CollectVisibleSources(ctes, datasources, true);
        copy->PrepareAndFixup(ctes, datasources);
        if (TSQLSubQuerySelectExpression* first = copy->GetFirstSelect()) fields.Assign(first->ResultFields());
    });
    subQuery_->InvalidateNode();
}

TSQLSubQuerySelectExpression* TacSubSelectStatementProxy::GetFirstSelect() {
    TacUnionSubQueryBase* first = subQuery_ != nullptr ? subQuery_->GetFirstUnionSubQuery() : nullptr;
    // Null as well when the first item is not a SELECT.
    return first != nullptr ? NodeAs<TSQLSubQuerySelectExpression>(first->Expression()) : nullptr;
}

TastPtr<TSQLSubSelectStatement> TacSubSelectStatementProxy::CreateStatement(TacBaseSQLContext& context) const {
    TastPtr<TSQLSubSelectStatement> statement;
    if (subQuery_ == nullptr) return statement;
    TastNodeBase::CloneApart([&] {
        TastPtr<TastNode> copy = subQuery_->CreateNodeCopy();
        // The copy is already separate, so it is cloned again only for a different context;
        // otherwise it is handed over as it is.
        if (copy != nullptr && &context != &Context())
            statement = NodeCast<TSQLSubSelectStatement>(copy->CreateClone(context));
        else
            statement = NodeCast<TSQLSubSelectStatement>(std::move(copy));
    });
    return statement;
}

} // namespace velmar
