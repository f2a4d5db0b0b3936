#pragma once

#include "querybuilder/QueryBuilderControlOwner.h"
#include "rtl/WeakRef.h"
#include "sql/tree/FromSource.h"

#include <vector>

namespace velmar {

class TacDatasource;
class TacUnionSubQuery;

// What a FROM entry and a join group of a union sub-query have in common: the FROM node they own and the ON
// condition that the join tree's links take over.
class TacDatasourceBase : public TacQueryBuilderControlOwner, public TacWeakTarget {
public:
    ~TacDatasourceBase() override;

    TacUnionSubQuery* UnionSubQuery() const { return unionSubQuery_; }
    TSQLFromSource* FromNode() const { return fromNode_.get(); }
    // The ON condition taken out of the node while loading, until links model it.
    TSQLExpressionItem* PendingJoinCondition() const { return pendingJoinCondition_.get(); }
    void SetPendingJoinCondition(TastPtr<TSQLExpressionItem> condition);
    // Takes out of the pending ON condition what uses the node.
    void RemoveJoinReferencesTo(const TSQLFromSource& node);

    // Takes the node over; true when the entry was written with JOIN syntax.
    virtual bool LoadFromNode(TastPtr<TSQLFromSource> node);
    // A copy of the node carrying the pending ON condition.
    TastPtr<TastNode> BuildNode() override;
    virtual void CollectDatasources(std::vector<TacDatasource*>& /*list*/) {}
    virtual bool Contains(const TacDatasourceBase& item, bool /*deep*/) const { return &item == this; }

    // The union sub-query builds its block around the datasources' own nodes, so that the names bound to them
    // stay bound in the copy: it lends the node, with the pending ON condition put back, and returns it.
    TastPtr<TSQLFromSource> LendNode();
    void ReturnNode(TastPtr<TSQLFromSource> node);

protected:
    // Owned by the union sub-query, whose root group it stands in.
    TacDatasourceBase(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);

private:
    TacUnionSubQuery* unionSubQuery_;
    TastPtr<TSQLExpressionItem> pendingJoinCondition_;
    TastPtr<TSQLFromSource> fromNode_;
};

} // namespace velmar
