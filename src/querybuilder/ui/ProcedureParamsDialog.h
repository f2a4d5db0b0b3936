#pragma once

#include "querybuilder/ProcedureParams.h"
#include "ui/QBLocalizerForm.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace velmar {

// The "Edit Procedure Parameter Values" dialog over its model: the procedure name and "(", the entry for
// the arguments and ")" on one line.
class TacProcedureParamsDialog : public QDialog, public TacProcedureParams {
public:
    explicit TacProcedureParamsDialog(QWidget* parent = nullptr);

    TacQBLocalizerForm& Localizer() { return localizer_; }

    void done(int result) override;

protected:
    TModalResult ShowModal() override;

private:
    TacQBLocalizerForm localizer_;
    QLabel* lProcName_;
    QLineEdit* eParams_;
};

} // namespace velmar
