#include "querybuilder/UnionSubQuery.h"

#include "querybuilder/DataSourceObject.h"
#include "querybuilder/DataSourceQuery.h"
#include "querybuilder/DatasourceReferences.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "rtl/Finally.h"
#include "sql/MetadataField.h"
#include "sql/MetadataFieldsList.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

#include <algorithm>
#include <vector>

namespace velmar {

TacUnionSubQuery::TacUnionSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacUnionSubQueryBase(owner, queryBuilder) {}

TacUnionSubQuery::~TacUnionSubQuery() {
    PassActiveRole();
    BeginDestroy();
    // The datasources leave the kept FROM clause as they go, so they go while it stands.
    FreeChildObjects();
}

void TacUnionSubQuery::PassActiveRole() {
    TacSubQuery* subQuery = ParentSubQuery();
    if (subQuery == nullptr || subQuery->IsDestroying()) return;
    const int count = subQuery->GetUnionSubQueryCount();
    int index = 0;
    while (index < count && &subQuery->GetUnionSubQuery(index) != this) ++index;
    TacUnionSubQueryBase* next = nullptr;
    if (count > 1 && index < count) next = &subQuery->GetUnionSubQuery(index + 1 < count ? index + 1 : index - 1);
    subQuery->SetActiveUnionSubQuery(next);
}

TSQLSubQuerySelectExpression* TacUnionSubQuery::SelectExpression() const {
    return NodeAs<TSQLSubQuerySelectExpression>(Expression());
}

void TacUnionSubQuery::LoadFromSelectExpression(TastPtr<TSQLSubQuerySelectExpression> node) {
    WithinUpdate([&] {
        SetExpression(TastPtr<TSQLSubQueryExpression>(node.release()));
        TSQLSubQuerySelectExpression* shell = SelectExpression();
        // The datasources own the sub-queries of their entries; until the select list and the join tree model
        // the other clauses, the block owns theirs.
        if (shell->FromClause) fromClause_ = LoadFromGroup(TastPtr<TSQLFromGroup>(shell->FromClause.Release()));
        LoadSubQueries(*shell);
        selectItems_ = shell->SelectItems.Release();
        groupBy_ = shell->GroupBy.Release();
        where_ = shell->Where.Release();
        having_ = shell->Having.Release();
        Changed();
    });
}

TastPtr<TastNode> TacUnionSubQuery::BuildNode() {
    TSQLSubQuerySelectExpression* shell = SelectExpression();
    if (shell == nullptr) return nullptr;
    // The clauses go back into the shell for the copy, so that the copy's names are bound to the copy's own
    // FROM sources.
    shell->SelectItems.Reset(std::move(selectItems_));
    if (fromClause_ != nullptr) {
        Reassemble(*fromClause_);
        shell->FromClause.Reset(NodeCast<TSQLFromClause>(TastPtr<TastNodeBase>(fromClause_->Node.release())));
    }
    shell->Where.Reset(std::move(where_));
    shell->GroupBy.Reset(std::move(groupBy_));
    shell->Having.Reset(std::move(having_));
    TastPtr<TastNode> copy;
    Finally([&] { copy = shell->Clone(SQLContext()); },
            [&] {
                selectItems_ = shell->SelectItems.Release();
                if (fromClause_ != nullptr) {
                    fromClause_->Node = shell->FromClause.Release();
                    Disassemble(*fromClause_);
                }
                where_ = shell->Where.Release();
                groupBy_ = shell->GroupBy.Release();
                having_ = shell->Having.Release();
            });
    return copy;
}

std::unique_ptr<TacUnionSubQuery::TKeptFromGroup> TacUnionSubQuery::LoadFromGroup(TastPtr<TSQLFromGroup> group) {
    auto kept = std::make_unique<TKeptFromGroup>();
    while (group->GetCount() > 0) {
        TastPtr<TSQLFromSource> item = group->Extract(0);
        TKeptFromItem& slot = kept->Items.emplace_back();
        if (NodeAs<TSQLFromGroup>(item.get()) != nullptr)
            slot.Group = LoadFromGroup(NodeCast<TSQLFromGroup>(TastPtr<TastNodeBase>(item.release())));
        else
            slot.Datasource = &AddDatasource(std::move(item));
    }
    kept->Node = std::move(group);
    return kept;
}

TacDatasource& TacUnionSubQuery::AddDatasource(TastPtr<TSQLFromSource> node) {
    TacDatasource* datasource = nullptr;
    if (NodeAs<TSQLFromObject>(node.get()) != nullptr)
        datasource = &New<TacDataSourceObject>(*this, QueryBuilder());
    else if (NodeAs<TSQLFromQuery>(node.get()) != nullptr)
        datasource = &New<TacDataSourceQuery>(*this, QueryBuilder());
    else
        datasource = &New<TacDatasource>(*this, QueryBuilder());
    datasource->LoadFromNode(std::move(node));
    return *datasource;
}

std::vector<TacDatasource*> TacUnionSubQuery::GetDatasources() const {
    std::vector<TacDatasource*> list;
    if (fromClause_ != nullptr) CollectDatasources(*fromClause_, list);
    return list;
}

void TacUnionSubQuery::CollectDatasources(const TKeptFromGroup& group, std::vector<TacDatasource*>& list) {
    for (const TKeptFromItem& item : group.Items) {
        if (item.Datasource != nullptr)
            list.push_back(item.Datasource);
        else
            CollectDatasources(*item.Group, list);
    }
}

void TacUnionSubQuery::CollectVisibleSources(std::vector<TSQLWithClauseItem*>& ctes,
                                             std::vector<TSQLFromSource*>& datasources, bool addDatasources) {
    if (addDatasources) {
        std::vector<TSQLFromSource*> own;
        for (TacDatasource* datasource : GetDatasources())
            if (datasource->FromNode() != nullptr) own.push_back(datasource->FromNode());
        datasources.insert(datasources.end(), own.begin(), own.end());
    }
    TacUnionSubQueryBase::CollectVisibleSources(ctes, datasources, addDatasources);
}

void TacUnionSubQuery::Reassemble(TKeptFromGroup& group) {
    for (TKeptFromItem& item : group.Items) {
        if (item.Datasource != nullptr) {
            group.Node->Add(item.Datasource->LendNode());
        } else {
            Reassemble(*item.Group);
            group.Node->Add(TastPtr<TSQLFromSource>(item.Group->Node.release()));
        }
    }
}

void TacUnionSubQuery::Disassemble(TKeptFromGroup& group) {
    for (TKeptFromItem& item : group.Items) {
        TastPtr<TSQLFromSource> node = group.Node->Extract(0);
        if (item.Datasource != nullptr) {
            item.Datasource->ReturnNode(std::move(node));
        } else {
            item.Group->Node = NodeCast<TSQLFromGroup>(TastPtr<TastNodeBase>(node.release()));
            Disassemble(*item.Group);
        }
    }
}

bool TacUnionSubQuery::RemoveSlot(TKeptFromGroup& group, const TacDatasource& datasource) {
    for (auto item = group.Items.begin(); item != group.Items.end(); ++item) {
        const bool found = item->Datasource == &datasource || (item->Group && RemoveSlot(*item->Group, datasource));
        if (!found) continue;
        // Brackets around nothing do not parse.
        if (item->Datasource == &datasource || item->Group->Items.empty()) item = group.Items.erase(item);
        // The first item of a group is joined to nothing.
        if (item == group.Items.begin() && item != group.Items.end()) {
            TSQLFromSource* first =
                item->Datasource != nullptr ? item->Datasource->FromNode() : item->Group->Node.get();
            first->JoinKind.Reset();
            first->JoinCondition.Reset();
            if (item->Datasource != nullptr) item->Datasource->SetPendingJoinCondition(nullptr);
        }
        return true;
    }
    return false;
}

void TacUnionSubQuery::RemoveKeptReferences(TKeptFromGroup& group, const TSQLFromSource& node) {
    for (TKeptFromItem& item : group.Items) {
        if (item.Datasource != nullptr) {
            item.Datasource->RemoveJoinReferencesTo(node);
        } else {
            RemoveKeptReferences(*item.Group, node);
            RemoveReferencesIn(item.Group->Node->JoinCondition, node);
        }
    }
}

void TacUnionSubQuery::DatasourceGone(TacDatasource& datasource) {
    if (fromClause_ == nullptr) return;
    RemoveSlot(*fromClause_, datasource);
    if (IsDestroying() || datasource.FromNode() == nullptr) return;
    WithinUpdate([&] {
        const TSQLFromSource& node = *datasource.FromNode();
        RemoveReferencesTo(datasource);
        RemoveKeptReferences(*fromClause_, node);
        ForEachKeptClause([&](auto& clause) { RemoveReferencesIn(clause, node); });
    });
}

template <class Action>
void TacUnionSubQuery::ForEachKeptClause(Action action) {
    action(selectItems_);
    action(where_);
    action(groupBy_);
    action(having_);
    if (TSQLSubQuerySelectExpression* shell = SelectExpression()) action(shell->OrderBy);
    // The sort order of a single SELECT stands in the sub-query's statement.
    if (TSQLSubSelectStatement* statement = ParentSubQuery()->GetSubQueryExpression()) {
        action(statement->OrderBy);
        ParentSubQuery()->Changed();
    }
    Changed();
}

namespace {

// The column's own name, without the qualifier that stands for its datasource.
TastPtr<TSQLQualifiedName> ColumnName(const TSQLObjectColumn& column) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(column.Context());
    if (const TastToken* part = column.GetToken(0))
        name->AddPart(NodeCast<TastToken>(part->CreateClone(column.Context())));
    return name;
}

} // namespace

