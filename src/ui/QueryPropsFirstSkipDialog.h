#pragma once

#include "ui/PropertiesDialog.h"
#include "ui/QueryPropsPanels.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace velmar {

// Where a FIRST/SKIP dialog shows the select mode: above or below the row-limit box.
enum class TSelectTypePlace { AboveFirstSkip, BelowFirstSkip };

// The "Query Properties" dialog over a FIRST/SKIP form model (a TacQueryPropsFirstSkipForm of the query
// model): the select-mode box and the row pTop with cbFirst, eFirst, cbSkip and eSkip. The entries pass to the
// model and back as the user typed them. A refused OK shows the error and keeps the dialog open.
template <class Form>
class TacQueryPropsFirstSkipDialog : public TacPropertiesDialog<Form> {
public:
    TacQueryPropsFirstSkipDialog(UserDialogs& dialogs, std::u16string formClassName, const char* selectTypeCaption,
                                 TSelectTypePlace place, QWidget* parent = nullptr)
        : TacPropertiesDialog<Form>(dialogs, std::move(formClassName), parent) {
        this->setWindowTitle("Query Properties");
        selectType_.pSelectType->template findChild<QGroupBox*>("gbSelectType")->setTitle(selectTypeCaption);

        auto* groupBox1 = Named<QGroupBox>("GroupBox1");
        (new QVBoxLayout(row_.pTop))->addWidget(groupBox1);
        auto* row = new QHBoxLayout(groupBox1);
        for (QWidget* control : std::initializer_list<QWidget*>{row_.cbFirst, row_.eFirst, row_.cbSkip, row_.eSkip})
            row->addWidget(control);

        auto* layout = new QVBoxLayout(this);
        const bool above = place == TSelectTypePlace::AboveFirstSkip;
        layout->addWidget(above ? selectType_.pSelectType : row_.pTop);
        layout->addWidget(above ? row_.pTop : selectType_.pSelectType);
        layout->addWidget(OkCancelButtons(*this));

        QObject::connect(row_.cbFirst, &QCheckBox::toggled, this, this->GuardedSlot([this] { cbFirstClick(); }));
        QObject::connect(row_.cbSkip, &QCheckBox::toggled, this, this->GuardedSlot([this] { cbFirstClick(); }));

        // The other captions are SQL words and stay as they are.
        for (const char* path :
             {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption", "pSelectType.gbSelectType.rbNone.Caption"})
            this->Localizer().Properties().Add(path);
        this->Localizer().Loaded();
    }

protected:
    void ShowModel() override {
        selectType_.SetChoice(static_cast<int>(this->SelectType));
        row_.eFirst->setText(QString::fromStdU16String(this->eFirst));
        row_.eSkip->setText(QString::fromStdU16String(this->eSkip));
        {
            const QSignalBlocker firstBlocker(row_.cbFirst);
            const QSignalBlocker skipBlocker(row_.cbSkip);
            row_.cbFirst->setChecked(this->cbFirst);
            row_.cbSkip->setChecked(this->cbSkip);
        }
        cbFirstClick();
    }

    void ReadControls() override {
        this->SelectType = static_cast<typename Form::TSelectType>(selectType_.Choice());
        this->cbFirst = row_.cbFirst->isChecked();
        this->eFirst = row_.eFirst->text().toStdU16String();
        this->cbSkip = row_.cbSkip->isChecked();
        this->eSkip = row_.eSkip->text().toStdU16String();
    }

private:
    void cbFirstClick() {
        this->cbFirst = row_.cbFirst->isChecked();
        this->cbSkip = row_.cbSkip->isChecked();
        row_.eFirst->setEnabled(this->eFirstEnabled());
        row_.cbSkip->setEnabled(this->cbSkipEnabled());
        row_.eSkip->setEnabled(this->eSkipEnabled());
    }

    // The row-limit controls, apart from the model's fields of the same names.
    struct {
        QWidget* pTop = Named<QWidget>("pTop");
        QCheckBox* cbFirst = Named<QCheckBox>("cbFirst", "FIRST");
        QLineEdit* eFirst = Named<QLineEdit>("eFirst", "0");
        QCheckBox* cbSkip = Named<QCheckBox>("cbSkip", "SKIP");
        QLineEdit* eSkip = Named<QLineEdit>("eSkip", "0");
    } row_;
    TSelectTypeBox selectType_;
};

} // namespace velmar
