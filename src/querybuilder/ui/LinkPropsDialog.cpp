/*
 * Builds the link dialog's controls and moves values between them and the model fields inherited
 * from the form. The model's fields have the plain names and the widgets the same names with a
 * trailing underscore. ShowModel copies model to widgets and ReadControls copies the editable ones
 * back. The two check boxes also go through the model on a click, since changing one end may
 * change the other.
 */
#include "querybuilder/ui/LinkPropsDialog.h"

#include "ui/DialogHelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velmar {

namespace {

// An edit that shows text without letting the user change it; the button background role sets it
// apart from the editable expression.
QLineEdit* ReadOnlyEdit(const char* name) {
    auto* edit = Named<QLineEdit>(name);
    edit->setReadOnly(true);
    edit->setBackgroundRole(QPalette::Button);
    return edit;
}

} // namespace

TacLinkPropsDialog::TacLinkPropsDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, u"TacLinkPropsForm", parent) {
    setWindowTitle("Link Properties");
    setMinimumSize(358, 180);
    resize(352, 155);

    auto* pObjects = Named<QWidget>("pObjects");
    auto* objectsLayout = new QHBoxLayout(pObjects);
    objectsLayout->setContentsMargins(0, 0, 0, 0);
    // Builds one end of the link: its label above the object's name above its check box. The edit
    // and the box are passed in because the class keeps pointers to them, so they must be created
    // before this is called.
    const auto half = [&](const char* panel, const char* label, const char* caption, QLineEdit* edit, QCheckBox* box) {
        auto* widget = Named<QWidget>(panel);
        auto* layout = new QVBoxLayout(widget);
        layout->addWidget(Named<QLabel>(label, caption));
        layout->addWidget(edit);
        layout->addWidget(box);
        // Equal stretches give each end half of the width.
        objectsLayout->addWidget(widget, 1);
    };
    eLeftObj_ = ReadOnlyEdit("eLeftObj");
    eRightObj_ = ReadOnlyEdit("eRightObj");
    cbAllFromLeft_ = Named<QCheckBox>("cbAllFromLeft", "Select All From Left");
    cbAllFromRight_ = Named<QCheckBox>("cbAllFromRight", "Select All From Right");
    half("pLeftObj", "lLeftObject", "Left object", eLeftObj_, cbAllFromLeft_);
    half("pRightObj", "lRightObject", "Right object", eRightObj_, cbAllFromRight_);

    auto* pExpression = Named<QWidget>("pExpression");
    auto* expressionLayout = new QVBoxLayout(pExpression);
    expressionLayout->addWidget(Named<QLabel>("lJoinExpression", "Join expression"));
    eExpression_ = Named<QLineEdit>("eExpression");
    expressionLayout->addWidget(eExpression_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pObjects);
    layout->addWidget(pExpression);
    layout->addStretch();
    layout->addWidget(OkCancelButtons(*this));

    // The click is first stored in the model, then the model's handler runs, and the other box is
    // refreshed from whatever the handler left there. The clicked signal comes from user action
    // and not from setChecked, so refreshing the other box does not set off its handler in turn.
    connect(cbAllFromLeft_, &QCheckBox::clicked, this, GuardedSlot([this] {
                cbAllFromLeft = cbAllFromLeft_->isChecked();
                cbAllFromLeftClick();
                cbAllFromRight_->setChecked(cbAllFromRight);
            }));
    // The mirror image of the left box's handler: the right value goes in, the left one is read
    // back.
    connect(cbAllFromRight_, &QCheckBox::clicked, this, GuardedSlot([this] {
                cbAllFromRight = cbAllFromRight_->isChecked();
                cbAllFromRightClick();
                cbAllFromLeft_->setChecked(cbAllFromLeft);
            }));

    // The language files carry the join expression's label too, so it is translated with the others.
    for (const char* path :
         {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption", "pObjects.pLeftObj.lLeftObject.Caption",
          "pObjects.pLeftObj.cbAllFromLeft.Caption", "pObjects.pRightObj.lRightObject.Caption",
          "pObjects.pRightObj.cbAllFromRight.Caption", "pExpression.lJoinExpression.Caption"}) {
        // The paths spell out the nesting of the object names given above, for example pObjects,
        // pLeftObj, lLeftObject, so renaming a control means changing its path too.
        Localizer().Properties().Add(path);
    }
    // Called last, once the controls exist and their paths are registered.
    Localizer().Loaded();
}

// The two object names are left out, as their edits are read-only and the model's values cannot
// have changed through them.
void TacLinkPropsDialog::ReadControls() {
    cbAllFromLeft = cbAllFromLeft_->isChecked();
    cbAllFromRight = cbAllFromRight_->isChecked();
    eExpression = eExpression_->text().toStdU16String();
}

void TacLinkPropsDialog::ShowModel() {
    eLeftObj_->setText(QString::fromStdU16String(eLeftObj));
    eRightObj_->setText(QString::fromStdU16String(eRightObj));
    cbAllFromLeft_->setChecked(cbAllFromLeft);
    cbAllFromRight_->setChecked(cbAllFromRight);
    // Whether each box can be used is the model's decision; a disabled box still shows its checked
    // state.
    cbAllFromLeft_->setEnabled(cbAllFromLeftEnabled);
    cbAllFromRight_->setEnabled(cbAllFromRightEnabled);
    eExpression_->setText(QString::fromStdU16String(eExpression));
    // The expression is the only text the user can edit here, so typing can start there at once.
    eExpression_->setFocus();
}

} // namespace velmar
