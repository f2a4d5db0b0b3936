/*
 * Drives a dataset from a toolbar: each action's trigger goes through Guarded with the error
 * handler to Click, which calls the matching dataset operation. UpdateButtons enables the actions
 * from the dataset's state, at construction and again whenever the data source is set.
 */
#include "ui/DBNavigator.h"

#include "ui/HandlerGuard.h"

#include <QAction>
#include <QStyle>

namespace velmar {

DBNavigator::DBNavigator(ErrorReport onError, QWidget* parent) : QToolBar(parent) {
    static constexpr std::pair<const char*, QStyle::StandardPixmap> buttons[] = {
        {"First", QStyle::SP_MediaSkipBackward}, {"Prior", QStyle::SP_MediaSeekBackward},
        {"Next", QStyle::SP_MediaSeekForward},   {"Last", QStyle::SP_MediaSkipForward},
        {"Post", QStyle::SP_DialogApplyButton},  {"Cancel", QStyle::SP_DialogCancelButton},
        {"Refresh", QStyle::SP_BrowserReload},
    };
    // The index is both the position in the table and the Button value, so the table must keep the
    // order of the enumeration: a swapped row would show one caption and run another operation.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        QAction* action = addAction(style()->standardIcon(buttons[i].second), QString::fromLatin1(buttons[i].first));
        action->setObjectName(QStringLiteral("nb") + QString::fromLatin1(buttons[i].first));
        const auto button = static_cast<Button>(i);
        connect(action, &QAction::triggered, this, Guarded(onError, [this, button] { Click(button); }));
        actions_[i] = action;
    }
    UpdateButtons();
}

void DBNavigator::SetDataSource(TDataSource* source) {
    TDataLink::SetDataSource(source);
    UpdateButtons();
}

void DBNavigator::Click(Button button) {
    if (!Active()) return;
    TDataSet& dataSet = *DataSet();
    switch (button) {
    case nbFirst: dataSet.First(); break;
    case nbPrior: dataSet.Prior(); break;
    case nbNext: dataSet.Next(); break;
    case nbLast: dataSet.Last(); break;
    case nbPost: dataSet.Post(); break;
    case nbCancel: dataSet.Cancel(); break;
    case nbRefresh: dataSet.Refresh(); break;
    }
}

void DBNavigator::UpdateButtons() {
    // Every use of dataSet below comes after a test of active, which keeps the pointer from being
    // followed when no dataset is open. At the first record of a two-way dataset with more rows,
    // for example, First and Prior are disabled while Next and Last stay enabled.
    const bool active = Active();
    const TDataSet* dataSet = DataSet();
    const bool editing = active && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
    const bool back = active && !dataSet->IsUniDirectional() && !dataSet->Bof();
    const bool forward = active && !dataSet->Eof();
    actions_[nbFirst]->setEnabled(back);
    actions_[nbPrior]->setEnabled(back);
    actions_[nbNext]->setEnabled(forward);
    actions_[nbLast]->setEnabled(forward);
    actions_[nbPost]->setEnabled(editing);
    actions_[nbCancel]->setEnabled(editing);
    actions_[nbRefresh]->setEnabled(active && dataSet->CanRefresh() && !dataSet->IsUniDirectional());
}

} // namespace velmar
