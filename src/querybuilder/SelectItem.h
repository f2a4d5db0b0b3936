#pragma once

#include "querybuilder/DatasourceReferences.h"
#include "querybuilder/QueryBuilderControlOwner.h"
#include "rtl/WeakRef.h"
#include "sql/NameParts.h"
#include "sql/tree/FromSource.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

class TacDatasource;
class TacMetadataField;
class TacSelectList;
class TacWideStrings;
class TSQLAliasExpression;
class TSQLExpressionAggregate;
class TSQLExpressionItem;
class TSQLFromSource;
class TSQLObjectColumn;
class TSQLOrderByItem;
class TSQLQualifiedName;
class TSQLSelectItem;
struct TacQBMessage;

// A column's own name parts, without the qualifier its datasource stands for.
TacQualifiedNameParts ColumnNameParts(const TSQLQualifiedName& column);

// A text typed into a cell that the dialect cannot read, and why, in the current language.
struct TacUnreadableCellText {
    std::u16string Text;
    std::u16string Message;
};

// One row of the criteria grid: an expression with everything the grid says about it: whether it is an
// output column, its alias, an aggregate applied to it, its sorting, its grouping, whether its criteria go
// to WHERE or HAVING, and one criterion per criteria column. A criterion lacks its left operand, which is
// the row's value when the condition is built.
class TacSelectItem : public TacQueryBuilderControlOwner {
public:
    enum : std::uint8_t { stNone, stAscending, stDescending };
    enum : std::uint8_t { ctUndecided, ctWhere, ctHaving };

    // Owned by the select list, which makes its rows.
    TacSelectItem(TacQueryBuilderControlOwner& selectList, TacQueryBuilder& queryBuilder);
    ~TacSelectItem() override;

    TacSelectList& SelectList() const { return selectList_; }
    int Index() const;
    bool Output() const { return output_; }
    // A value expression, "*" or t.*; null for an empty row.
    TastNode* Expression() const { return expression_.get(); }
    TSQLExpressionAggregate* Aggregate() const { return aggregate_.get(); }
    TSQLAliasExpression* Alias() const { return alias_.get(); }
    std::uint8_t SortType() const { return sortType_; }
    std::uint8_t NullsOrder() const { return nullsOrder_; }
    TSQLOrderByItem* OrderByTemplate() const { return orderByTemplate_.get(); }
    bool Grouping() const { return grouping_; }
    std::uint8_t ConditionsType() const { return conditionsType_; }
    // The FROM source and column of a plain column row (the source alone for t.*); null otherwise.
    TSQLFromSource* BoundSource() const { return boundSource_.Get(); }
    TSQLObjectColumn* BoundColumn() const { return boundColumn_; }
    TacDatasource* GetDatasource() const;
    TacMetadataField* GetMetadataField() const;

    bool IsEmpty() const { return expression_ == nullptr; }
    // "*" or t.*.
    bool IsAllColumnsRow() const;
    bool IsSelectable() const;
    bool IsSortable() const { return CanHaveAlias(); }
    bool CanHaveAlias() const;
    bool IsExpression() const;
    bool CanHaveCriteria() const;
    bool HasAggregate() const;
    bool ListHasGrouping() const;
    bool HasNoCriteria() const { return criteria_.empty(); }
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    bool CanDelete() const { return CanMoveDown(); }
    bool CanInsertEmpty() const { return CanMoveDown(); }

    // Nodes of the row.
    TastPtr<TastNode> BuildNode() override;
    TastPtr<TSQLSelectItem> BuildSelectItem();
    // The row's value: the expression with the aggregate applied.
    TastPtr<TSQLExpressionItem> BuildExpression() const;
    TastPtr<TSQLOrderByItem> BuildOrderByItem() const;
    // Whether the row's value is written as the expression (real names).
    bool SameExpression(TSQLExpressionItem* node) const;

    // Loading. A select item gives up its expression and alias to the row; "*", t.* and value expressions
    // are copied, the copy bound anew when fixup is set.
    void LoadFromNode(TastNode& node, bool fixup);
    // The item becomes the row's ORDER BY template; its expression is freed.
    void LoadOrderByItem(TastPtr<TSQLOrderByItem> item);
    void AddLoadedCriterion(int column, TastPtr<TSQLExpressionItem> criterion);
    void ResetConditionsType() { conditionsType_ = ctUndecided; }
    void SplitLoadedAggregate();

    int GetCriteriaCount() const { return static_cast<int>(criteria_.size()); }
    TSQLExpressionItem* GetCriterion(int column) const;
    void SetCriterion(int column, TastPtr<TSQLExpressionItem> criterion);

