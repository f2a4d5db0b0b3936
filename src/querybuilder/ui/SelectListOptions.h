#pragma once

namespace velmar {

// How the criteria grid looks and behaves.
struct TacSelectListOptions {
    // The "Group By" column stands in place of the "Aggregate", "Grouping" and "Criteria for" columns.
    bool UseMSStyleGrouping = false;
    // Tab moves between the grid's cells instead of leaving the grid.
    bool AcceptTabs = true;
    int SelectColumnWidth = 40;
    int ExpressionColumnWidth = 100;
    int AggregateColumnWidth = 80;
    int AliasColumnWidth = 60;
    int SortTypeColumnWidth = 60;
    int SortOrderColumnWidth = 55;
    int GroupingColumnWidth = 50;
    int GroupingTypeColumnWidth = 80;
    int ConditionsTypeColumnWidth = 80;
    int ConditionsColumnWidth = 80;
    // The sort types offer null ordering where the dialect has it.
    bool ShowNullOrderingInSortTypeColumn = false;
    // Text dragged from other programs may be dropped on the grid as a new expression row.
    bool OLEDragAndDrop = false;
};

} // namespace velmar
