#pragma once

#include "querybuilder/UnionGroup.h"
#include "sql/tree/SubSelectStatement.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacMetadataFieldsList;
class TacUnionSubQueryBase;
class TastTokenIdentifier;
class TSQLWithClause;

// One complete query: the builder's top query, a derived table, a sub-query in an expression or the query of
// a common table expression. It is the top-level union group of its chain and keeps the statement shell (the
// WITH clause and the ORDER BY of the whole chain), the flat list of its union sub-queries in chain order,
// and the active one among them.
class TacSubQuery : public TacUnionGroup {
public:
    TacSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    ~TacSubQuery() override;

    // Takes the statement over: the queries of its common table expressions become sub-queries of their own,
    // its chain becomes the union items, and the statement without them the shell.
    void LoadFromNode(TastPtr<TSQLSubSelectStatement> node);
    TSQLSubSelectStatement* GetSubQueryExpression() const;

    // The nearest sub-query up the chain of owner objects; none for the top query.
    TacSubQuery* OwnerSubQuery() const { return ownerSubQuery_; }
    int GetChildSubQueryCount() const { return static_cast<int>(childSubQueries_.size()); }
    TacSubQuery& GetChildSubQuery(int index) const;

    // The output fields, refilled by the proxy after every change.
    TacMetadataFieldsList& ResultFields() const { return *resultFields_; }

    // Common table expressions. The WITH item whose query this is, when it is one; set by its proxy.
    TSQLWithClauseItem* GetCTE() const { return cte_; }
    void SetCTE(TSQLWithClauseItem* cte) { cte_ = cte; }
    bool IsCTE() const { return cte_ != nullptr; }
    // The WITH clause that lists this common table expression; none for other sub-queries.
    TSQLWithClause* GetWithClause() const;
    int GetCTEIndex() const;
    // A new common table expression of this query's WITH clause named name, of a copy of query (an empty
    // SELECT block without it); its sub-query.
    TacSubQuery& AppendCTE(const TastNode* query, const TastTokenIdentifier& name);
    TacSubQuery& InsertCTE(int index, const TastNode* query, const TastTokenIdentifier& name);
    // False when another expression of the WITH clause has the name already, or when a SELECT block that
    // refers to this expression without an alias uses the name for another datasource.
    bool IsValidCTEName(const TastTokenIdentifier& name) const;
    void RenameCTE(const TastTokenIdentifier& name);
    // The answer of the rename box: an empty one and a name that conflicts raise, the same name does nothing.
    void RenameCTEFromText(const std::u16string& answer);
    // Takes this common table expression out of the WITH clause and frees it, and with it this sub-query.
    void DeleteCTE();
    // The tab's menu of a common table expression ("Delete CTE", "Rename CTE..."); none for other sub-queries.
    TacPopupMenu* GetPopupMenu(TControl* forControl) override;
    // DeleteCTE once the user confirms it.
    void DeleteCTEClick();
    // Asks the new name and renames; an empty or conflicting answer raises.
    void RenameCTEClick();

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
    // Shows the panel of the new active union sub-query in place of the old one, and sets its button down.
    void SetActiveUnionSubQuery(TacUnionSubQueryBase* unionSubQuery);
    void RealignUnionBar();

    // The text of the sub-query's tab: "Main" for the top query, a common table expression's name, a derived
    // table's alias, else the sub-query's SQL abbreviated.
    std::u16string GetCaption();
    // Puts the caption on the tab sheet when there is one.
    void UpdateCaption();
    void AfterChange() override;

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
    // The ORDER BY becomes the sort order of the first union sub-query.
    void LoadOrderBy();
    TacSubQuery& AddCTE(int index, const TastNode* query, const TastTokenIdentifier& name, bool fixup);
    void ResultFieldsChanged();

    TacSubQuery* ownerSubQuery_ = nullptr;
    std::vector<TacSubQuery*> childSubQueries_;
    std::unique_ptr<TacMetadataFieldsList> resultFields_;
    TSQLWithClauseItem* cte_ = nullptr;
    std::vector<TacUnionSubQueryBase*> unionSubQueries_;
    TacUnionSubQueryBase* activeUnionSubQuery_ = nullptr;
    bool orderByOnStatement_ = false;
};

} // namespace velmar
