#pragma once

#include "data/DataSource.h"
#include "ui/HandlerGuard.h"

#include <QToolBar>

#include <array>

class QAction;

namespace velmar {

// A tool bar that moves through and edits the dataset of a data source: first, prior, next, last, post,
// cancel and refresh (which runs the dataset's query again). A button is enabled only where it can act. Errors of the dataset reach the caller of
// Click (the buttons route them to onError).
class DBNavigator : public QToolBar, private TDataLink {
public:
    enum Button { nbFirst, nbPrior, nbNext, nbLast, nbPost, nbCancel, nbRefresh };

    explicit DBNavigator(ErrorReport onError, QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source);
    QAction* ButtonAction(Button button) const { return actions_[button]; }
    void Click(Button button);

private:
    void ActiveChanged() override { UpdateButtons(); }
    void EditingChanged() override { UpdateButtons(); }
    void DataSetChanged() override { UpdateButtons(); }
    void DataSetScrolled(int) override { UpdateButtons(); }
    void UpdateButtons();

    std::array<QAction*, 7> actions_{};
};

} // namespace velmar
