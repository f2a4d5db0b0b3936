#pragma once

#include "querybuilder/QueryBuilderViews.h"

class QWidget;

namespace velmar {

class TacQueryBuilder;

// The dialogs that the builder's Qt views show for the model: the procedure-parameter dialog and the
// add-object dialog. The views of the diagram, the grid and the trees derive from it.
class TacQueryBuilderDialogViews : public IacQueryBuilderViews {
public:
    TacQueryBuilderDialogViews(TacQueryBuilder& builder, QWidget* window);

    std::unique_ptr<TacProcedureParams> CreateProcedureParams() override;

protected:
    TacQueryBuilder& Builder() const { return builder_; }
    QWidget* Window() const { return window_; }

private:
    TacQueryBuilder& builder_;
    QWidget* window_;
};

} // namespace velmar
