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

    TastPtr<TastNode> BuildNode() override;
    TControl* GetUnionOperatorControl() override { return nullptr; }

    // Kept for SetUnionGroup, which alone moves items in and out of groups.
    void AppendItem(TacQueryBase& item) { items_.push_back(&item); }
    void RemoveItem(TacQueryBase& item);

    TacUnionGroup(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);

protected:
    explicit TacUnionGroup(TacQueryBuilder& queryBuilder);

private:
    // Appends the new item to the group and loads it from the node, each inside its own lock, then makes its
    // controls when it may.
    template <class Item, class Node, class Load>
    Item* AddLoadedItem(Item& made, Node node, Load load);

    std::vector<TacQueryBase*> items_;
};

} // namespace velmar
