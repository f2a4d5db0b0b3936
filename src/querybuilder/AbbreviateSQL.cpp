/*
 * Shortens SQL by replacing the two keywords first and cutting afterwards, so that a cut result is
 * 25 + 4 = 29 characters long.
 */
#include "querybuilder/AbbreviateSQL.h"

#include "sql/SQLTextHelpers.h"

namespace velmar {

std::u16string AbbreviateSQL(const std::u16string& text) {
    constexpr std::size_t kMaxLength = 25;
    std::u16string result = ReplaceTextW(text, u"SELECT ", u"SEL ", rfReplaceAll | rfIgnoreCase);
    result = ReplaceTextW(result, u" FROM ", u" FRM ", rfReplaceAll | rfIgnoreCase);
    if (result.size() > kMaxLength) result = result.substr(0, kMaxLength) + u" ...";
    return result;
}

} // namespace velmar
