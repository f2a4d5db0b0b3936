#pragma once

#include "querybuilder/QueryBuilderControlOwner.h"
#include "sql/tree/SubQueryExpressions.h"

#include <string>

namespace velmar {

class TacPopupMenu;
class TacSubQuery;
class TacUnionGroup;

// One item of a chain of queries joined by set operators: a union sub-query (one SELECT block) or a
// bracketed group of items. It keeps the group that lists it, the sub-query it belongs to, and the expression
// node whose set operator (with its ALL flag) joins it to the item before it. The first item of a group shows
// no operator.
class TacQueryBase : public TacQueryBuilderControlOwner {
public:
    ~TacQueryBase() override;

    TacUnionGroup* UnionGroup() const { return unionGroup_; }
    TacSubQuery* ParentSubQuery() const { return parentSubQuery_; }
    TSQLSubQueryExpression* Expression() const { return expression_.get(); }

    // Moves the item to the end of the group (none: out of any group); the group becomes its notification
    // parent, and both groups are marked changed.
    void SetUnionGroup(TacUnionGroup* group);
    // The union operator glyph shown before the item; none where the item has none.
    virtual TControl* GetUnionOperatorControl() = 0;
    // Takes the expression over, freeing the one held.
    virtual void SetExpression(TastPtr<TSQLSubQueryExpression> expression);

    std::u16string GetOperatorKeyword() const;
    // The operator as the SQL context's default printer writes it, "All" included when set.
    std::u16string GetOperatorText() const;
    void SetOperatorKeyword(const std::u16string& text);
    void SetAllFlag(bool value);
    // A caption of the set-operator menu: "Union All" stores the keyword Union with ALL set.
    void SetOperatorText(const std::u16string& text);
    void UpdateUnionOperatorControl();
    // The operator glyph's menu: the syntax provider's set operators, the current one checked; choosing one
    // sets it.
    TacPopupMenu* GetOperatorPopupMenu(TControl* forControl);

    // Re-order union items; both return the item's new index.
    int MoveItemAfter(TacQueryBase& item);
    int MoveItemBefore(TacQueryBase& item);

protected:
    // Owned by owner, which is also the notification parent.
    TacQueryBase(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    // The top query: no owner object.
    explicit TacQueryBase(TacQueryBuilder& queryBuilder);
    void SetParentSubQuery(TacSubQuery* subQuery) { parentSubQuery_ = subQuery; }

private:
    void PassOperatorToControl();
    void RealignUnionBar();

    TacUnionGroup* unionGroup_ = nullptr;
    TacSubQuery* parentSubQuery_ = nullptr;
    TastPtr<TSQLSubQueryExpression> expression_;
};

} // namespace velmar
