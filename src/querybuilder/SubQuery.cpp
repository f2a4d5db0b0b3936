#include "querybuilder/SubQuery.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionSubQueryBase.h"
#include "rtl/Exception.h"
#include "sql/tree/WithClause.h"

#include <algorithm>

namespace velmar {

namespace {

// Walks the chain depth first and moves each union sub-query met to the next position of the flat list.
void SortInto(const TacUnionGroup& group, std::vector<TacUnionSubQueryBase*>& list, std::size_t& position) {
    for (int i = 0; i < group.GetCount(); ++i) {
        TacQueryBase& item = group.GetItem(i);
        if (auto* nested = dynamic_cast<TacUnionGroup*>(&item)) {
            SortInto(*nested, list, position);
            continue;
        }
        auto* member = dynamic_cast<TacUnionSubQueryBase*>(&item);
        const auto at = std::find(list.begin(), list.end(), member);
        if (member == nullptr || at == list.end()) continue;
        const auto index = static_cast<std::size_t>(at - list.begin());
        if (index != position) {
            list.erase(at);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())), member);
        }
        ++position;
    }
}

} // namespace

TacSubQuery::TacSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacUnionGroup(owner, queryBuilder) {
    SetParentSubQuery(this);
    queryBuilder.RegisterSubQuery(*this);
}

TacSubQuery::TacSubQuery(TacQueryBuilder& queryBuilder) : TacUnionGroup(queryBuilder) {
    SetParentSubQuery(this);
    queryBuilder.RegisterSubQuery(*this);
}

TacSubQuery::~TacSubQuery() {
    BeginDestroy();
    FreeChildObjects();
    QueryBuilder().UnregisterSubQuery(*this);
}

TSQLSubSelectStatement* TacSubQuery::GetSubQueryExpression() const {
    return NodeAs<TSQLSubSelectStatement>(Expression());
}

void TacSubQuery::LoadFromNode(TastPtr<TSQLSubSelectStatement> node) {
    WithinUpdate([&] { LoadFromExpression(TastPtr<TSQLSubQueryExpressions>(node.release())); });
}

TacUnionSubQueryBase& TacSubQuery::GetUnionSubQuery(int index) const {
    if (index < 0 || index >= GetUnionSubQueryCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *unionSubQueries_[static_cast<std::size_t>(index)];
}

TacUnionSubQueryBase* TacSubQuery::GetFirstUnionSubQuery() const {
    const TacQueryBase* item = this;
    while (const auto* group = dynamic_cast<const TacUnionGroup*>(item)) {
        if (group->GetCount() == 0) return nullptr;
        item = &group->GetItem(0);
    }
    return const_cast<TacUnionSubQueryBase*>(dynamic_cast<const TacUnionSubQueryBase*>(item));
}

void TacSubQuery::RegisterUnionSubQuery(TacUnionSubQueryBase& unionSubQuery) {
    unionSubQueries_.push_back(&unionSubQuery);
    if (activeUnionSubQuery_ == nullptr) SetActiveUnionSubQuery(&unionSubQuery);
}

void TacSubQuery::UnregisterUnionSubQuery(TacUnionSubQueryBase& unionSubQuery) {
    std::erase(unionSubQueries_, &unionSubQuery);
    if (activeUnionSubQuery_ != &unionSubQuery) return;
    activeUnionSubQuery_ = nullptr;
    if (!IsDestroying() && QueryBuilder().ActiveSubQuery() == this) QueryBuilder().DoActiveUnionSubQueryChanged();
}

void TacSubQuery::SortUnionSubQueries() {
    if (unionSubQueries_.empty() || GetCount() == 0) return;
    std::size_t position = 0;
    SortInto(*this, unionSubQueries_, position);
}

void TacSubQuery::SetActiveUnionSubQuery(TacUnionSubQueryBase* unionSubQuery) {
    if (unionSubQuery == activeUnionSubQuery_) return;
    activeUnionSubQuery_ = unionSubQuery;
    if (QueryBuilder().ActiveSubQuery() == this) QueryBuilder().DoActiveUnionSubQueryChanged();
}

void TacSubQuery::RealignUnionBar() {
    if (auto* sheet = dynamic_cast<IacSubQueryControl*>(GetControl(0))) sheet->RealignUnionBar();
}

TastPtr<TastNode> TacSubQuery::BuildNode() {
    TastPtr<TastNode> node = TacUnionGroup::BuildNode();
    if (auto* statement = NodeAs<TSQLSubSelectStatement>(node.get()))
        if (statement->WithClause && statement->WithClause->GetCount() == 0) statement->WithClause.Reset();
    return node;
}

bool TacSubQuery::CanCreateControls() { return QueryBuilder().ControlsCreated() || TacUnionGroup::CanCreateControls(); }

void TacSubQuery::CollectVisibleSources(std::vector<TSQLWithClauseItem*>& ctes,
                                        std::vector<TSQLFromSource*>& datasources, bool addDatasources) {
    if (TSQLSubSelectStatement* shell = GetSubQueryExpression(); shell != nullptr && shell->WithClause) {
        std::vector<TSQLWithClauseItem*> own;
        for (int i = 0; i < shell->WithClause->GetCount(); ++i)
            if (auto* item = NodeAs<TSQLWithClauseItem>(shell->WithClause->GetItem(i))) own.push_back(item);
        ctes.insert(ctes.begin(), own.begin(), own.end());
    }
    TacUnionGroup::CollectVisibleSources(ctes, datasources, addDatasources);
}

} // namespace velmar
