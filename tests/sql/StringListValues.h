/*
 * Converts between TStringList and a vector of strings in both directions, item by item and in
 * order, so that an empty list gives an empty vector.
 */
#pragma once

#include "rtl/StringList.h"

#include <string>
#include <vector>

namespace velmar {

inline TStringList MakeStringList(const std::vector<std::string>& items) {
    TStringList list;
    for (const std::string& item : items) {
        list.Add(item);
    }
    return list;
}

inline std::vector<std::string> StringListItems(const TStringList& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) {
        items.push_back(list.Strings(i));
    }
    return items;
}

} // namespace velmar
