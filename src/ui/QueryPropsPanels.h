#pragma once

#include <initializer_list>
#include <string>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace velmar {

// The "SELECT Type" box that the dialects' query-properties dialogs share: panel pSelectType holding group
// gbSelectType with rbNone "Default", rbDistinct "DISTINCT" and rbAll "ALL".
struct TSelectTypeBox {
    TSelectTypeBox();
    // 0 Default, 1 DISTINCT, 2 ALL: the order of the dialogs' select types.
    void SetChoice(int choice) const;
    int Choice() const;

    QWidget* pSelectType;
    QRadioButton* rbNone;
    QRadioButton* rbDistinct;
    QRadioButton* rbAll;
};

// A panel holding one untitled group box that lays out the controls in a row (TOP n PERCENT, INTO name).
QWidget* RowPanel(const char* panelName, const char* boxName, std::initializer_list<QWidget*> controls);

// The row pTop of the LIMIT and OFFSET boxes, each with its count.
struct TLimitOffsetRow {
    TLimitOffsetRow();
    // The ticks are set without their toggled signals, so that one does not pass the other's old state on.
    void Show(bool limit, const std::string& limitText, bool offset, const std::string& offsetText) const;
    void Read(bool& limit, std::string& limitText, bool& offset, std::string& offsetText) const;

    QWidget* pTop;
    QCheckBox* cbLimit;
    QLineEdit* eLimit;
    QCheckBox* cbOffset;
    QLineEdit* eOffset;
};

} // namespace velmar
