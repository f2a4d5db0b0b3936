#pragma once

#include "querybuilder/FieldsListColumnOptions.h"

#include <array>
#include <cstdint>
#include <memory>

namespace velmar {

// The order of a datasource's fields: metadata order, by name, or by description.
enum class TacFieldsListSortType : std::uint8_t { flsNone, flsName, flsDescription };

// The settings of the datasource windows' fields lists: the four columns and the order of the fields. The
// builder sorts every datasource's fields again when they change.
class TacFieldsListOptions : public TacUpdatablePersistent {
public:
    TacFieldsListOptions();
    ~TacFieldsListOptions() override;
    std::string ClassName() const override { return "TacFieldsListOptions"; }
    // Leaves KeyFieldsFirst as it is.
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // The columns; setting one copies it into the owned one.
    TacFieldsListMarkColumnOptions& MarkColumnOptions() const { return *markColumnOptions_; }
    void SetMarkColumnOptions(const TacFieldsListMarkColumnOptions& value) { markColumnOptions_->Assign(value); }
    TacFieldsListNameColumnOptions& NameColumnOptions() const { return *nameColumnOptions_; }
    void SetNameColumnOptions(const TacFieldsListNameColumnOptions& value) { nameColumnOptions_->Assign(value); }
    TacFieldsListTypeColumnOptions& TypeColumnOptions() const { return *typeColumnOptions_; }
    void SetTypeColumnOptions(const TacFieldsListTypeColumnOptions& value) { typeColumnOptions_->Assign(value); }
    TacFieldsListDescriptionColumnOptions& DescriptionColumnOptions() const { return *descriptionColumnOptions_; }
    void SetDescriptionColumnOptions(const TacFieldsListDescriptionColumnOptions& value) {
        descriptionColumnOptions_->Assign(value);
    }
    // The four columns in drawing order: by DrawOrder, columns of equal order as mark, name, type, description.
    const std::array<TacFieldsListBaseColumnOptions*, 4>& SortedColumns() const { return sortedColumns_; }

    // Sorting by description uses the long description when the description column shows it.
    TacFieldsListSortType SortType() const { return sortType_; }
    void SetSortType(TacFieldsListSortType value) { SetOption(sortType_, value); }
    // Primary-key fields stand first, in the order the sort gave them.
    bool KeyFieldsFirst() const { return keyFieldsFirst_; }
    void SetKeyFieldsFirst(bool value) { SetOption(keyFieldsFirst_, value); }
    // No \"*\" row for a datasource.
    // No "*" row for a datasource, in its window or the grid.
    bool HideAsteriskItem() const { return hideAsteriskItem_; }
    void SetHideAsteriskItem(bool value) { SetOption(hideAsteriskItem_, value); }
    // A datasource added from the metadata tree gets all its fields as output columns.
    bool SelectAllFieldsByDefault() const { return selectAllFieldsByDefault_; }
    void SetSelectAllFieldsByDefault(bool value) { SetOption(selectAllFieldsByDefault_, value); }

protected:
    void DoChange() override;

private:
    void SortColumns();

    std::unique_ptr<TacFieldsListMarkColumnOptions> markColumnOptions_;
    std::unique_ptr<TacFieldsListNameColumnOptions> nameColumnOptions_;
    std::unique_ptr<TacFieldsListTypeColumnOptions> typeColumnOptions_;
    std::unique_ptr<TacFieldsListDescriptionColumnOptions> descriptionColumnOptions_;
    std::array<TacFieldsListBaseColumnOptions*, 4> sortedColumns_{};
    TacFieldsListSortType sortType_ = TacFieldsListSortType::flsNone;
    bool keyFieldsFirst_ = true;
    bool hideAsteriskItem_ = false;
    bool selectAllFieldsByDefault_ = false;
};

} // namespace velmar
