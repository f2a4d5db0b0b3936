/*
 * Covers ini text held in memory and the string lists that hold its lines. Content enters through
 * SetText or, as bytes, through LoadFromStream, and Dump flattens the sections into one list, so
 * that a single comparison checks names, lines and their order. Further tests write and delete
 * single entries, split text into lines and use the lists on their own as name and value pairs.
 */
#include "sql/WideStringMemIniFile.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmar {
namespace {

// The ini content as "[section]" followed by its lines, one text per line.
std::vector<std::string> Dump(const TacWideStringMemIniFile& ini) {
    std::vector<std::string> dump;
    for (const std::u16string& name : ini.SectionNames()) {
        dump.push_back("[" + Utf16ToUtf8(name) + "]");
        // The name comes from SectionNames, so the section is known to exist and the pointer is
        // used without a null check.
        const TacWideStrings* lines = ini.FindSection(name);
        for (int i = 0; i < lines->GetCount(); ++i) {
            dump.push_back(Utf16ToUtf8(lines->Get(i)));
        }
    }
    return dump;
}

// UTF-16 little-endian bytes after the mark FF FE.
std::string Utf16LittleEndian(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // The low byte goes first: U+043A becomes 3A 04. A surrogate pair goes out as its two code
        // units in turn.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

TEST(WideStringMemIniFileTest, ParsesIniText) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::string> expected;
    };
    // Empty lines are dropped, so a CR LF wrongly read as two breaks would not show in these
    // cases; the LineBreakLength checks further down catch that.
    const Case cases[] = {
        {"plain sections", u"[A]\nx=1\n[B]\ny=2\n", {"[A]", "x=1", "[B]", "y=2"}},
        {"CR LF", u"[A]\r\nx=1\r\ny=2", {"[A]", "x=1", "y=2"}},
        {"CR alone", u"[A]\rx=1\ry=2", {"[A]", "x=1", "y=2"}},
        {"form feed", u"[A]\fx=1\fy=2", {"[A]", "x=1", "y=2"}},
        {"next line U+0085", u"[A]\u0085x=1\u0085y=2", {"[A]", "x=1", "y=2"}},
        {"line separator U+2028", u"[A]\u2028x=1\u2028y=2", {"[A]", "x=1", "y=2"}},
        {"paragraph separator U+2029", u"[A]\u2029x=1\u2029y=2", {"[A]", "x=1", "y=2"}},
        {"LF CR is two breaks, with no empty line", u"[A]\n\rx=1", {"[A]", "x=1"}},
        {"the last line without a break", u"[A]\nx=last", {"[A]", "x=last"}},
        {"lines are trimmed but not around =", u"[A]\n \t x = 1 \t\n", {"[A]", "x = 1"}},
        {"empty lines and comments are skipped", u"[A]\n\n   \n; note\n  ;note\nx=1", {"[A]", "x=1"}},
        {"lines before the first section are dropped", u"x=0\n[A]\nx=1", {"[A]", "x=1"}},
        {"a section name is trimmed", u"[  A b  ]\nx=1", {"[A b]", "x=1"}},
        {"a repeated section continues", u"[A]\nx=1\n[B]\ny=2\n[A]\nz=3", {"[A]", "x=1", "z=3", "[B]", "y=2"}},
        {"section names are case-sensitive", u"[A]\nx=1\n[a]\ny=2", {"[A]", "x=1", "[a]", "y=2"}},
        {"a [ line without ] is an ordinary line", u"[A]\n[B\nx=1", {"[A]", "[B", "x=1"}},
        {"a surrogate pair is kept whole", u"[A]\nx=\U0001F600\u2028y=2", {"[A]", "x=\U0001F600", "y=2"}},
        {"an empty text", u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TacWideStringMemIniFile ini;
        ini.SetText(c.text);
        EXPECT_EQ(Dump(ini), c.expected);
    }
}

TEST(WideStringMemIniFileTest, SetTextKeepsEarlierContent) {
    TacWideStringMemIniFile ini;
    ini.SetText(u"[A]\nx=1");
    // A known section takes the new lines after its old ones, and an unknown one is added at the
    // end. Only Clear empties the content.
    ini.SetText(u"[A]\ny=2\n[B]\nz=3");
    EXPECT_EQ(Dump(ini), (std::vector<std::string>{"[A]", "x=1", "y=2", "[B]", "z=3"}));
    ini.Clear();
    EXPECT_TRUE(Dump(ini).empty());
}

TEST(WideStringMemIniFileTest, LoadsByByteOrderMark) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    // The lone byte 01 is half a code unit and is dropped. C3 opens a two-byte sequence that the
    // bracket cannot continue, so C3 alone becomes U+FFFD, written EF BF BD, and the bracket
    // survives.
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Ä]\nx=ü\n", {"[Ä]", "x=ü"}},
        {"UTF-8 without a mark", "[Ä]\nx=ü", {"[Ä]", "x=ü"}},
        {"UTF-16 little-endian", Utf16LittleEndian(u"[A]\nx=\u043A"), {"[A]", "x=\xD0\xBA"}},
        {"UTF-16 with a dangling last byte", Utf16LittleEndian(u"[A]\nx=y") + "\x01", {"[A]", "x=y"}},
        {"invalid UTF-8 becomes replacement characters", "[A]\nx=\xC3(", {"[A]", "x=\xEF\xBF\xBD("}},
        {"only a mark", "\xEF\xBB\xBF", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TacWideStringMemIniFile ini;
        std::istringstream stream(c.bytes);
        ini.LoadFromStream(stream);
        EXPECT_EQ(Dump(ini), c.expected);
    }
}

