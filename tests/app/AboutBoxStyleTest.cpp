/*
 * Checks how a style name becomes a toolbar style. AboutBoxStyle turns a name it does not know
 * into Luna, while ToolBarStyleFromName returns an empty optional, so its caller can tell an
 * unknown name from a real Luna.
 */
#include "app/AboutBoxStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar {
namespace {

struct StyleCase {
    const char* Value;
    TToolBarStyle Expected;
};

class AboutBoxStyleTest : public testing::TestWithParam<StyleCase> {};

TEST_P(AboutBoxStyleTest, WindowValueChoosesTheStyle) {
    EXPECT_EQ(AboutBoxStyle(GetParam().Value), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AboutBoxStyleTest,
    testing::Values(
        StyleCase{"psOffice2003Blue", bsOffice2003Blue}, StyleCase{"psOffice2003Silver", bsOffice2003Silver},
        StyleCase{"psOffice2003Olive", bsOffice2003Olive}, StyleCase{"psOffice2003Classic", bsOffice2003Classic},
        StyleCase{"psOffice2007Luna", bsOffice2007Luna}, StyleCase{"psOffice2007Obsidian", bsOffice2007Obsidian},
        StyleCase{"psWindowsXP", bsWindowsXP}, StyleCase{"psOffice2007Silver", bsOffice2007Silver},
        // Anything else falls back to Luna: no value, another case, the styler's own names.
        StyleCase{"", bsOffice2007Luna}, StyleCase{"psoffice2007obsidian", bsOffice2007Luna},
        StyleCase{"PSWINDOWSXP", bsOffice2007Luna}, StyleCase{"bsOffice2003Blue", bsOffice2007Luna},
        StyleCase{" psWindowsXP", bsOffice2007Luna}),
    [](const auto& test) {
        std::string name = std::string("value_") + test.param.Value;
        // GoogleTest takes only letters, digits and underscores in a test name, so the blank in "
        // psWindowsXP" becomes '_'. The cast keeps a negative char out of isalnum.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        // The index keeps names unique even if two values map alike; the empty value, ninth in the
        // list, gives "value__8".
        return name + "_" + std::to_string(test.index);
    });

TEST(ToolBarStyleFromNameTest, UnknownNamesGiveNothing) {
    EXPECT_FALSE(ToolBarStyleFromName("psOffice2007Luna ").has_value());
    EXPECT_FALSE(ToolBarStyleFromName("").has_value());
}

} // namespace
} // namespace velmar
