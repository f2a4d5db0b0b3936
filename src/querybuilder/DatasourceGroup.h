#pragma once

#include "querybuilder/DatasourceBase.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velmar {

class TacBaseSyntaxProvider;
class TacLink;
class TSQLBuilder;
class TSQLExpressionAnd;

// One connected set of FROM items while a group regroups, with the ON-clause links that connect them.
class TDatasourcesSet {
public:
    std::vector<TacDatasourceBase*> Items;
    std::vector<TacLink*> Links;

    // Takes item out of freeItems and, through the links of onLinks that touch the set, everything connected
    // to it.
    void Collect(TacDatasourceBase* item, std::vector<TacDatasourceBase*>& freeItems, std::vector<TacLink*>& onLinks);
    void SortByGroupOrder(const TacDatasourceGroup& group);

private:
    // The items Collect put into Items, looked up at every link it reads.
    std::unordered_set<const TacDatasourceBase*> collected_;
};

using TDatasourcesSets = std::vector<std::unique_ptr<TDatasourcesSet>>;

// One level of the FROM clause of a union sub-query: its items (datasources and nested groups, in the order of
// the FROM clause) and the links whose conditions join them. The root group stands for the whole FROM clause,
// a nested group for a bracketed join. After every change the group regroups: its items fall into connected
// sets, each set is ordered so that every item is joined to items before it, and every item gets the join kind
// its links' outer flags call for.
class TacDatasourceGroup : public TacDatasourceBase {
public:
    // The root group of the union sub-query, which owns it.
    TacDatasourceGroup(TacQueryBuilderControlOwner& unionSubQuery, TacQueryBuilder& queryBuilder);
    // A nested group, owned by owner (the root group) and appended to group's items.
    TacDatasourceGroup(TacQueryBuilderControlOwner& owner, TacDatasourceGroup& group, TacQueryBuilder& queryBuilder);
    ~TacDatasourceGroup() override;

    bool IsRoot() const { return Group() == nullptr; }
    // What owns the items, nested groups and links of the join tree: the root group.
    TacDatasourceGroup& OwnerComponent();

    int GetItemCount() const { return static_cast<int>(items_.size()); }
    TacDatasourceBase& GetItem(int index) const;
    int IndexOf(const TacDatasourceBase& item) const;
    void AddItem(TacDatasourceBase& item);
    void ExtractItem(TacDatasourceBase& item);
    void MoveItem(TacDatasourceBase& item, int index);

    int GetLinkCount() const { return static_cast<int>(links_.size()); }
    TacLink& GetLink(int index) const;
    void AddLinkToList(TacLink& link);
    void ExtractLink(TacLink& link);
    void CollectLinks(std::vector<TacLink*>& list) const;
    // The own links, then those of every nested group, depth first in item order.
    void CollectAllLinks(std::vector<TacLink*>& list) const;

    bool EarlierItemContains(const TacDatasourceBase& datasource, const TacDatasourceBase& item) const;
    // The ON-clause links with a condition whose joined source is the item, in the order of the links.
    std::vector<const TacLink*> OnLinksJoining(const TacDatasourceBase& item) const;
    TacLink* FindFieldLink(const TacDatasource& left, const TSQLQualifiedName& leftField, const TacDatasource& right,
                           const TSQLQualifiedName& rightField) const;
    // A new datasource of the class the node calls for, loaded from the node (taken over) as the last item.
    TacDatasource& AddDatasource(TastPtr<TSQLFromSource> node);
    // A new link for the condition (taken over) in the group of its joined source; without one, the joined
    // source is the latest FROM item the condition touches.
    TacLink* AddLink(TacDatasourceBase* joinedSource, TastPtr<TSQLExpressionItem> condition, bool inWhereClause,
                     bool isNew);
    // Takes the conjuncts that join two datasources out of the condition as WHERE-clause links; what is left.
    TastPtr<TSQLExpressionItem> LoadJoinsFromWhere(TastPtr<TSQLExpressionItem> condition);
    // The WHERE condition with the conditions of all WHERE-clause links in front.
    TastPtr<TSQLExpressionItem> AppendWhereLinks(TastPtr<TSQLExpressionItem> where);
    void MarkRegroup();

    bool LoadFromNode(TastPtr<TSQLFromSource> node) override;
    TastPtr<TastNode> BuildNode() override;
    void Revalidate() override;
    void SyntaxChanged() override;
    void CreatePendingLinks() override;
    // The window layout of every datasource of the tree, one element each, matched by its SQL text.
    void SaveLayoutToXML(pugi::xml_node parent, TSQLBuilder& builder);
    void LoadLayoutFromXML(pugi::xml_node element, TSQLBuilder& builder);
    void CollectDatasources(std::vector<TacDatasource*>& list) override;
    bool Contains(const TacDatasourceBase& item, bool deep) const override;
    // The first datasource, descending through nested groups into their first items.
    TacDatasource* FirstDatasource() const;

private:
    void CollectWhereLinkConditions(TSQLExpressionAnd& conditions) const;
    bool SplitWhereJoins(TastPtr<TSQLExpressionItem>& condition);
    TacDatasourceBase& LoadItem(TastPtr<TSQLFromSource> node);
    TacDatasourceBase* DeriveJoinedSource(TSQLExpressionItem& condition);
    void Regroup();
    void DissolveGroupSet(TDatasourcesSet& set);
    void MoveSetOut(TDatasourcesSet& set);
    void BuildJoinOrder(TDatasourcesSet& set, bool firstSet);
    void NestJoins(std::vector<TacDatasourceBase*>& placed);
    // The links whose sides hold old and that refer into one of the items now stand at those items.
    void RepointLinks(const TacDatasourceBase& old, const std::vector<TacDatasourceBase*>& items);
    void TakeOuterJoinsFromOlderLinks();
    void FreeItem(TacDatasourceBase& item);
    // The ON-clause links of the group and its nested groups become WHERE-clause links; the join kinds go,
    // also those of items without links (a cross join), since the dialect writes none.
    void ConvertOnLinks(const TacBaseSyntaxProvider& provider);

    TacDatasourceGroup* ownerComponent_;
    // While BuildNode copies the items: OnLinksJoining of every item, found in one pass over the links, as every
    // item asks for its own.
    std::optional<std::unordered_map<const TacDatasourceBase*, std::vector<const TacLink*>>> onLinksByItem_;
    bool needsRegroup_ = false;
    std::vector<TacDatasourceBase*> items_;
    std::vector<TacLink*> links_;
};

} // namespace velmar
