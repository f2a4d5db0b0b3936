/*
 * Builds the widgets for model objects on the pages of the builder's window and puts off the
 * builder's posted messages to a later turn of the event loop. CreateControl finds the place for a
 * new widget through control 0 of the model objects above it: the tab sheet of a sub-query, then
 * the panel of a SELECT block on that sheet. A container must therefore exist before its contents
 * are asked for, or the answer is null. The window is held by reference and has to stay alive
 * while these views are in use.
 */
#include "querybuilder/ui/QueryBuilderControlViews.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/Link.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/Bracket.h"
#include "querybuilder/ui/QueryBuilderControl.h"
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"
#include "querybuilder/ui/QueryBuilderLinkControl.h"
#include "querybuilder/ui/QueryBuilderPageControl.h"
#include "querybuilder/ui/QueryBuilderSelectListControl.h"
#include "querybuilder/ui/QueryTabSheet.h"
#include "querybuilder/ui/UnionButton.h"
#include "querybuilder/ui/UnionNavBar.h"
#include "querybuilder/ui/UnionOperator.h"
#include "querybuilder/ui/UnionSubQueryTabSheet.h"
#include "ui/UserDialogs.h"

#include <QTimer>

namespace velmar {

TacQueryBuilderControlViews::TacQueryBuilderControlViews(TacQueryBuilderControl& window, UserDialogs& dialogs)
    : TacQueryBuilderDialogViews(window.QueryBuilder(), dialogs, &window), window_(window) {}

// Control 0 of a sub-query is the tab sheet that CreateControl makes for it. The result is null
// when the object is no TacQueryBase, has no parent sub-query, or that sub-query has no tab sheet
// yet.
TacQueryTabSheet* TacQueryBuilderControlViews::PageOf(const TacQueryBuilderControlOwner& object) {
    const auto* item = dynamic_cast<const TacQueryBase*>(&object);
    TacSubQuery* subQuery = item == nullptr ? nullptr : item->ParentSubQuery();
    return subQuery == nullptr ? nullptr : dynamic_cast<TacQueryTabSheet*>(subQuery->GetControl(0));
}

TacUnionSubQueryTabSheet* TacQueryBuilderControlViews::PanelOf(const TacUnionSubQuery* unionSubQuery) {
    return unionSubQuery == nullptr ? nullptr : dynamic_cast<TacUnionSubQueryTabSheet*>(unionSubQuery->GetControl(0));
}

std::unique_ptr<TControl> TacQueryBuilderControlViews::CreateControl(TacQueryBuilderControlOwner& object, int index) {
    if (auto* subQuery = dynamic_cast<TacSubQuery*>(&object)) {
        if (index != 0 || window_.PageControl() == nullptr) return nullptr;
        return std::make_unique<TacQueryTabSheet>(*subQuery, *window_.PageControl());
    }
    if (auto* group = dynamic_cast<TacUnionGroup*>(&object)) {
        TacQueryTabSheet* page = PageOf(*group);
        if (page == nullptr) return nullptr;
        TacUnionNavBar& bar = page->UnionNavBar();
        bar.RequestRealign();
        // Index 0 is the left bracket and 1 the right one; other numbers give the operator.
        if (index == 0) return std::make_unique<TacLeftBracket>(*group, bar);
        if (index == 1) return std::make_unique<TacRightBracket>(*group, bar);
        return std::make_unique<TacUnionOperator>(*group, bar);
    }
    if (auto* unionSubQuery = dynamic_cast<TacUnionSubQuery*>(&object)) {
        TacQueryTabSheet* page = PageOf(*unionSubQuery);
        if (page == nullptr) return nullptr;
        // The panel goes onto the page itself and returns before the bar is touched; the button
        // and the operator stand on the bar, which is asked to realign for them.
        if (index == 0) return std::make_unique<TacUnionSubQueryTabSheet>(*unionSubQuery, *page, window_.height());
        TacUnionNavBar& bar = page->UnionNavBar();
        bar.RequestRealign();
        if (index == 1) return std::make_unique<TacUnionButton>(*unionSubQuery, bar);
        return std::make_unique<TacUnionOperator>(*unionSubQuery, bar);
    }
    if (auto* datasource = dynamic_cast<TacDatasource*>(&object)) {
        TacUnionSubQueryTabSheet* panel = PanelOf(datasource->UnionSubQuery());
        if (panel == nullptr) return nullptr;
        return std::make_unique<TacQueryBuilderDataSourceControl>(*datasource, &panel->Canvas());
    }
    if (auto* link = dynamic_cast<TacLink*>(&object)) {
        TacUnionSubQueryTabSheet* panel =
            PanelOf(link->OwnerGroup() == nullptr ? nullptr : link->OwnerGroup()->UnionSubQuery());
        if (panel == nullptr) return nullptr;
        return std::make_unique<TacQueryBuilderLinkControl>(*link, &panel->Canvas());
    }
    if (auto* selectList = dynamic_cast<TacSelectList*>(&object)) {
        TacUnionSubQueryTabSheet* panel = PanelOf(&selectList->UnionSubQuery());
        if (panel == nullptr) return nullptr;
        auto grid = std::make_unique<TacQueryBuilderSelectListControl>(*selectList, &panel->ColumnsPane());
        // The panel gets a reference to the grid, while ownership goes to the caller with the
        // returned pointer.
        panel->SetGrid(*grid);
        return grid;
    }
    return nullptr;
}

void TacQueryBuilderControlViews::MessagesPosted() {
    if (processPosted_) return;
    // Three posts in a row start one timer and give one ProcessPostedMessages. window_ is the
    // timer's context object, so Qt drops the call if the window is destroyed first.
    processPosted_ = true;
    QTimer::singleShot(0, &window_, Guarded(Dialogs().ExceptionReport(), [this] {
                           // Cleared before the processing, so that a message posted during it
                           // starts a new timer and an exception cannot leave the flag set and
                           // hold back later posts.
                           processPosted_ = false;
                           Builder().ProcessPostedMessages();
                       }));
}

int TacQueryBuilderControlViews::ClientWidth() { return window_.width(); }

} // namespace velmar
