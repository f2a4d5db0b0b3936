#include "querybuilder/UnionGroup.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQueryBase.h"
#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/SelectItem.h"

#include <algorithm>

namespace velmar {

TacUnionGroup::TacUnionGroup(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacQueryBase(owner, queryBuilder) {}

TacUnionGroup::TacUnionGroup(TacQueryBuilder& queryBuilder) : TacQueryBase(queryBuilder) {}

TacUnionGroup::~TacUnionGroup() {
    BeginDestroy();
    while (!items_.empty()) items_.back()->Free();
}

TacQueryBase& TacUnionGroup::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

int TacUnionGroup::IndexOf(const TacQueryBase& item) const {
    const auto at = std::find(items_.begin(), items_.end(), &item);
    return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

void TacUnionGroup::RemoveItem(TacQueryBase& item) { std::erase(items_, &item); }

void TacUnionGroup::MoveItem(int currentIndex, int newIndex) {
    TacQueryBase* item = &GetItem(currentIndex);
    items_.erase(items_.begin() + currentIndex);
    items_.insert(items_.begin() + std::clamp(newIndex, 0, GetCount()), item);
    // The flat list follows the chain's order after every change of its structure.
    ParentSubQuery()->SortUnionSubQueries();
    Changed();
}

void TacUnionGroup::Clear() {
    WithinUpdate([&] {
        while (!items_.empty()) items_.back()->Free();
    });
}

TSQLSubQueryExpressions* TacUnionGroup::GetExpression() const { return NodeAs<TSQLSubQueryExpressions>(Expression()); }

void TacUnionGroup::LoadFromExpression(TastPtr<TSQLSubQueryExpressions> node) {
    SetExpression(TastPtr<TSQLSubQueryExpression>(node.release()));
    TSQLSubQueryExpressions* shell = GetExpression();
    BeginUpdate();
    try {
        while (shell->GetCount() > 0) {
            TastPtr<TSQLSubQueryExpression> item = shell->Extract(0);
            if (NodeAs<TSQLSubQuerySelectExpression>(item.get()) != nullptr)
                AddUnionSubQueryFromNode(
                    TastPtr<TSQLSubQuerySelectExpression>(static_cast<TSQLSubQuerySelectExpression*>(item.release())));
            else if (NodeAs<TSQLSubQueryExpressions>(item.get()) != nullptr)
                AddGroupFromNode(
                    TastPtr<TSQLSubQueryExpressions>(static_cast<TSQLSubQueryExpressions*>(item.release())));
        }
        Changed();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

template <class Item, class Node, class Load>
Item* TacUnionGroup::AddLoadedItem(Item& made, Node node, Load load) {
    WithinUpdate([&] {
        made.WithinUpdate([&] {
            made.SetUnionGroup(this);
            (made.*load)(std::move(node));
        });
    });
    if (made.CanCreateControls()) made.CreateControls();
    return &made;
}

TacUnionSubQueryBase* TacUnionGroup::AddUnionSubQueryFromNode(TastPtr<TSQLSubQuerySelectExpression> node) {
    return AddLoadedItem(NewUnionSubQuery(*ParentSubQuery()), std::move(node),
                         &TacUnionSubQueryBase::LoadFromSelectExpression);
}

TacUnionGroup* TacUnionGroup::AddGroupFromNode(TastPtr<TSQLSubQueryExpressions> node) {
    return AddLoadedItem(New<TacUnionGroup>(*ParentSubQuery(), QueryBuilder()), std::move(node),
                         &TacUnionGroup::LoadFromExpression);
}

TacUnionSubQueryBase* TacUnionGroup::AddUnionSubQuery() {
    TacSubQuery& subQuery = *ParentSubQuery();
    if (subQuery.GetUnionSubQueryCount() > 0)
        if (TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider()) {
            if (!subQuery.IsInnerQuery() && !provider->AllowsUnionSubQueries())
                throw Exception(QBMessageText(acQBDialectDontSupportUnions));
            if (subQuery.IsInnerQuery() && !provider->AllowsUnionSubQueriesInSubQuery())
                throw Exception(QBMessageText(acQBDialectDontSupportUnionsInSubQueries));
        }
    if (IsDestroying()) return nullptr;
    TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(SQLContext());
    block->SelectItems.Reset(NewNode<TSQLSelectItems>(SQLContext()));
    block->FromClause.Reset(NewNode<TSQLFromClause>(SQLContext()));
    return AddUnionSubQueryFromNode(std::move(block));
}

TastPtr<TastNode> TacUnionGroup::BuildNode() {
    TSQLSubQueryExpressions* shell = GetExpression();
    if (shell == nullptr) return nullptr;
    TastPtr<TastNode> copy = shell->Clone(SQLContext());
    auto* chain = static_cast<TSQLSubQueryExpressions*>(copy.get());
    for (TacQueryBase* item : items_) {
        TastPtr<TastNode> itemNode = item->CreateNodeCopy();
        if (NodeAs<TSQLSubQueryExpression>(itemNode.get()) != nullptr)
            chain->Add(TastPtr<TSQLSubQueryExpression>(static_cast<TSQLSubQueryExpression*>(itemNode.release())));
    }
    return copy;
}

} // namespace velmar