TEST(WideStringMemIniFileTest, WritesAndDeletesEntries) {
    TacWideStringMemIniFile ini;
    ini.SetText(u"[A]\nkey=1\nkey.1=2\nkey.Item0=3\nkeyboard=4\nother=5");
    // An existing key is replaced where it stands, while writing to an unknown section creates
    // that section.
    ini.WriteValue(u"A", u"other", u"6");
    ini.WriteValue(u"New", u"n", u"7");
    // Deleting key also takes key.1 and key.Item0, whose names go on with a dot; keyboard merely
    // shares the letters and stays.
    ini.DeleteKey(u"A", u"key");
    // A missing section is passed over and is not created by the attempt.
    ini.DeleteKey(u"Missing", u"key");
    EXPECT_EQ(Dump(ini), (std::vector<std::string>{"[A]", "keyboard=4", "other=6", "[New]", "n=7"}));
}

TEST(WideStringMemIniFileTest, SplitLinesCountsASurrogatePairAsOneStep) {
    const std::u16string text = u"a\U0001F600\nb";
    EXPECT_EQ(SplitLines(text), (std::vector<std::u16string>{u"a\U0001F600", u"b"}));
    // From index 0 the CR and LF count as one break of two units; from index 1 the LF is a break
    // by itself. Zero means that no break starts there.
    EXPECT_EQ(LineBreakLength(u"\r\n", 0), 2);
    EXPECT_EQ(LineBreakLength(u"\r\n", 1), 1);
    EXPECT_EQ(LineBreakLength(u"a", 0), 0);
}

TEST(WideStringsTest, NamesAndValues) {
    TacWideStrings list;
    list.Add(u"a=1=2");
    list.Add(u"plain");
    list.Add(u"=empty name");
    // Only the first equals sign separates, so the value keeps the second one. A line without the
    // sign is all name and has an empty value.
    EXPECT_EQ(list.GetName(0), u"a");
    EXPECT_EQ(list.GetValueFromIndex(0), u"1=2");
    EXPECT_EQ(list.GetName(1), u"plain");
    EXPECT_EQ(list.GetValueFromIndex(1), u"");
    EXPECT_EQ(list.IndexOfName(u""), 2);
    EXPECT_EQ(list.IndexOfName(u"A"), -1);
    // A name that is found has its line rewritten in place; the unknown b is appended as index 3,
    // which makes 4 the first index out of range.
    list.SetValue(u"a", u"3");
    list.SetValue(u"b", u"4");
    EXPECT_EQ(list.Get(0), u"a=3");
    EXPECT_EQ(list.Get(3), u"b=4");
    EXPECT_EQ(list.IndexOf(u"plain"), 1);
    EXPECT_THROW(list.Get(4), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
}

TEST(WideStringsTest, SortsByNameAsIntegers) {
    TacWideStrings list;
    for (const char16_t* text : {u"10=j", u"2=b", u"-1=z", u"0=a", u"7=g", u"1=x", u"3=c"}) {
        list.Add(text);
    }
    // Compared as text, 10 would come before 2; read as integers, the names also put -1 ahead of
    // 0.
    list.SortByName(CompareAsIntegers);
    std::vector<std::u16string> sorted;
    for (int i = 0; i < list.GetCount(); ++i) {
        sorted.push_back(list.Get(i));
    }
    EXPECT_EQ(sorted, (std::vector<std::u16string>{u"-1=z", u"0=a", u"1=x", u"2=b", u"3=c", u"7=g", u"10=j"}));
}

} // namespace
} // namespace velmar
