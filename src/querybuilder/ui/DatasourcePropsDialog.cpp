/*
 * Lets the user edit a datasource's object name and alias in two line edits. ShowModel copies the
 * strings eObj and eAlias into the edits and ReadControls copies them back as typed, without
 * checking them.
 */
#include "querybuilder/ui/DatasourcePropsDialog.h"

#include "ui/DialogHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmar {

TacDatasourcePropsDialog::TacDatasourcePropsDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, u"TacDatasourcePropsForm", parent) {
    setWindowTitle("Datasource Properties");
    resize(356, 135);

    auto* pDatasource = Named<QWidget>("pDatasource");
    auto* fields = new QVBoxLayout(pDatasource);
    eObj_ = Named<QLineEdit>("eObj");
    eAlias_ = Named<QLineEdit>("eAlias");
    fields->addWidget(Named<QLabel>("lObject", "Object"));
    fields->addWidget(eObj_);
    fields->addWidget(Named<QLabel>("lAlias", "Alias"));
    fields->addWidget(eAlias_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pDatasource);
    layout->addStretch();
    layout->addWidget(OkCancelButtons(*this));

    for (const char* path : {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption",
                             "pDatasource.lObject.Caption", "pDatasource.lAlias.Caption"}) {
        Localizer().Properties().Add(path);
    }
    // Called last, when the widgets exist and the caption paths are registered.
    Localizer().Loaded();
}

void TacDatasourcePropsDialog::ReadControls() {
    eObj = eObj_->text().toStdU16String();
    eAlias = eAlias_->text().toStdU16String();
}

void TacDatasourcePropsDialog::ShowModel() {
    eObj_->setText(QString::fromStdU16String(eObj));
    eObj_->setReadOnly(eObjReadOnly);
    // A read-only name takes the button colour, so that it does not look like a field to type in.
    eObj_->setBackgroundRole(eObjReadOnly ? QPalette::Button : QPalette::Base);
    eAlias_->setText(QString::fromStdU16String(eAlias));
    // The alias gets the focus because it stays editable even when the object name is read-only.
    eAlias_->setFocus();
}

} // namespace velmar
