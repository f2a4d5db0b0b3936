/*
 * Copies the options of the select list grid and describes them as named properties for storage.
 * Each property ties a stored name to an option and its default. The width columns can also be
 * read under a second set of names, which pass through the same setters as Assign does.
 */
#include "querybuilder/SelectListOptions.h"

#include "rtl/StrToNumber.h"

namespace velmar {

void TacSelectListOptions::Assign(const TacUpdatablePersistent& source) {
    // The values go through the setters rather than straight into the fields, so an assignment
    // takes the same path as setting each option by hand.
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

std::vector<TacPublishedProperty> TacSelectListOptions::PublishedProperties() {
    // Names under which older layout data stored the widths: read into the widths, never written, as they
    // always report their default. They come first so that restoring after a failed read ends with the widths.
    const auto LoadOnlyWidth = [this](std::string name, void (TacSelectListOptions::*set)(int), int defaultValue) {
        // One text serves as both the reported value and the default, so the two cannot differ.
        // The getter captures it by value because this local is gone when the property is used.
        const std::string text = IntToStr(defaultValue);
        // The reader captures this, so the returned properties must not be used after the options
        // object is gone.
        return TacPublishedProperty{std::move(name), [text] { return text; },
                                    [this, set](const std::string& value) { (this->*set)(IntFromPropertyText(value)); },
                                    text, nullptr};
    };
    // Reading 25 under DefSelectColumnWidth sets the select column to 25, yet the property goes on
    // reporting 40. If a restore writes that 40 back, the later SelectColumnWidth entry puts the
    // real width in place, so these entries must stay ahead of the plain ones. The names are keys
    // in stored data and have to keep their exact spelling, including DefConditionColumnWidth,
    // which is singular where ConditionsColumnWidth is not.
    return {LoadOnlyWidth("DefSelectColumnWidth", &TacSelectListOptions::SetSelectColumnWidth, 40),
            LoadOnlyWidth("DefExpressionColumnWidth", &TacSelectListOptions::SetExpressionColumnWidth, 100),
            LoadOnlyWidth("DefAggregateColumnWidth", &TacSelectListOptions::SetAggregateColumnWidth, 80),
            LoadOnlyWidth("DefAliasColumnWidth", &TacSelectListOptions::SetAliasColumnWidth, 60),
            LoadOnlyWidth("DefSortTypeColumnWidth", &TacSelectListOptions::SetSortTypeColumnWidth, 60),
            LoadOnlyWidth("DefSortOrderColumnWidth", &TacSelectListOptions::SetSortOrderColumnWidth, 55),
            LoadOnlyWidth("DefGroupingColumnWidth", &TacSelectListOptions::SetGroupingColumnWidth, 50),
            LoadOnlyWidth("DefGroupingTypeColumnWidth", &TacSelectListOptions::SetGroupingTypeColumnWidth, 80),
            LoadOnlyWidth("DefConditionsTypeColumnWidth", &TacSelectListOptions::SetConditionsTypeColumnWidth, 80),
            LoadOnlyWidth("DefConditionColumnWidth", &TacSelectListOptions::SetConditionsColumnWidth, 80),
            BoolProperty("UseMSStyleGrouping", useMSStyleGrouping_, false),
            BoolProperty("AcceptTabs", acceptTabs_, true),
            BoolProperty("ShowToolbarColumn", showToolbarColumn_, false),
            IntProperty("SelectColumnWidth", selectColumnWidth_, 40),
            IntProperty("ExpressionColumnWidth", expressionColumnWidth_, 100),
            IntProperty("AggregateColumnWidth", aggregateColumnWidth_, 80),
            IntProperty("AliasColumnWidth", aliasColumnWidth_, 60),
            IntProperty("SortTypeColumnWidth", sortTypeColumnWidth_, 60),
            IntProperty("SortOrderColumnWidth", sortOrderColumnWidth_, 55),
            IntProperty("GroupingColumnWidth", groupingColumnWidth_, 50),
            IntProperty("GroupingTypeColumnWidth", groupingTypeColumnWidth_, 80),
            IntProperty("ConditionsTypeColumnWidth", conditionsTypeColumnWidth_, 80),
            IntProperty("ConditionsColumnWidth", conditionsColumnWidth_, 80),
            BoolProperty("ShowNullOrderingInSortTypeColumn", showNullOrderingInSortTypeColumn_, false),
            BoolProperty("CreateColumnAliasesFromAltNames", createColumnAliasesFromAltNames_, false),
            BoolProperty("OLEDragAndDrop", oLEDragAndDrop_, false)};
}

} // namespace velmar
