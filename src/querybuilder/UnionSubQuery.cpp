#include "querybuilder/UnionSubQuery.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "rtl/Finally.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/SelectItem.h"

#include <vector>

namespace velmar {

TacUnionSubQuery::TacUnionSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacUnionSubQueryBase(owner, queryBuilder) {}

TacUnionSubQuery::~TacUnionSubQuery() {
    PassActiveRole();
    BeginDestroy();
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
        // Until the select list and the join tree model their clauses, the block owns its sub-queries.
        LoadSubQueries(*shell);
        fromClause_ = shell->FromClause.Release();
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
    shell->FromClause.Reset(std::move(fromClause_));
    shell->Where.Reset(std::move(where_));
    shell->GroupBy.Reset(std::move(groupBy_));
    shell->Having.Reset(std::move(having_));
    TastPtr<TastNode> copy;
    Finally([&] { copy = shell->Clone(SQLContext()); },
            [&] {
                selectItems_ = shell->SelectItems.Release();
                fromClause_ = shell->FromClause.Release();
                where_ = shell->Where.Release();
                groupBy_ = shell->GroupBy.Release();
                having_ = shell->Having.Release();
            });
    return copy;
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
