#pragma once

#include <cstdint>

namespace velmar {

// The order of a datasource's fields: metadata order, by name, or by description.
enum class TacFieldsListSortType : std::uint8_t { flsNone, flsName, flsDescription };

// What the datasources read of the settings of their windows' fields lists.
struct TacFieldsListOptions {
    TacFieldsListSortType SortType = TacFieldsListSortType::flsNone;
    // Primary-key fields stand first, in the order the sort gave them.
    bool KeyFieldsFirst = true;
    // No "*" row for a datasource.
    bool HideAsteriskItem = false;
    struct TDescriptionColumnOptions {
        // Sorting by description uses the long description.
        bool ShowLongDescription = false;
    } DescriptionColumnOptions;
};

} // namespace velmar
