#pragma once

#include "querybuilder/DatasourcePropsForm.h"
#include "ui/PropertiesDialog.h"

class QLineEdit;

namespace velmar {

class UserDialogs;

// The "Datasource Properties" dialog over its model: the object line, editable only for a reference to a
// common table expression, and the alias; a refused OK shows the error and keeps the dialog open.
class TacDatasourcePropsDialog : public TacPropertiesDialog<TacDatasourcePropsForm> {
public:
    TacDatasourcePropsDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    QLineEdit* eObj_;
    QLineEdit* eAlias_;
};

} // namespace velmar
