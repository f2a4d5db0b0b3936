#pragma once

#include <string>
#include <string_view>
#include <utility>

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

// The statements of the grammar cases whose select list or criteria the model writes differently on purpose,
// with the text it builds: aliases with AS, names without the quotes a case-insensitive dialect does not
// need, a column standing alone as a condition compared with True, a double NOT dropped, and conditions in
// the order of the criteria grid's rows; null for the others.
inline const char16_t* RewrittenByTheSelectList(std::u16string_view text) {
    static const std::pair<std::u16string_view, const char16_t*> rewrites[] = {
        {u"SELECT a FROM (SELECT 1, 2) AS x (p, \"q\")", u"SELECT a FROM (SELECT 1, 2) AS x (p, q)"},
        {u"SELECT a FROM t WHERE flag", u"SELECT a FROM t WHERE flag = True"},
        {u"SELECT a b, c AS d, e 'f', g AS 'h' FROM t", u"SELECT a AS b, c AS d, e AS 'f', g AS 'h' FROM t"},
        {u"SELECT [a]]b], \"c\"\"d\", `e``f` FROM [t]", u"SELECT [a]]b], \"c\"\"d\", `e``f` FROM t"},
        {u"SELECT a FROM t WHERE NOT NOT a = 1", u"SELECT a FROM t WHERE a = 1"},
        {u"SELECT a FROM t WHERE EXISTS (SELECT 1) AND (a = 1 OR b <> 2)",
         u"SELECT a FROM t WHERE (a = 1 OR b <> 2) AND EXISTS (SELECT 1)"},
    };
    for (const auto& [written, built] : rewrites)
        if (text == written) return built;
    return nullptr;
}

} // namespace velmar::test
