#pragma once

#include "querybuilder/Controls.h"
#include "querybuilder/DatasourceReferences.h"
#include "querybuilder/QueryBuilderControlOwner.h"
#include "querybuilder/UserMessageParams.h"
#include "sql/NameParts.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmar {

class TacDatasource;
class TacSelectItem;
class TacUnionSubQuery;
class TastTokenIdentifier;
class TSQLExpressionItem;
class TSQLFromSource;
class TSQLGroupByList;
class TSQLOrderByClause;
class TSQLQualifiedName;
class TSQLSelectItems;

// Sets of the rows' conditions types (TacSelectItem::ConditionsType) as bits.
using TacConditionsTypes = std::uint8_t;
inline constexpr TacConditionsTypes ctsUndecided = 1, ctsWhere = 2, ctsHaving = 4, ctsAll = 7;

// The rows of the criteria grid of one SELECT block. From its rows it builds the select list, WHERE,
// GROUP BY, HAVING and ORDER BY of the block; loading distributes those clauses onto rows. The criteria of
// one criteria column are joined by AND, the columns by OR. It keeps exactly one empty row at the end.
class TacSelectList : public TacQueryBuilderControlOwner {
public:
    // Owned by the union sub-query.
    TacSelectList(TacQueryBuilderControlOwner& unionSubQuery, TacQueryBuilder& queryBuilder);
    ~TacSelectList() override;

    TacUnionSubQuery& UnionSubQuery() const { return unionSubQuery_; }

    // Rows in grid order.
    int GetCount() const { return static_cast<int>(items_.size()); }
    TacSelectItem& GetItem(int index) const;
    int IndexOf(const TacSelectItem& item) const;
    TacSelectItem& AddItem();
    TacSelectItem& InsertItem(int index);
    void DeleteLastItem();
    void MoveItem(int currentIndex, int newIndex);
    // Called by a row that goes.
    void ItemGone(TacSelectItem& item);

    // The sorted rows in ORDER BY order.
    const std::vector<TacSelectItem*>& SortOrder() const { return sortOrder_; }
    int SortIndexOf(const TacSelectItem& item) const;
    void AddToSortOrder(TacSelectItem& item);
    void RemoveFromSortOrder(TacSelectItem& item);
    void MoveInSortOrder(TacSelectItem& item, int index);

    TSQLGroupByList* GroupByList() const { return groupByList_.get(); }
    TSQLOrderByClause* OrderByShell() const { return orderByShell_.get(); }

    // True while the grid is being refreshed.
    bool Updating() const { return updating_; }
    // An edit committed during a refresh waits for its end.
    void DeferEdit(TacSelectItem& item, std::function<void()> edit);
    void UpdateControl();
    // The grid, when it exists.
    IacSelectListControl* GetSelectListControl() const;

    // Warnings about duplicate column names: 0 a typed alias names a column already there, 1 deleting an alias
    // did, 2 a new output row did. Dropped without a handler.

    // Fields of datasources; a null field name stands for the datasource's t.* row.
    TacSelectItem& AddField(TacDatasource& datasource, const TSQLQualifiedName* fieldName);
    TacSelectItem& InsertField(int index, TacDatasource& datasource, const TSQLQualifiedName* fieldName);
    TacSelectItem* FindField(const TacDatasource& datasource, const TSQLQualifiedName* fieldName) const;
    // A row was added, moved or bound anew: the rows are looked up by their sources afresh.
    void RowsRebound() { rowsBySourceKnown_ = false; }
    void RemoveField(const TacDatasource& datasource, const TSQLQualifiedName* fieldName);
    // Frees the rows whose value uses what goes and clears the criteria that use it.
    void RemoveUses(const TacUsesPredicate& uses);
    TacSelectItem& AddExpression(const std::u16string& text);

    // Output names.
    bool IsOutputNameUnique(const TacNamePart& name, const TacSelectItem* except) const;
    bool AliasExists(const TacNamePart& name) const;
    TastPtr<TastTokenIdentifier> MakeUniqueAlias(const std::u16string& base) const;

    // Criteria columns.
    int GetCriteriaColumnCountFor(TacConditionsTypes types) const;
    int GetCriteriaColumnCount() const { return GetCriteriaColumnCountFor(ctsAll); }
    std::vector<TacSelectItem*> GetItemsWithCriterion(int column, TacConditionsTypes types) const;

    // Loading, in this order for one SELECT block; the sub-query then hands the ORDER BY to the select list
    // of its first block.
    void LoadSelectItems(TastPtr<TSQLSelectItems> items);
    void ResetConditionsTypes();
    void SetGroupByList(TastPtr<TSQLGroupByList> groupBy);
    void LoadConditions(TastPtr<TSQLExpressionItem> condition, std::uint8_t type);
    void SplitLoadedAggregates();
    // fixup is false for the ORDER BY of a whole chain, whose names are output columns.
    void LoadOrderBy(TastPtr<TSQLOrderByClause> clause, bool fixup);

    // Building.
    TastPtr<TastNode> BuildNode() override;
    TastPtr<TSQLExpressionItem> BuildCondition(TacConditionsTypes types) const;
    TastPtr<TSQLGroupByList> BuildGroupByList() const;
    TastPtr<TSQLOrderByClause> BuildOrderBy() const;

    int GetControlCount() override { return 1; }
    void AfterChange() override;

private:
    int FindItem(int start, TSQLExpressionItem* expression, TacConditionsTypes types) const;
    int AddItemForExpression(TSQLExpressionItem& expression, std::uint8_t type, bool fixup);
    TacSelectItem& FindOrAddItem(TSQLExpressionItem& expression, TacConditionsTypes types, bool fixup,
                                 std::uint8_t type);
    // The output row whose alias the sort key names, or nullptr.
    TacSelectItem* RowAliasedBy(const TSQLExpressionItem& key) const;
    void LoadOrBranch(int column, TastPtr<TSQLExpressionItem> condition, std::uint8_t type);
    void LoadConjunct(int column, TastPtr<TSQLExpressionItem> condition, std::uint8_t type);
    void LoadCriterion(int column, TSQLExpressionItem& operand, TastPtr<TSQLExpressionItem> criterion,
                       std::uint8_t type);
    bool Matches(const TacSelectItem& item, const TacDatasource& datasource, const TSQLQualifiedName* fieldName) const;
    // The rows bound to the source, in list order, among them rows whose source has gone since; made again after a
    // row was added, moved or bound anew. Every datasource marks its fields at every change, each field looked for:
    // read through all rows, that cost grew with the square of the datasources.
    const std::vector<TacSelectItem*>& RowsBoundTo(const TSQLFromSource* source) const;

    TacUnionSubQuery& unionSubQuery_;
    std::vector<TacSelectItem*> items_;
    mutable std::unordered_map<const TSQLFromSource*, std::vector<TacSelectItem*>> rowsBySource_;
    mutable bool rowsBySourceKnown_ = false;
    std::vector<TacSelectItem*> sortOrder_;
    bool updating_ = false;
    std::vector<std::pair<TacSelectItem*, std::function<void()>>> deferredEdits_;
    TastPtr<TSQLSelectItems> selectItemsShell_;
    TastPtr<TSQLGroupByList> groupByList_;
    TastPtr<TSQLOrderByClause> orderByShell_;
};

} // namespace velmar
