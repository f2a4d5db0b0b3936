/*
 * Carries the position, text and items for editing one cell of a row, and writes the edited text
 * back. The row is not owned: its destroy notification clears the pointer, after which
 * SetExpression throws instead of reaching a dead row.
 */
#include "querybuilder/ExpressionBuilderParams.h"

#include "querybuilder/SelectItem.h"
#include "rtl/Exception.h"

namespace velmar {

TacExpressionBuilderParams::TacExpressionBuilderParams(TacSelectItem& row, int columnIndex, int left, int top,
                                                       int width, int height, std::u16string text,
                                                       std::vector<std::u16string> items)
    : row_(&row),
      columnIndex_(columnIndex),
      left_(left),
      top_(top),
      width_(width),
      height_(height),
      text_(std::move(text)),
      items_(std::move(items)) {
    // The callback captures this, so it must be removed before the object goes; the destructor
    // does that through Invalidate.
    rowGoneToken_ = row.DestroyNotification().Add([this](TacQueryBuilderControlOwner*) { Invalidate(); });
}

TacExpressionBuilderParams::~TacExpressionBuilderParams() { Invalidate(); }

void TacExpressionBuilderParams::Invalidate() {
    // Makes a second call do nothing, as when the destructor runs after the row has gone.
    if (row_ == nullptr) return;
    row_->DestroyNotification().Remove(rowGoneToken_);
    row_ = nullptr;
}

void TacExpressionBuilderParams::CheckValid() const {
    if (row_ == nullptr) throw Exception("This TacExpressionBuilderParams object is not valid.");
}

void TacExpressionBuilderParams::SetExpression(const std::u16string& text) {
    CheckValid();
    // Column index -1 stands for the row's expression; other values are passed on as the index of
    // a criterion.
    if (columnIndex_ == -1)
        row_->SetExpressionText(text);
    else
        row_->SetCriterionText(columnIndex_, text);
}

} // namespace velmar
