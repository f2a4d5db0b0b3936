#include "querybuilder/FieldsListOptions.h"

#include <algorithm>

namespace velmar {

TacFieldsListOptions::TacFieldsListOptions()
    : TacUpdatablePersistent(nullptr), markColumnOptions_(std::make_unique<TacFieldsListMarkColumnOptions>(this)),
      nameColumnOptions_(std::make_unique<TacFieldsListNameColumnOptions>(this)),
      typeColumnOptions_(std::make_unique<TacFieldsListTypeColumnOptions>(this)),
      descriptionColumnOptions_(std::make_unique<TacFieldsListDescriptionColumnOptions>(this)) {
    SortColumns();
}

TacFieldsListOptions::~TacFieldsListOptions() = default;

void TacFieldsListOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacFieldsListOptions& from) {
        SetMarkColumnOptions(from.MarkColumnOptions());
        SetNameColumnOptions(from.NameColumnOptions());
        SetTypeColumnOptions(from.TypeColumnOptions());
        SetDescriptionColumnOptions(from.DescriptionColumnOptions());
        SetSortType(from.SortType());
        SetHideAsteriskItem(from.HideAsteriskItem());
        SetSelectAllFieldsByDefault(from.SelectAllFieldsByDefault());
    });
}

void TacFieldsListOptions::DoChange() {
    SortColumns();
    TacUpdatablePersistent::DoChange();
}

void TacFieldsListOptions::SortColumns() {
    sortedColumns_ = {markColumnOptions_.get(), nameColumnOptions_.get(), typeColumnOptions_.get(),
                      descriptionColumnOptions_.get()};
    std::stable_sort(sortedColumns_.begin(), sortedColumns_.end(),
                     [](const auto* a, const auto* b) { return a->DrawOrder() < b->DrawOrder(); });
}

} // namespace velmar
