/*
 * Ties an item of a FROM clause to its group and turns its join condition into links and back.
 * LoadFromNode takes the condition off the node and keeps it pending; CreatePendingLinks, which
 * needs the item to be in a group and not first there, splits it into links. BuildNode writes the
 * condition back into a copy of the node, from the pending one or else from the links. Changes of
 * the join kind are passed on to the links that join this item.
 */
#include "querybuilder/DatasourceBase.h"

#include "querybuilder/Controls.h"
#include "querybuilder/Datasource.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/Link.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/ExpressionLogicalCollection.h"

namespace velmar {
namespace {

// The owner is either the union sub-query itself or another item, which already knows its own; any
// other owner gives null.
TacUnionSubQuery* UnionSubQueryOf(TacQueryBuilderControlOwner& owner) {
    if (auto* unionSubQuery = dynamic_cast<TacUnionSubQuery*>(&owner)) return unionSubQuery;
    if (auto* item = dynamic_cast<TacDatasourceBase*>(&owner)) return item->UnionSubQuery();
    return nullptr;
}

} // namespace

TacDatasourceBase::TacDatasourceBase(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder)
    : TacQueryBuilderControlOwner(&owner, &owner, queryBuilder), unionSubQuery_(UnionSubQueryOf(owner)) {
    syntaxChangedToken_ = SQLContext().AddSyntaxChangedHandler([this](TacBaseSQLContext*) { SyntaxChanged(); });
}

TacDatasourceBase::~TacDatasourceBase() {
    BeginDestroy();
    SQLContext().RemoveSyntaxChangedHandler(syntaxChangedToken_);
    SetGroup(nullptr);
}

void TacDatasourceBase::SetGroup(TacDatasourceGroup* group) {
    if (group == group_) return;
    if (group_ != nullptr) {
        group_->ExtractItem(*this);
        // Only an item left without a group is taken out of the old group's links; a move to
        // another group does not touch them here.
        if (group == nullptr)
            for (int i = 0; i < group_->GetLinkCount(); ++i) group_->GetLink(i).RemoveSide(*this);
    }
    group_ = group;
    if (group_ != nullptr) group_->AddItem(*this);
    SetParentObject(group_);
}

bool TacDatasourceBase::LoadFromNode(TastPtr<TSQLFromSource> node) {
    fromNode_ = std::move(node);
    fromNode_->LinkedDatasource = TacWeakRef<TacWeakTarget>(this);
    // The node gives its condition up, so from here on it exists in one place only, first as the
    // pending condition and later in the links.
    pendingJoinCondition_ = fromNode_->JoinCondition.Release();
    Changed();
    // True when the entry carries a join kind.
    return fromNode_->JoinKind.Get() != nullptr;
}

// Returns a clone, so the stored node stays as it is. A condition not yet turned into links is
// copied whole; otherwise the links that join this item supply it.
TastPtr<TastNode> TacDatasourceBase::BuildNode() {
    if (fromNode_ == nullptr) return nullptr;
    TastPtr<TSQLFromSource> copy = fromNode_->Clone(SQLContext());
    if (pendingJoinCondition_ != nullptr) {
        copy->JoinCondition.Reset(NodeCast<TSQLExpressionItem>(pendingJoinCondition_->CreateClone(SQLContext())));
    } else if (group_ != nullptr && group_->GetLinkCount() > 0) {
        TastPtr<TSQLExpressionAnd> conditions = NewNode<TSQLExpressionAnd>(SQLContext());
        for (const TacLink* link : group_->OnLinksJoining(*this))
            conditions->AddExpression(NodeCast<TSQLExpressionItem>(link->GetCondition()->CreateClone(SQLContext())));
        // One link gives its bare condition and several give a normalized AND. If the group has
        // links but none joins this item, the copy gets no condition.
        if (conditions->GetCount() == 1)
            copy->JoinCondition.Reset(conditions->ExtractExpression(0));
        else if (conditions->GetCount() > 1)
            copy->JoinCondition.Reset(NormalizeLogicalExpression(std::move(conditions)));
        else
            copy->JoinCondition.Reset();
    }
    return copy;
}

void TacDatasourceBase::CreatePendingLinks() {
    if (pendingJoinCondition_ == nullptr) return;
    // Moving the condition out empties the member, and from then on BuildNode takes the condition
    // from the links.
    CreateLinksFromJoinCondition(std::move(pendingJoinCondition_));
}

std::vector<TacLink*> TacDatasourceBase::CreateLinksFromJoinCondition(TastPtr<TSQLExpressionItem> condition) {
    std::vector<TacLink*> made;
    // The first item of a group has nothing before it that it could be joined to.
    if (group_ == nullptr || group_->IndexOf(*this) == 0)
        throw Exception("Links cannot be added to the first datasource of the group");
    group_->WithinUpdate([&] {
        // Whatever cannot be split off becomes one more link, so no part of the condition is lost.
        if (!SplitJoinCondition(condition, made)) made.push_back(&NewJoinLink(std::move(condition)));
    });
    return made;
}

// Takes the usable parts out of condition and returns true only if nothing is left. If just the
// first part of x AND y is a join condition, x becomes a link, y stays in the conjunction and the
// result is false.
bool TacDatasourceBase::SplitJoinCondition(TastPtr<TSQLExpressionItem>& condition, std::vector<TacLink*>& made) {
    auto* conjunction = NodeAs<TSQLExpressionAnd>(SkipBrackets(condition.get()));
    if (conjunction == nullptr)
        return NodeAs<TSQLExpressionLogicalCollection>(SkipBrackets(condition.get())) == nullptr &&
               MakeJoinLink(condition, made);
    for (int i = 0; i < conjunction->GetCount();) {
        TastPtr<TSQLExpressionItem> item = conjunction->ExtractExpression(i);
        const bool usedUp = NodeAs<TSQLExpressionAnd>(SkipBrackets(item.get())) != nullptr
                                ? SplitJoinCondition(item, made)
                                : MakeJoinLink(item, made);
        // Extracting an item moves the later ones down, so the index advances only when the item
        // is put back.
        if (!usedUp) conjunction->Insert(i++, std::move(item));
    }
    if (conjunction->GetCount() > 0) return false;
    condition.reset();
    return true;
}

bool TacDatasourceBase::MakeJoinLink(TastPtr<TSQLExpressionItem>& condition, std::vector<TacLink*>& made) {
    if (!TacLink::IsJoinCondition(*this, condition.get())) return false;
    made.push_back(&NewJoinLink(std::move(condition)));
    return true;
}

TacLink& TacDatasourceBase::NewJoinLink(TastPtr<TSQLExpressionItem> condition) {
    TacLink& link = New<TacLink>(group_->OwnerComponent(), *group_, QueryBuilder());
    link.LoadFromCondition(this, std::move(condition), false, false);
    // The link gets its controls at once only if this item already has its own.
    if (ControlsCreated() && link.CanCreateControls()) link.CreateControls();
    return link;
}

TSQLJoinKind* TacDatasourceBase::GetJoinKind() const {
    return fromNode_ != nullptr ? fromNode_->JoinKind.Get() : nullptr;
}

const TastNodeClass* TacDatasourceBase::GetJoinKindClass() const {
    const TSQLJoinKind* kind = GetJoinKind();
    return kind != nullptr ? &kind->ClassType() : nullptr;
}

void TacDatasourceBase::SetJoinKindClass(const TastNodeClass& kindClass) {
    // Setting the same class again changes nothing and repaints nothing.
    if (GetJoinKindClass() == &kindClass) return;
    TastPtr<TSQLJoinKind> kind = NodeCast<TSQLJoinKind>(kindClass.Create(SQLContext()));
    // Carries over what the old kind holds before the new one replaces it.
    if (const TSQLJoinKind* old = GetJoinKind()) kind->Assign(*old);
    WithinUpdate([&] {
        SetJoinKindNode(std::move(kind));
        Changed();
    });
    RepaintJoinLinks();
}

void TacDatasourceBase::SetJoinKindNode(TastPtr<TSQLJoinKind> node) {
    if (fromNode_ == nullptr) return;
    fromNode_->JoinKind.Reset(std::move(node));
    Changed();
    if (group_ == nullptr) return;
    const TSQLJoinKind* kind = GetJoinKind();
    const bool leftOuter = kind != nullptr && kind->IsLeftOuter();
    const bool rightOuter = kind != nullptr && kind->IsRightOuter();
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    const bool whereOuterJoins =
        provider != nullptr && (provider->SupportsPlusOuterJoin() || provider->SupportsStarEqualOuterJoin());
    for (int i = 0; i < group_->GetLinkCount(); ++i) {
        TacLink& link = group_->GetLink(i);
        // Only links that join this very item take the flags. One written in the WHERE clause does
        // so only if the dialect has a notation for outer joins there.
        if (link.JoinedSource() == this && (!link.InWhereClause() || whereOuterJoins))
            link.TakeOuterFlags(leftOuter, rightOuter);
    }
}

void TacDatasourceBase::RefreshLinks(const TacDatasource& datasource) {
    if (unionSubQuery_ == nullptr) return;
    std::vector<TacLink*> links;
    // Searches the links of the whole union sub-query, not just those of this group, and
    // recalculates their course as well as repainting them.
    unionSubQuery_->DatasourceGroup().CollectAllLinks(links);
    for (TacLink* link : links) {
        if (link->LeftDatasource() != &datasource && link->RightDatasource() != &datasource) continue;
        if (IacLinkControl* control = link->GetLinkControlIntf()) {
            control->Recalculate();
            control->Repaint();
        }
    }
}

// Looks only at this item's group and repaints without recalculating, since a new join kind does
// not move the ends of a link.
void TacDatasourceBase::RepaintJoinLinks() {
    if (group_ == nullptr) return;
    for (int i = 0; i < group_->GetLinkCount(); ++i) {
        TacLink& link = group_->GetLink(i);
        const TacDatasourceBase* left = link.LeftDatasource();
        const TacDatasourceBase* right = link.RightDatasource();
        if (left != this && right != this) continue;
        if (IacLinkControl* control = link.GetLinkControlIntf()) control->Repaint();
    }
}

} // namespace velmar
