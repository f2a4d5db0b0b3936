#pragma once

#include "querybuilder/QueryBuilderControlOwner.h"
#include "rtl/Event.h"
#include "rtl/WeakRef.h"
#include "sql/tree/FromSource.h"

#include <vector>

namespace velmar {

class TacDatasource;
class TacDatasourceGroup;
class TacLink;
class TacUnionSubQuery;

// What a FROM entry and a join group of a union sub-query have in common: the FROM node they own, their place
// in the join tree, the ON condition that links take over, and the join kind of the item.
class TacDatasourceBase : public TacQueryBuilderControlOwner, public TacWeakTarget {
public:
    ~TacDatasourceBase() override;

    // The group whose items include the object; null for the root group of a union sub-query.
    TacDatasourceGroup* Group() const { return group_; }
    // Leaves the old group's items and enters the new group's at the end; without a new group, the links of
    // the old one no longer count the object among their sides.
    void SetGroup(TacDatasourceGroup* group);
    TacUnionSubQuery* UnionSubQuery() const { return unionSubQuery_; }
    TSQLFromSource* FromNode() const { return fromNode_.get(); }
    // The ON condition taken out of the node while loading, until links model it.
    TSQLExpressionItem* PendingJoinCondition() const { return pendingJoinCondition_.get(); }

    // Takes the node over; true when the entry was written with JOIN syntax.
    virtual bool LoadFromNode(TastPtr<TSQLFromSource> node);
    // A copy of the node whose ON condition joins the conditions of the ON-clause links joined at the object.
    TastPtr<TastNode> BuildNode() override;
    // The pending ON condition becomes links.
    virtual void CreatePendingLinks();
    // Each conjunct that joins a column of an earlier item of the group with one inside the object becomes a
    // link of its own, the rest one more link; the links made.
    std::vector<TacLink*> CreateLinksFromJoinCondition(TastPtr<TSQLExpressionItem> condition);
    // A change of the syntax provider or of other settings of the SQL context.
    virtual void SyntaxChanged() {}
    virtual void CollectDatasources(std::vector<TacDatasource*>& /*list*/) {}
    virtual bool Contains(const TacDatasourceBase& item, bool /*deep*/) const { return &item == this; }

    // The join kind of the item, null when it follows with a comma or is first.
    TSQLJoinKind* GetJoinKind() const;
    const TastNodeClass* GetJoinKindClass() const;
    // A join kind of the class (a TSQLJoinKind class) that takes the settings of the present one.
    void SetJoinKindClass(const TastNodeClass& kindClass);
    // The ON-clause links joined at the item take their outer flags from the new kind.
    void SetJoinKindNode(TastPtr<TSQLJoinKind> node);
    // Link redraw after a datasource window moved, scrolled or was resized.
    void RefreshLinks(const TacDatasource& datasource);
    void RepaintJoinLinks();

protected:
    // owner is the union sub-query for its root group, else the root group that owns the join tree; the
    // object enters a group through SetGroup.
    TacDatasourceBase(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    void SetFromNode(TastPtr<TSQLFromSource> node) { fromNode_ = std::move(node); }

private:
    bool MakeJoinLink(TastPtr<TSQLExpressionItem>& condition, std::vector<TacLink*>& made);
    bool SplitJoinCondition(TastPtr<TSQLExpressionItem>& condition, std::vector<TacLink*>& made);
    TacLink& NewJoinLink(TastPtr<TSQLExpressionItem> condition);

    TacDatasourceGroup* group_ = nullptr;
    TacUnionSubQuery* unionSubQuery_;
    TastPtr<TSQLExpressionItem> pendingJoinCondition_;
    TastPtr<TSQLFromSource> fromNode_;
    EventToken syntaxChangedToken_ = 0;
};

} // namespace velmar
