/*
 * Checks case changes, caseless comparison and trimming against small tables. The case functions
 * treat ASCII letters alone as having case, so bytes of other UTF-8 characters pass through
 * unchanged.
 */
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

TEST(StringUtilsTest, ChangesTheCaseOfAsciiLettersOnly) {
    // The last row holds the characters next to the letter ranges, which an off-by-one range check
    // would change.
    const struct {
        const char* Text;
        const char* Upper;
        const char* Lower;
    } cases[] = {
        {"", "", ""},
        {"Hello, World 123", "HELLO, WORLD 123", "hello, world 123"},
        {"straße Äpfel", "STRAßE ÄPFEL", "straße Äpfel"},
        {"[\\]^_`{|}~@", "[\\]^_`{|}~@", "[\\]^_`{|}~@"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperCase(c.Text), c.Upper);
        EXPECT_EQ(LowerCase(c.Text), c.Lower);
    }
}

TEST(StringUtilsTest, SameTextIgnoresAsciiCaseOnly) {
    EXPECT_TRUE(SameText("Select", "SELECT"));
    EXPECT_TRUE(SameText("", ""));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_FALSE(SameText("Ä", "ä"));
    // These two differ by 0x20, just as A and a do, so folding that masks this bit without
    // checking for letters would match them.
    EXPECT_FALSE(SameText("@", "`"));
}

TEST(StringUtilsTest, TrimRemovesControlCharactersAndSpaces) {
    using namespace std::string_literals;
    // The s suffix keeps embedded NULs, where a plain literal would end at the first one. Space
    // and control characters are trimmed at the ends, but the blank inside "a b" stays.
    const struct {
        std::string Text, Both, Left, Right;
    } cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {" \t\r\n a b \x01\x1f", "a b", "a b \x01\x1f", " \t\r\n a b"},
        {"\0x\0"s, "x", "x\0"s, "\0x"s},
        // A no-break space is text, not blank.
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.Text), c.Both);
        EXPECT_EQ(TrimLeft(c.Text), c.Left);
        EXPECT_EQ(TrimRight(c.Text), c.Right);
    }
}

} // namespace
} // namespace velmar
