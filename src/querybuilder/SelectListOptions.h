#pragma once

#include "sql/UpdatablePersistent.h"

namespace velmar {

// How the criteria grid looks and behaves; the grid lays itself out anew on every change.
class TacSelectListOptions : public TacUpdatablePersistent {
public:
    TacSelectListOptions() : TacUpdatablePersistent(nullptr) {}
    std::string ClassName() const override { return "TacSelectListOptions"; }
    // Leaves the null-ordering and alias settings as they are.
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // The "Group By" column stands in place of the "Aggregate", "Grouping" and "Criteria for" columns.
    bool UseMSStyleGrouping() const { return useMSStyleGrouping_; }
    void SetUseMSStyleGrouping(bool value) { SetOption(useMSStyleGrouping_, value); }
    // Tab moves between the grid's cells instead of leaving the grid.
    bool AcceptTabs() const { return acceptTabs_; }
    void SetAcceptTabs(bool value) { SetOption(acceptTabs_, value); }
    bool ShowToolbarColumn() const { return showToolbarColumn_; }
    void SetShowToolbarColumn(bool value) { SetOption(showToolbarColumn_, value); }
    int SelectColumnWidth() const { return selectColumnWidth_; }
    void SetSelectColumnWidth(int value) { SetOption(selectColumnWidth_, value); }
    int ExpressionColumnWidth() const { return expressionColumnWidth_; }
    void SetExpressionColumnWidth(int value) { SetOption(expressionColumnWidth_, value); }
    int AggregateColumnWidth() const { return aggregateColumnWidth_; }
    void SetAggregateColumnWidth(int value) { SetOption(aggregateColumnWidth_, value); }
    int AliasColumnWidth() const { return aliasColumnWidth_; }
    void SetAliasColumnWidth(int value) { SetOption(aliasColumnWidth_, value); }
    int SortTypeColumnWidth() const { return sortTypeColumnWidth_; }
    void SetSortTypeColumnWidth(int value) { SetOption(sortTypeColumnWidth_, value); }
    int SortOrderColumnWidth() const { return sortOrderColumnWidth_; }
    void SetSortOrderColumnWidth(int value) { SetOption(sortOrderColumnWidth_, value); }
    int GroupingColumnWidth() const { return groupingColumnWidth_; }
    void SetGroupingColumnWidth(int value) { SetOption(groupingColumnWidth_, value); }
    int GroupingTypeColumnWidth() const { return groupingTypeColumnWidth_; }
    void SetGroupingTypeColumnWidth(int value) { SetOption(groupingTypeColumnWidth_, value); }
    int ConditionsTypeColumnWidth() const { return conditionsTypeColumnWidth_; }
    void SetConditionsTypeColumnWidth(int value) { SetOption(conditionsTypeColumnWidth_, value); }
    int ConditionsColumnWidth() const { return conditionsColumnWidth_; }
    void SetConditionsColumnWidth(int value) { SetOption(conditionsColumnWidth_, value); }
    // The sort types offer null ordering where the dialect has it.
    bool ShowNullOrderingInSortTypeColumn() const { return showNullOrderingInSortTypeColumn_; }
    void SetShowNullOrderingInSortTypeColumn(bool value) { SetOption(showNullOrderingInSortTypeColumn_, value); }
    // A field added to the select list gets its alternate name as alias.
    bool CreateColumnAliasesFromAltNames() const { return createColumnAliasesFromAltNames_; }
    void SetCreateColumnAliasesFromAltNames(bool value) { SetOption(createColumnAliasesFromAltNames_, value); }
    // Text dragged from other programs may be dropped on the grid as a new expression row.
    bool OLEDragAndDrop() const { return oLEDragAndDrop_; }
    void SetOLEDragAndDrop(bool value) { SetOption(oLEDragAndDrop_, value); }

private:
    bool useMSStyleGrouping_ = false;
    bool acceptTabs_ = true;
    bool showToolbarColumn_ = false;
    int selectColumnWidth_ = 40;
    int expressionColumnWidth_ = 100;
    int aggregateColumnWidth_ = 80;
    int aliasColumnWidth_ = 60;
    int sortTypeColumnWidth_ = 60;
    int sortOrderColumnWidth_ = 55;
    int groupingColumnWidth_ = 50;
    int groupingTypeColumnWidth_ = 80;
    int conditionsTypeColumnWidth_ = 80;
    int conditionsColumnWidth_ = 80;
    bool showNullOrderingInSortTypeColumn_ = false;
    bool createColumnAliasesFromAltNames_ = false;
    bool oLEDragAndDrop_ = false;
};

} // namespace velmar
