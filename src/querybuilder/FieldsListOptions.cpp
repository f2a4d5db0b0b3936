/*
 * Owns the four column option objects and keeps a second, sorted view of them. The columns are
 * changed in place and not replaced, so the raw pointers in that view stay good as long as the
 * options live. DoChange sorts the view again before it passes the change on, so whoever is told
 * of it finds the new order.
 */
#include "querybuilder/FieldsListOptions.h"

#include <algorithm>
#include <array>

namespace velmar {
namespace {

constexpr std::array<const char*, 3> SortTypeNames{"flsNone", "flsName", "flsDescription"};

} // namespace

TacFieldsListOptions::TacFieldsListOptions()
    : TacUpdatablePersistent(nullptr), markColumnOptions_(std::make_unique<TacFieldsListMarkColumnOptions>(this)),
      nameColumnOptions_(std::make_unique<TacFieldsListNameColumnOptions>(this)),
      typeColumnOptions_(std::make_unique<TacFieldsListTypeColumnOptions>(this)),
      descriptionColumnOptions_(std::make_unique<TacFieldsListDescriptionColumnOptions>(this)) {
    // The columns set their defaults without a notification, so the first order has to be made
    // here.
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

std::vector<TacPublishedProperty> TacFieldsListOptions::PublishedProperties() {
    return {ObjectProperty("MarkColumnOptions", *markColumnOptions_),
            ObjectProperty("NameColumnOptions", *nameColumnOptions_),
            ObjectProperty("TypeColumnOptions", *typeColumnOptions_),
            ObjectProperty("DescriptionColumnOptions", *descriptionColumnOptions_),
            EnumProperty("SortType", sortType_, TacFieldsListSortType::flsNone, SortTypeNames),
            BoolProperty("KeyFieldsFirst", keyFieldsFirst_, true),
            BoolProperty("HideAsteriskItem", hideAsteriskItem_, false),
            BoolProperty("SelectAllFieldsByDefault", selectAllFieldsByDefault_, false)};
}

void TacFieldsListOptions::DoChange() {
    SortColumns();
    TacUpdatablePersistent::DoChange();
}

void TacFieldsListOptions::SortColumns() {
    // The list is refilled in this fixed order before each sort; sorting the previous result would
    // let columns of equal DrawOrder keep an order left over from earlier settings. With orders 0,
    // 1, 2 and 1 the result is mark, name, description, type.
    sortedColumns_ = {markColumnOptions_.get(), nameColumnOptions_.get(), typeColumnOptions_.get(),
                      descriptionColumnOptions_.get()};
    std::stable_sort(sortedColumns_.begin(), sortedColumns_.end(),
                     [](const auto* a, const auto* b) { return a->DrawOrder() < b->DrawOrder(); });
}

} // namespace velmar
