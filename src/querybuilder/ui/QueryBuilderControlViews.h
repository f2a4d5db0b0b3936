#pragma once

#include "querybuilder/ui/QueryBuilderDialogViews.h"

namespace velmar {

class TacQueryBuilderControl;
class TacQueryTabSheet;
class TacUnionSubQuery;
class TacUnionSubQueryTabSheet;

// The views of a builder shown in its window: they make every control the model asks for on the window's
// pages (tab sheets, the panels of SELECT blocks, union bar buttons, brackets and operator glyphs, datasource
// windows, link lines and criteria grids), and run the builder's posted work on a later turn of the event loop.
class TacQueryBuilderControlViews : public TacQueryBuilderDialogViews {
public:
    TacQueryBuilderControlViews(TacQueryBuilderControl& window, UserDialogs& dialogs);

    std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner& object, int index) override;
    // One later call of the builder's ProcessPostedMessages for any number of posts before it.
    void MessagesPosted() override;
    int ClientWidth() override;

private:
    static TacQueryTabSheet* PageOf(const TacQueryBuilderControlOwner& object);
    static TacUnionSubQueryTabSheet* PanelOf(const TacUnionSubQuery* unionSubQuery);

    TacQueryBuilderControl& window_;
    bool processPosted_ = false;
};

} // namespace velmar
