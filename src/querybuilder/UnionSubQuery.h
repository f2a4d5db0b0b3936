#pragma once

#include "querybuilder/UnionSubQueryBase.h"
#include "sql/tree/FromGroup.h"

#include <memory>
#include <vector>

namespace velmar {

class TacDatasource;
class TacMetadataField;
class TacMetadataFieldsList;
class TSQLExpressionItem;
class TSQLFromGroup;
class TSQLFromSource;
class TSQLGroupByList;
class TSQLSelectItems;

// The model of one SELECT block. It keeps the parsed block as its SELECT shell: loading takes the clauses the
// model edits (select items, FROM, WHERE, GROUP BY, HAVING) out of it, and building copies the shell and puts
// those clauses back, so that every other part of the block (select mode, ORDER BY, row limits, dialect
// clauses) survives loading, editing and rebuilding unchanged. Each entry of the FROM clause becomes a
// datasource it owns; the joins around them stay as loaded.
class TacUnionSubQuery : public TacUnionSubQueryBase {
public:
    // Owned by the parent sub-query; made by union groups only.
    TacUnionSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    ~TacUnionSubQuery() override;

    // The SELECT shell.
    TSQLSubQuerySelectExpression* SelectExpression() const;
    void LoadFromSelectExpression(TastPtr<TSQLSubQuerySelectExpression> node) override;
    TastPtr<TSQLSubQuerySelectExpression> GetSelectExpressionCopy();

    TastPtr<TastNode> BuildNode() override;
    // Adds the datasources of the block.
    void CollectVisibleSources(std::vector<TSQLWithClauseItem*>& ctes, std::vector<TSQLFromSource*>& datasources,
                               bool addDatasources) override;
    // 0 the panel of the block (shown by the sub-query for its active member), 1 the union button, 2 the
    // set-operator glyph.
    int GetControlCount() override { return 3; }
    bool IsControlVisible(int index) override { return index != 0; }
    TControl* GetUnionOperatorControl() override { return GetControl(2); }

    // The datasources in the order of the FROM clause.
    std::vector<TacDatasource*> GetDatasources() const;
    // Called by a datasource that goes: everything kept that refers to it goes with it.
    void DatasourceGone(TacDatasource& datasource);
    // The select list as loaded, read and pruned for the datasources' fields: whether an item outputs the
    // node's column of the field's name (the node's "*" for a null field) as it stands.
    bool OutputsColumnOf(const TSQLFromSource& node, const TacMetadataField* field) const;
    // Frees the select items, conditions, groupings and sort items that use a column of the node named in
    // names.
    void RemoveColumnReferences(const TSQLFromSource& node, const TacMetadataFieldsList& names);

    // The commands of the union button's menu.
    bool CanMoveLeft() const;
    bool CanMoveRight() const;
    bool CanAddUnionSubQuery() const;
    bool CanEncloseInBrackets() const;
    bool CanRemove() const;
    void NewUnionSubQueryClick();
    void CopyToNewUnionSubQueryClick();
    void EncloseInBracketsClick();
    void RemoveClick();
    void MoveLeftClick();
    void MoveRightClick();

private:
    // A join group of the FROM clause as loaded, emptied of its items; they stand in order as datasources or
    // nested groups.
    struct TKeptFromGroup;
    struct TKeptFromItem {
        TacDatasource* Datasource = nullptr;
        std::unique_ptr<TKeptFromGroup> Group;
    };
    struct TKeptFromGroup {
        TastPtr<TSQLFromGroup> Node;
        std::vector<TKeptFromItem> Items;
    };

    void PassActiveRole();
    std::unique_ptr<TKeptFromGroup> LoadFromGroup(TastPtr<TSQLFromGroup> group);
    TacDatasource& AddDatasource(TastPtr<TSQLFromSource> node);
    static void CollectDatasources(const TKeptFromGroup& group, std::vector<TacDatasource*>& list);
    static void Reassemble(TKeptFromGroup& group);
    static void Disassemble(TKeptFromGroup& group);
    static bool RemoveSlot(TKeptFromGroup& group, const TacDatasource& datasource);
    void RemoveKeptReferences(TKeptFromGroup& group, const TSQLFromSource& node);
    // Runs action on each kept clause of the block and on the ORDER BY clauses that may refer to it.
    template <class Action>
    void ForEachKeptClause(Action action);

    // The clauses taken out of the shell, kept as loaded until the select list and the join tree model them.
    TastPtr<TSQLSelectItems> selectItems_;
    std::unique_ptr<TKeptFromGroup> fromClause_;
    TastPtr<TSQLExpressionItem> where_;
    TastPtr<TSQLGroupByList> groupBy_;
    TastPtr<TSQLExpressionItem> having_;
};

} // namespace velmar