bool TacUnionSubQuery::OutputsColumnOf(const TSQLFromSource& node, const TacMetadataField* field) const {
    if (selectItems_ == nullptr) return false;
    for (int i = 0; i < selectItems_->GetCount(); ++i) {
        TastNodeBase* item = selectItems_->GetItem(i);
        if (field == nullptr) {
            const auto* all = NodeAs<TSQLSelectItemAllTableColumns>(item);
            if (all != nullptr && all->Table && all->Table->Datasource.Get() == &node) return true;
            continue;
        }
        const auto* expression = NodeAs<TSQLSelectItemExpression>(item);
        const auto* column =
            expression != nullptr ? NodeAs<TSQLExpressionColumn>(expression->Expression.Get()) : nullptr;
        if (column != nullptr && column->Column && column->Column->Datasource.Get() == &node &&
            ColumnName(*column->Column)->SameName(field->Name()))
            return true;
    }
    return false;
}

void TacUnionSubQuery::RemoveColumnReferences(const TSQLFromSource& node, const TacMetadataFieldsList& names) {
    const TacUsesPredicate uses = [&](TastNodeBase& part) {
        std::vector<TSQLObjectColumn*> columns;
        part.CollectUsedColumnsTree(columns);
        return std::any_of(columns.begin(), columns.end(), [&](TSQLObjectColumn* column) {
            return column->Datasource.Get() == &node && names.IndexOfQualifiedName(*ColumnName(*column)) >= 0;
        });
    };
    WithinUpdate([&] { ForEachKeptClause([&](auto& clause) { RemoveReferencesIn(clause, uses); }); });
}

