/*
 * Keeps one level of a sub-query's union chain: an ordered list of union sub-queries and nested
 * bracket groups. Loading takes a parsed expression apart, making an item from each child and
 * keeping the emptied node as a shell; BuildNode clones the shell and fills it with copies of the
 * items. The bracket commands move items between a group and the group around it, one at a time,
 * so that order is kept. They end with FreeEmptyBrackets, which may free the very group they run
 * on, so nothing may touch the group after it.
 */
#include "querybuilder/UnionGroup.h"

#include "querybuilder/PopupMenu.h"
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

// The loop does not erase anything itself. It ends only because a freed item takes itself out of
// items_.
TacUnionGroup::~TacUnionGroup() {
    BeginDestroy();
    while (!items_.empty()) items_.back()->Free();
}

// An index of -1, as IndexOf gives for an item that is not here, throws instead of reading outside
// the list.
TacQueryBase& TacUnionGroup::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

// Looks for the object itself among the direct items; one inside a nested group gives -1.
int TacUnionGroup::IndexOf(const TacQueryBase& item) const {
    const auto at = std::find(items_.begin(), items_.end(), &item);
    return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

// Only drops the pointer and does not free the item. An item that is not in the list is ignored.
void TacUnionGroup::RemoveItem(TacQueryBase& item) { std::erase(items_, &item); }

// newIndex counts in the list without the moved item, because the clamp runs after the erase. In
// A, B, C, MoveItem(0, 2) gives B, C, A, and so does MoveItem(0, 9). A bad currentIndex throws
// before anything changes.
void TacUnionGroup::MoveItem(int currentIndex, int newIndex) {
    TacQueryBase* item = &GetItem(currentIndex);
    items_.erase(items_.begin() + currentIndex);
    items_.insert(items_.begin() + std::clamp(newIndex, 0, GetCount()), item);
    // The flat list follows the chain's order after every change of its structure.
    ParentSubQuery()->SortUnionSubQueries();
    Changed();
}

// Frees the items within one update; the group itself and its shell stay.
void TacUnionGroup::Clear() {
    WithinUpdate([&] {
        while (!items_.empty()) items_.back()->Free();
    });
}

// Null when the group holds no expression of this type; BuildNode tests for that.
TSQLSubQueryExpressions* TacUnionGroup::GetExpression() const { return NodeAs<TSQLSubQueryExpressions>(Expression()); }

// Takes ownership of node, which becomes the shell. Its children are moved out, so a later clone
// of the shell does not bring them in a second time.
void TacUnionGroup::LoadFromExpression(TastPtr<TSQLSubQueryExpressions> node) {
    SetExpression(TastPtr<TSQLSubQueryExpression>(node.release()));
    TSQLSubQueryExpressions* shell = GetExpression();
    // EndUpdate has to run on both ways out, so the catch block closes the update before it passes
    // the exception on.
    BeginUpdate();
    try {
        while (shell->GetCount() > 0) {
            // Extracting index 0 until none is left keeps the source order. A child that is
            // neither a select nor a bracketed expression is destroyed at the end of its pass and
            // adds no item.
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

// Shared by both kinds of item; load is the member function that reads the node into the new item.
template <class Item, class Node, class Load>
Item* TacUnionGroup::AddLoadedItem(Item& made, Node node, Load load) {
    // The item joins this group before it loads, so its load runs with its place in the chain
    // already set. Both updates are open meanwhile, the group's around the item's.
    WithinUpdate([&] {
        made.WithinUpdate([&] {
            made.SetUnionGroup(this);
            (made.*load)(std::move(node));
        });
    });
    // Controls are made only after the load and both updates are finished.
    if (made.CanCreateControls()) made.CreateControls();
    return &made;
}

TacUnionSubQueryBase* TacUnionGroup::AddUnionSubQueryFromNode(TastPtr<TSQLSubQuerySelectExpression> node) {
    return AddLoadedItem(NewUnionSubQuery(*ParentSubQuery()), std::move(node),
                         &TacUnionSubQueryBase::LoadFromSelectExpression);
}

// The owner is the sub-query, not this group. Nested brackets recurse through here, as
// LoadFromExpression calls this method for each bracketed child.
TacUnionGroup* TacUnionGroup::AddGroupFromNode(TastPtr<TSQLSubQueryExpressions> node) {
    return AddLoadedItem(New<TacUnionGroup>(*ParentSubQuery(), QueryBuilder()), std::move(node),
                         &TacUnionGroup::LoadFromExpression);
}

// The first union sub-query is added without asking the syntax provider, as one alone is no union.
// From the second on, the provider may refuse, with separate answers for inner and outer queries;
// without a provider nothing is refused. The checks throw before anything is built.
TacUnionSubQueryBase* TacUnionGroup::AddUnionSubQuery() {
    TacSubQuery& subQuery = *ParentSubQuery();
    if (subQuery.GetUnionSubQueryCount() > 0)
        if (TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider()) {
            if (!subQuery.IsInnerQuery() && !provider->AllowsUnionSubQueries())
                throw Exception(QBMessageText(acQBDialectDontSupportUnions));
            if (subQuery.IsInnerQuery() && !provider->AllowsUnionSubQueriesInSubQuery())
                throw Exception(QBMessageText(acQBDialectDontSupportUnionsInSubQueries));
        }
    // Callers must be ready for null here.
    if (IsDestroying()) return nullptr;
    // Even an empty select gets its select list and FROM clause, so the load finds both nodes.
    TastPtr<TSQLSubQuerySelectExpression> block = NewNode<TSQLSubQuerySelectExpression>(SQLContext());
    block->SelectItems.Reset(NewNode<TSQLSelectItems>(SQLContext()));
    block->FromClause.Reset(NewNode<TSQLFromClause>(SQLContext()));
    return AddUnionSubQueryFromNode(std::move(block));
}

// Unlike a first sub-query, a first bracket group is checked too. The group comes back empty, and
// null is returned during destruction.
TacUnionGroup* TacUnionGroup::AddBracketsGroup() {
    const TacSubQuery& subQuery = *ParentSubQuery();
    if (TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider()) {
        if (!subQuery.IsInnerQuery() && !provider->AllowsUnionBrackets())
            throw Exception(QBMessageText(acQBDialectDontSupportUnionsBrackets));
        if (subQuery.IsInnerQuery() && !provider->AllowsUnionBracketsInSubQuery())
            throw Exception(QBMessageText(acQBDialectDontSupportUnionsBracketsInSubQuery));
    }
    if (IsDestroying()) return nullptr;
    return AddGroupFromNode(NewNode<TSQLSubQueryExpressions>(SQLContext()));
}

// The outermost group of a chain is the sub-query object itself; any other group stands for a pair
// of brackets.
bool TacUnionGroup::IsBracketGroup() const { return static_cast<const TacQueryBase*>(ParentSubQuery()) != this; }

// Must be called on a bracket group, since it dereferences the group around it. The sort comes
// last so that the flat list follows the final order.
template <class Move>
void TacUnionGroup::MoveAcross(Move move) {
    TacUnionGroup& parent = *UnionGroup();
    parent.WithinUpdate([&] { move(parent); });
    ParentSubQuery()->SortUnionSubQueries();
}

// Works outward from the bracket up to and including item. With A, B, (C) and item A, B goes in
// first and then A, each to the front: (A B C). The index is looked up on each pass because the
// parent's list shrinks.
void TacUnionGroup::AbsorbPreceding(TacQueryBase& item) {
    if (item.UnionGroup() != UnionGroup() || UnionGroup()->IndexOf(item) > UnionGroup()->IndexOf(*this)) return;
    MoveAcross([&](TacUnionGroup& parent) {
        TacQueryBase* moved = nullptr;
        while (moved != &item) {
            moved = &parent.GetItem(parent.IndexOf(*this) - 1);
            moved->SetUnionGroup(this);
            MoveItem(IndexOf(*moved), 0);
        }
    });
}

// Mirror of AbsorbPreceding. With (A), B, C and item C, B and then C join. There is no MoveItem,
// so the order depends on SetUnionGroup adding at the end.
void TacUnionGroup::AbsorbFollowing(TacQueryBase& item) {
    if (item.UnionGroup() != UnionGroup() || UnionGroup()->IndexOf(item) < UnionGroup()->IndexOf(*this)) return;
    MoveAcross([&](TacUnionGroup& parent) {
        TacQueryBase* moved = nullptr;
        while (moved != &item) {
            moved = &parent.GetItem(parent.IndexOf(*this) + 1);
            moved->SetUnionGroup(this);
        }
    });
}

// Releases from the front up to and including item. With X, (A B C) and item B, the group is at 1:
// A goes to 1 and B to 2, giving X, A, B, (C).
void TacUnionGroup::ReleaseLeading(TacQueryBase& item) {
    if (item.UnionGroup() != this) return;
    MoveAcross([&](TacUnionGroup& parent) {
        const int at = parent.IndexOf(*this);
        TacQueryBase* moved = nullptr;
        for (int released = 0; moved != &item; ++released) {
            moved = &GetItem(0);
            moved->SetUnionGroup(&parent);
            parent.MoveItem(parent.IndexOf(*moved), at + released);
        }
    });
}

// Takes the last item each time and puts it directly after the group, so earlier ones land in
// front of later ones. (A B C), X with item B gives (A), B, C, X.
void TacUnionGroup::ReleaseTrailing(TacQueryBase& item) {
    if (item.UnionGroup() != this) return;
    MoveAcross([&](TacUnionGroup& parent) {
        TacQueryBase* moved = nullptr;
        while (moved != &item) {
            moved = &GetItem(GetCount() - 1);
            moved->SetUnionGroup(&parent);
            parent.MoveItem(parent.IndexOf(*moved), parent.IndexOf(*this) + 1);
        }
    });
}

// Works outward, as freeing a group may leave the one around it empty. The outer group is read
// before Free, while the pointer is still valid. Null is accepted, and the sub-query itself is
// never freed.
void TacUnionGroup::FreeEmptyBrackets(TacUnionGroup* group) {
    while (group != nullptr && group->IsBracketGroup() && group->GetCount() == 0) {
        TacUnionGroup* outer = group->UnionGroup();
        group->Free();
        group = outer;
    }
}

// Draws the sibling before the group into it. At index 0 there is none, and only the check for
// emptiness runs.
void TacUnionGroup::LeftBracketMoveLeftClick() {
    if (!IsBracketGroup()) return;
    if (const int index = UnionGroup()->IndexOf(*this); index > 0) {
        AbsorbPreceding(UnionGroup()->GetItem(index - 1));
        ParentSubQuery()->RealignUnionBar();
    }
    FreeEmptyBrackets(this);
}

// Puts the first item out in front of the group. If it was the only one, the brackets go as well.
void TacUnionGroup::LeftBracketMoveRightClick() {
    if (!IsBracketGroup()) return;
    if (GetCount() > 0) {
        ReleaseLeading(GetItem(0));
        ParentSubQuery()->RealignUnionBar();
    }
    FreeEmptyBrackets(this);
}

// Puts the last item out behind the group.
void TacUnionGroup::RightBracketMoveLeftClick() {
    if (!IsBracketGroup()) return;
    if (GetCount() > 0) {
        ReleaseTrailing(GetItem(GetCount() - 1));
        ParentSubQuery()->RealignUnionBar();
    }
    FreeEmptyBrackets(this);
}

// Draws the following sibling in; the bound of count minus 1 excludes a group that is already
// last.
void TacUnionGroup::RightBracketMoveRightClick() {
    if (!IsBracketGroup()) return;
    if (const int index = UnionGroup()->IndexOf(*this); index < UnionGroup()->GetCount() - 1) {
        AbsorbFollowing(UnionGroup()->GetItem(index + 1));
        ParentSubQuery()->RealignUnionBar();
    }
    FreeEmptyBrackets(this);
}

void TacUnionGroup::RemoveBracketsClick() {
    if (!IsBracketGroup()) return;
    if (GetCount() > 0)
        WithinUpdate([&] {
            // The first item will stand where the group stood, so it takes the group's operator: X
            // UNION ALL (A UNION B) becomes X UNION ALL A UNION B. Releasing up to the last item
            // then empties the group in order.
            GetItem(0).SetOperatorText(GetOperatorText());
            ReleaseLeading(GetItem(GetCount() - 1));
        });
    FreeEmptyBrackets(this);
}

// A move is offered only where the matching command would have something to move: a sibling before
// the group, or an item in it.
TacPopupMenu* TacUnionGroup::GetLeftBracketPopupMenu(TControl* bracket) {
    return BracketPopupMenu(bracket, UnionGroup() != nullptr && UnionGroup()->IndexOf(*this) > 0, GetCount() > 0,
                            &TacUnionGroup::LeftBracketMoveLeftClick, &TacUnionGroup::LeftBracketMoveRightClick);
}

TacPopupMenu* TacUnionGroup::GetRightBracketPopupMenu(TControl* bracket) {
    return BracketPopupMenu(bracket, GetCount() > 0,
                            UnionGroup() != nullptr && UnionGroup()->IndexOf(*this) < UnionGroup()->GetCount() - 1,
                            &TacUnionGroup::RightBracketMoveLeftClick, &TacUnionGroup::RightBracketMoveRightClick);
}

// Refills the builder's one popup menu, so the returned pointer belongs to the builder and its
// items last only until the next fill. The handlers capture this and must not run after the group
// is freed.
TacPopupMenu* TacUnionGroup::BracketPopupMenu(TControl* bracket, bool canMoveLeft, bool canMoveRight,
                                              void (TacUnionGroup::*moveLeft)(), void (TacUnionGroup::*moveRight)()) {
    TacQueryBuilder& builder = QueryBuilder();
    builder.ClearPopupMenu();
    builder.AddPopupMenuItem(nullptr, MenuCaption(acMoveLeft), canMoveLeft, false, false,
                             [this, moveLeft] { (this->*moveLeft)(); });
    builder.AddPopupMenuItem(nullptr, MenuCaption(acMoveRight), canMoveRight, false, false,
                             [this, moveRight] { (this->*moveRight)(); });
    builder.AddPopupMenuItem(nullptr, u"-", true, false, false, nullptr);
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBRemoveBrackets), true, false, false,
                             [this] { RemoveBracketsClick(); });
    // Called once all items are in place, so that it works on the complete menu.
    builder.DoValidatePopupMenu(*this, bracket);
    return &builder.PopupMenu();
}

// Returns null without a shell. The result is a new tree, independent of the group's own nodes; an
// item whose copy is not a sub-query expression is left out.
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
