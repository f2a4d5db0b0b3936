#pragma once

#include <string>

namespace velmar::test {

// The shape of a loaded tree as the model builds it back: a SELECT without select items is built with "*",
// since the select list writes "*" whenever no row is output.
inline std::string AsBuiltByTheModel(const std::string& loadedShape) {
    std::string shape = loadedShape;
    for (const std::string empty : {"SelectItems,", "SelectItems}"}) {
        const std::string star = "SelectItems{SelectItemAllColumns}" + empty.substr(empty.size() - 1);
        for (std::size_t at = shape.find(empty); at != std::string::npos; at = shape.find(empty, at + star.size()))
            shape.replace(at, empty.size(), star);
    }
    return shape;
}

} // namespace velmar::test