TastPtr<TSQLSubQuerySelectExpression> TacUnionSubQuery::GetSelectExpressionCopy() {
    TastPtr<TastNode> copy = CreateNodeCopy();
    if (copy == nullptr) return nullptr;
    return NodeCast<TSQLSubQuerySelectExpression>(TastPtr<TastNodeBase>(copy.release()));
}

bool TacUnionSubQuery::CanMoveLeft() const {
    return UnionGroup()->IsBracketGroup() || UnionGroup()->IndexOf(*this) > 0;
}

bool TacUnionSubQuery::CanMoveRight() const {
    return UnionGroup()->IsBracketGroup() || UnionGroup()->IndexOf(*this) < UnionGroup()->GetCount() - 1;
}

bool TacUnionSubQuery::CanAddUnionSubQuery() const {
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    if (provider == nullptr) return false;
    return ParentSubQuery()->IsInnerQuery() ? provider->AllowsUnionSubQueriesInSubQuery()
                                            : provider->AllowsUnionSubQueries();
}

bool TacUnionSubQuery::CanEncloseInBrackets() const {
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    if (provider == nullptr) return false;
    return ParentSubQuery()->IsInnerQuery() ? provider->AllowsUnionBracketsInSubQuery()
                                            : provider->AllowsUnionBrackets();
}

