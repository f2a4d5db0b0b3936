#include "querybuilder/SelectListOptions.h"

namespace velmar {

void TacSelectListOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacSelectListOptions& from) {
        SetUseMSStyleGrouping(from.UseMSStyleGrouping());
        SetAcceptTabs(from.AcceptTabs());
        SetShowToolbarColumn(from.ShowToolbarColumn());
        SetSelectColumnWidth(from.SelectColumnWidth());
        SetExpressionColumnWidth(from.ExpressionColumnWidth());
        SetAggregateColumnWidth(from.AggregateColumnWidth());
        SetAliasColumnWidth(from.AliasColumnWidth());
        SetSortTypeColumnWidth(from.SortTypeColumnWidth());
        SetSortOrderColumnWidth(from.SortOrderColumnWidth());
        SetGroupingColumnWidth(from.GroupingColumnWidth());
        SetGroupingTypeColumnWidth(from.GroupingTypeColumnWidth());
        SetConditionsTypeColumnWidth(from.ConditionsTypeColumnWidth());
        SetConditionsColumnWidth(from.ConditionsColumnWidth());
        SetOLEDragAndDrop(from.OLEDragAndDrop());
    });
}

} // namespace velmar