    // Model setters.
    void SetOutput(bool value);
    void SetAggregate(const TSQLExpressionAggregate* aggregate);
    void SetAggregateDistinct(std::uint8_t kind);
    void SetGrouping(bool value);
    void SetConditionsType(std::uint8_t value);
    void SetSortType(std::uint8_t value);
    // A column row of the datasource's field; t.* of the datasource without a field name.
    void SetField(TacDatasource& datasource, const TSQLQualifiedName* fieldName);
    void Clear();
    void SetGroupingFlag(bool value) { grouping_ = value; }
    void SetConditionsTypeFlag(std::uint8_t value) { conditionsType_ = value; }
    void SetNullsOrder(std::uint8_t value) { nullsOrder_ = value; }
    // Binds the node's names to the sources visible from the row.
    void FixupNode(TastNodeBase& node);

    // The column names the row puts into the result.
    std::vector<TacNamePart> GetOutputNames() const;
    bool HasDuplicateName() const;
    std::u16string GetDefaultColumnName() const;

    // Row commands. A moved row that was the grid's current row stays current.
    void MoveUp();
    void MoveDown();
    void InsertEmptyBefore();
    // The row menu: Move Up, Move Down, Delete Item, Insert Empty Item.
    TacPopupMenu* GetPopupMenu(TControl* forControl) override;

    void Revalidate() override;
    bool ReferencesDatasource(TacQueryBuilderControlOwner& datasource) override;
    // True when the row's value uses what goes (the caller frees the row); else the row's criteria that use
    // it are cleared.
    bool RemoveUses(const TacUsesPredicate& uses);

    // Cell texts of the grid; all empty for an empty row.
    std::u16string GetExpressionText() const;
    std::u16string GetAggregateText() const;
    std::u16string GetAliasText() const;
    std::u16string GetSortTypeText() const;
    std::u16string GetSortOrderText() const;
    std::u16string GetGroupingTypeText() const;
    std::u16string GetCriterionText(int column) const;
    std::u16string GetSortTypeName(std::uint8_t type) const;
    // The aggregates the row may take: "*" and t.* take the star aggregates only.
    void GetAggregateNames(TacWideStrings& star, TacWideStrings& nonDistinct, TacWideStrings& distinct) const;
    // The drop-down lists of the aggregate cell (an empty line first) and of the "Group By" cell.
    void GetAggregatePickList(TacWideStrings& strings) const;
    void GetGroupingTypePickList(TacWideStrings& strings) const;

    // Text setters. An edit committed while the select list refreshes its grid is applied once the refresh
    // is over. An expression or criterion text that the dialect cannot read changes nothing in the query: it
    // stays in its cell as typed, marked unreadable, until a text is read there or the cell is cleared.
    void SetCriterionText(int column, const std::u16string& text);
    void SetExpressionText(const std::u16string& text);
    void EditExpression(const std::u16string& text);
    void EditOutput(bool value);
    void SetAlias(const std::u16string& text);
    void EditAlias(const std::u16string& text);
    void SetAggregateText(const std::u16string& text);
    void EditAggregate(const std::u16string& text);
    void SetGroupingTypeText(const std::u16string& text);
    void SetSortTypeText(const std::u16string& text);
    void SetSortOrderText(const std::u16string& text);
    // The unreadable text a cell keeps; null when the cell shows what the row holds.
    const TacUnreadableCellText* UnreadableExpression() const;
    const TacUnreadableCellText* UnreadableCriterion(int column) const;
    // The criteria columns the row's cells fill, those keeping an unreadable text among them.
    int GetCriteriaCellCount() const;

private:
    void UpdateBinding();
    void TrimCriteria();
    void RemoveAggregate() { SetAggregate(nullptr); }
    void ClearCriteria();
    // Applied later when the grid is being refreshed; true when deferred.
    template <class Edit>
    bool DeferWhileUpdating(Edit edit);
    // Null for a text that holds SQL the dialect cannot read; why is then the parser's message.
    TastPtr<TSQLExpressionItem> CriterionFromText(const std::u16string& text, std::string& why);
    void KeepUnreadable(TacUnreadableCellText& cell, const std::u16string& text, const TacQBMessage& what,
                        const std::string& why);
    void ForgetUnreadableExpression();
    bool ParseExpressionText(const std::u16string& text, TastPtr<TastNode>& expression,
                             TastPtr<TSQLAliasExpression>& alias);
    TastPtr<TSQLExpressionItem> FindFieldColumn(const std::u16string& name) const;
    void AliasForDuplicateName();
    void MoveTo(int index);

    TacSelectList& selectList_;
    bool output_ = false;
    TastPtr<TastNode> expression_;
    TacWeakRef<TSQLFromSource> boundSource_;
    TSQLObjectColumn* boundColumn_ = nullptr;
    TastPtr<TSQLExpressionAggregate> aggregate_;
    TastPtr<TSQLAliasExpression> alias_;
    std::uint8_t sortType_ = stNone;
    std::uint8_t nullsOrder_ = 0;
    TastPtr<TSQLOrderByItem> orderByTemplate_;
    bool grouping_ = false;
    std::uint8_t conditionsType_ = ctWhere;
    std::vector<TastPtr<TSQLExpressionItem>> criteria_;
    std::optional<TacUnreadableCellText> unreadableExpression_;
    std::map<int, TacUnreadableCellText> unreadableCriteria_;
};

} // namespace velmar