bool TacUnionSubQuery::CanRemove() const { return ParentSubQuery()->GetUnionSubQueryCount() > 1; }

void TacUnionSubQuery::NewUnionSubQueryClick() {
    TacUnionGroup& group = *UnionGroup();
    group.WithinUpdate([&] {
        if (TacUnionSubQueryBase* made = group.AddUnionSubQuery()) ParentSubQuery()->SetActiveUnionSubQuery(made);
    });
}

void TacUnionSubQuery::CopyToNewUnionSubQueryClick() {
    TacUnionGroup& group = *UnionGroup();
    group.WithinUpdate([&] {
        TacUnionSubQueryBase* made = group.AddUnionSubQuery();
        if (made == nullptr) return;
        TastPtr<TSQLSubQuerySelectExpression> copy = GetSelectExpressionCopy();
        copy->UnbindTree(true);
        std::vector<TSQLWithClauseItem*> ctes;
        std::vector<TSQLFromSource*> datasources;
        CollectVisibleSources(ctes, datasources, true);
        copy->PrepareAndFixup(ctes, datasources);
        made->LoadFromSelectExpression(std::move(copy));
        // The diagram layout of the datasources follows once the FROM clause is modelled.
        ParentSubQuery()->SetActiveUnionSubQuery(made);
    });
}

void TacUnionSubQuery::EncloseInBracketsClick() {
    TacUnionGroup& group = *UnionGroup();
    WithinUpdate([&] {
        TacUnionGroup* brackets = group.AddBracketsGroup();
        if (brackets == nullptr) return;
        group.MoveItem(group.IndexOf(*brackets), group.IndexOf(*this));
        SetUnionGroup(brackets);
        brackets->SetOperatorText(GetOperatorText());
    });
}

void TacUnionSubQuery::RemoveClick() {
    // A sub-query keeps at least one SELECT block: without one it has no SQL.
    if (!CanRemove()) return;
    TacUnionGroup* group = UnionGroup();
    Free();
    TacUnionGroup::FreeEmptyBrackets(group);
}

void TacUnionSubQuery::MoveLeftClick() {
    TacUnionGroup& group = *UnionGroup();
    const int index = group.IndexOf(*this);
    if (index == 0) {
        if (!group.IsBracketGroup()) return;
        SetOperatorText(group.GetOperatorText());
        group.ReleaseLeading(*this);
        TacUnionGroup::FreeEmptyBrackets(&group);
    } else if (auto* brackets = dynamic_cast<TacUnionGroup*>(&group.GetItem(index - 1))) {
        brackets->AbsorbFollowing(*this);
    } else {
        group.WithinUpdate([&] {
            if (index == 1) group.GetItem(0).SetOperatorText(GetOperatorText());
            group.MoveItem(index, index - 1);
        });
    }
    ParentSubQuery()->RealignUnionBar();
}

void TacUnionSubQuery::MoveRightClick() {
    TacUnionGroup& group = *UnionGroup();
    const int index = group.IndexOf(*this);
    if (index == group.GetCount() - 1) {
        if (!group.IsBracketGroup()) return;
        group.ReleaseTrailing(*this);
        TacUnionGroup::FreeEmptyBrackets(&group);
    } else if (auto* brackets = dynamic_cast<TacUnionGroup*>(&group.GetItem(index + 1))) {
        if (brackets->GetCount() > 0) brackets->GetItem(0).SetOperatorText(brackets->GetOperatorText());
        brackets->AbsorbPreceding(*this);
    } else {
        group.WithinUpdate([&] {
            if (index == 0) SetOperatorText(group.GetItem(1).GetOperatorText());
            group.MoveItem(index, index + 1);
        });
    }
    ParentSubQuery()->RealignUnionBar();
}

} // namespace velmar
