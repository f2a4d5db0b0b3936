#pragma once

#include "querybuilder/UnionGroup.h"
#include "sql/tree/SubSelectStatement.h"

#include <vector>

namespace velmar {

class TacUnionSubQueryBase;

// One complete query: the builder's top query, a derived table, a sub-query in an expression or the query of
// a common table expression. It is the top-level union group of its chain and keeps the statement shell (the
// WITH clause and the ORDER BY of the whole chain), the flat list of its union sub-queries in chain order,
// and the active one among them.
class TacSubQuery : public TacUnionGroup {
public:
    TacSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    ~TacSubQuery() override;

    // Takes the statement over: its chain becomes the union items, and the statement without them the shell.
    void LoadFromNode(TastPtr<TSQLSubSelectStatement> node);
    TSQLSubSelectStatement* GetSubQueryExpression() const;

    virtual bool IsInnerQuery() const { return true; }
    bool IsTopQuery() const { return !IsInnerQuery(); }

    int GetUnionSubQueryCount() const { return static_cast<int>(unionSubQueries_.size()); }
    TacUnionSubQueryBase& GetUnionSubQuery(int index) const;
    // The first union sub-query of the chain, through the first items of nested groups; none when a group on
    // the way is empty.
    TacUnionSubQueryBase* GetFirstUnionSubQuery() const;
    void RegisterUnionSubQuery(TacUnionSubQueryBase& unionSubQuery);
    void UnregisterUnionSubQuery(TacUnionSubQueryBase& unionSubQuery);
    // Puts the flat list in the order the chain lists its union sub-queries, depth first.
    void SortUnionSubQueries();

    TacUnionSubQueryBase* ActiveUnionSubQuery() const { return activeUnionSubQuery_; }
    void SetActiveUnionSubQuery(TacUnionSubQueryBase* unionSubQuery);
    void RealignUnionBar();

    TastPtr<TastNode> BuildNode() override;
    bool CanCreateControls() override;
    bool IsControlVisible(int /*index*/) override { return false; }
    int GetControlCount() override { return 1; }
    void CollectVisibleSources(std::vector<TSQLWithClauseItem*>& ctes, std::vector<TSQLFromSource*>& datasources,
                               bool addDatasources) override;

protected:
    // The top query.
    explicit TacSubQuery(TacQueryBuilder& queryBuilder);

private:
    std::vector<TacUnionSubQueryBase*> unionSubQueries_;
    TacUnionSubQueryBase* activeUnionSubQuery_ = nullptr;
};

} // namespace velmar
