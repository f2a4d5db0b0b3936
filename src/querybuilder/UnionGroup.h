#pragma once

#include "querybuilder/QueryBase.h"

#include <vector>

namespace velmar {

class TacUnionSubQueryBase;
class TSQLSubQuerySelectExpression;

// A chain of union items joined by set operators. Every sub-query is the top-level group of its own chain;
// nested groups stand for bracketed parts of it. The group keeps the chain node it was loaded from as a shell
// for what belongs to the chain as a whole, and builds the chain back from that shell and its items.
class TacUnionGroup : public TacQueryBase {
public:
    ~TacUnionGroup() override;

    int GetCount() const { return static_cast<int>(items_.size()); }
    TacQueryBase& GetItem(int index) const;
    int IndexOf(const TacQueryBase& item) const;
    // List-move semantics: the item is taken out, then inserted at the new index. The sub-query's flat list
    // of union sub-queries follows.
    void MoveItem(int currentIndex, int newIndex);
    // Frees every item, last first, inside one lock of the group.
    void Clear();

    // The chain shell.
    TSQLSubQueryExpressions* GetExpression() const;
    // Takes the chain over: its SELECT blocks become union sub-queries, its bracketed parts nested groups,
    // and the node without its items stays as the shell.
    void LoadFromExpression(TastPtr<TSQLSubQueryExpressions> node);
    TacUnionSubQueryBase* AddUnionSubQueryFromNode(TastPtr<TSQLSubQuerySelectExpression> node);
    TacUnionGroup* AddGroupFromNode(TastPtr<TSQLSubQueryExpressions> node);
    // A new empty member. The first member of a sub-query is always allowed; a further one raises when the
    // syntax provider allows no unions there. None while the group is being destroyed.
    TacUnionSubQueryBase* AddUnionSubQuery();
    // A new empty bracket group at the end; raises when the syntax provider allows no brackets there. None
    // while the group is being destroyed.
    TacUnionGroup* AddBracketsGroup();
    // A group nested in its sub-query's chain, written in brackets; the sub-query itself is none.
    bool IsBracketGroup() const;

    // The moves of items across this bracket group's brackets, each inside one lock of the parent group.
    // The items from item up to the group's left neighbour enter the group at its front, in their order.
    void AbsorbPreceding(TacQueryBase& item);
    // The items from the group's right neighbour up to item are appended to the group.
    void AbsorbFollowing(TacQueryBase& item);
    // The group's items up to item leave it and stand in front of it, in their order.
    void ReleaseLeading(TacQueryBase& item);
    // The group's items from item on leave it and stand behind it, in their order.
    void ReleaseTrailing(TacQueryBase& item);
    // The commands of the bracket glyphs' menus; a bracket group left without items frees itself.
    void LeftBracketMoveLeftClick();
    void LeftBracketMoveRightClick();
    void RightBracketMoveLeftClick();
    void RightBracketMoveRightClick();
    // The items take the group's place, the first of them with the group's set operator.
    void RemoveBracketsClick();
    // The menus of the bracket glyphs: "Move Left", "Move Right" and "Remove Brackets".
    TacPopupMenu* GetLeftBracketPopupMenu(TControl* bracket);
    TacPopupMenu* GetRightBracketPopupMenu(TControl* bracket);
    // Frees the group when it is a bracket group without items, then the group that held it when that is
    // left empty too, and so on outwards: empty brackets have no SQL.
    static void FreeEmptyBrackets(TacUnionGroup* group);

    TastPtr<TastNode> BuildNode() override;
    // A bracket group's controls: 0 the left bracket, 1 the right bracket, 2 the set-operator glyph.
    int GetControlCount() override { return 3; }
    TControl* GetUnionOperatorControl() override { return GetControl(2); }
    TControl* GetLeftBracket() const { return GetControl(0); }
    TControl* GetRightBracket() const { return GetControl(1); }

    // Kept for SetUnionGroup, which alone moves items in and out of groups.
    void AppendItem(TacQueryBase& item) { items_.push_back(&item); }
    void RemoveItem(TacQueryBase& item);

    TacUnionGroup(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);

protected:
    explicit TacUnionGroup(TacQueryBuilder& queryBuilder);

private:
    // Runs the move inside a lock of the parent group; the flat list follows the chain's new order.
    template <class Move>
    void MoveAcross(Move move);
    // Appends the new item to the group and loads it from the node, each inside its own lock, then makes its
    // controls when it may.
    template <class Item, class Node, class Load>
    Item* AddLoadedItem(Item& made, Node node, Load load);

    TacPopupMenu* BracketPopupMenu(TControl* bracket, bool canMoveLeft, bool canMoveRight,
                                   void (TacUnionGroup::*moveLeft)(), void (TacUnionGroup::*moveRight)());

    std::vector<TacQueryBase*> items_;
};

} // namespace velmar
