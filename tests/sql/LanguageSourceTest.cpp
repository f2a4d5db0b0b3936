/*
 * Checks how a language source turns ini text into texts, lists and general settings, and how it
 * writes them back. Most tests load a small ini text into the fixture's source and read it again;
 * the last one opens the English resource. A text may be spread over numbered lines and a list
 * over numbered items, so the cases centre on which entries belong to a key, in what order they
 * are joined and what the defaults fill in. The charset setting matters for byte strings, since it
 * selects the code page they are converted with.
 */
#include "sql/language/LanguageSource.h"

#include "sql/StringListValues.h"

#include "rtl/Unicode.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

class LanguageSourceTest : public ::testing::Test {
protected:
    // A source holding the given ini text (UTF-8), with its general settings read.
    void Load(const std::string& text) {
        // The text has to be in place before the settings are read, because LoadGeneralSettings
        // takes the charset and direction from it.
        source.IniFile().SetText(Utf8ToUtf16(text));
        source.LoadGeneralSettings();
    }
    // The default "?" marks an entry that was not found and keeps it apart from an entry with an
    // empty value, which reads as an empty text.
    std::string Read(const std::string& section, const std::string& key, const std::string& defaultText = "?") {
        return Utf16ToUtf8(source.ReadWideString(Utf8ToUtf16(section), Utf8ToUtf16(key), Utf8ToUtf16(defaultText)));
    }

    // GoogleTest builds a new fixture for each test, so this source is shared by the rows of one
    // table but not between tests.
    TacQBLanguageSourceIniFile source{u"Test"};
};

TEST_F(LanguageSourceTest, ReadsEntriesAndNumberedLines) {
    struct Case {
        const char* name;
        std::string lines;
        std::string expected;
    };
    const Case cases[] = {
        {"a plain entry", "key=text", "text"},
        {"nothing is trimmed after =", "key=  text", "  text"},
        {"the value keeps later = signs", "key=a=b", "a=b"},
        {"numbered lines are joined by CR LF", "key.0=Error executing query:\nkey.1=%0:s\nkey.2=Message:\nkey.3=%1:s",
         "Error executing query:\r\n%0:s\r\nMessage:\r\n%1:s"},
        {"lines in any order", "key.2=c\nkey.0=a\nkey.1=b", "a\r\nb\r\nc"},
        {"a missing index is an empty line", "key.0=a\nkey.2=c", "a\r\n\r\nc"},
        {"a missing first line", "key.1=b", "\r\nb"},
        {"a plain entry is line 0", "key=x\nkey.1=y", "x\r\ny"},
        {"a missing key", "other=1", "?"},
        {"keys compare exactly", "KEY=1", "?"},
        {"a longer key is another entry", "keyboard=1\nkey1=2", "?"},
        {"a suffix that is no integer is not a line", "key.x=1\nkey.Item0=2", "?"},
        {"list items are not lines of the text", "key=a\nkey.Item0=b", "a"},
        {"an empty value", "key=", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is reused for each row; emptying it keeps entries of the row before from
        // answering for this one.
        source.IniFile().Clear();
        Load("[S]\n" + c.lines);
        EXPECT_EQ(Read("S", "key"), c.expected);
    }
}

// Missing lines up to the highest index are empty lines; an index past the last a text may have is no line,
// so a language file cannot make a text of billions of them.
TEST_F(LanguageSourceTest, LineIndexesEndAt9999) {
    Load("[S]\nkey.0=a\nkey.9999=b\nkey.10000=c\nkey.2000000000=d");
    const std::string text = Read("S", "key");
    std::string expected = "a";
    for (int i = 0; i < 9999; ++i) expected += "\r\n";
    EXPECT_EQ(text, expected + "b");
}

TEST_F(LanguageSourceTest, AMissingSectionGivesTheDefault) {
    Load("[S]\nkey=1");
    // Section names compare exactly, so s does not find [S].
    EXPECT_EQ(Read("s", "key", "default"), "default");
    EXPECT_EQ(Read("Other", "key", "default"), "default");
}

TEST_F(LanguageSourceTest, ReadsListsAgainstTheDefaultList) {
    struct Case {
        const char* name;
        std::string lines;
        std::vector<std::string> defaults;
        std::vector<std::string> expected;
    };
    // The default list fixes the length of the result, and an item's index only ranks it. Item5=F
    // and Item2=C are sorted to C, F and take positions 0 and 1 of three, which leaves d2 in the
    // last place.
    const Case cases[] = {
        {"items by index, the rest from the defaults",
         "key.Item1=B\nkey.Item0=A",
         {"d0", "d1", "d2"},
         {"A", "B", "d2"}},
        {"items beyond the default list are dropped",
         "key.Item0=A\nkey.Item1=B\nkey.Item2=C",
         {"d0", "d1"},
         {"A", "B"}},
        {"items fill positions in index order", "key.Item5=F\nkey.Item2=C", {"d0", "d1", "d2"}, {"C", "F", "d2"}},
        {"no items", "key=plain", {"d0"}, {"d0"}},
        {"no default list", "key.Item0=A", {}, {}},
        {"other keys' items", "key2.Item0=A\nkey.Itemx=B", {"d0"}, {"d0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.IniFile().Clear();
        Load("[S]\n" + c.lines);
        TStringList destination = MakeStringList({"stale"});
        const TStringList defaults = MakeStringList(c.defaults);
        source.ReadStrings(u"S", u"key", destination, &defaults);
        EXPECT_EQ(StringListItems(destination), c.expected);
    }
    TStringList destination = MakeStringList({"stale"});
    source.ReadStrings(u"S", u"key", destination, nullptr);
    EXPECT_EQ(destination.Count(), 0);
}

TEST_F(LanguageSourceTest, GeneralSettings) {
    struct Case {
        const char* settings;
        std::uint8_t charset;
        int codePage;
        std::uint8_t biDiMode;
    };
    // Three rules meet here. A charset without a code page of its own in this table, such as
    // SYMBOL_CHARSET, gives 1250, and an unknown name falls back to DEFAULT_CHARSET. Arabic and
    // Hebrew read right to left unless BiDiMode says otherwise. A BiDiMode that is present but not
    // recognised, such as sideways, gives right to left.
    const Case cases[] = {
        {"", DEFAULT_CHARSET, 1250, bdLeftToRight},
        {"CharSet=ANSI_CHARSET", ANSI_CHARSET, 1252, bdLeftToRight},
        {"CharSet=russian_charset", RUSSIAN_CHARSET, 1251, bdLeftToRight},
        {"CharSet=EASTEUROPE_CHARSET", EASTEUROPE_CHARSET, 1250, bdLeftToRight},
        {"CharSet=GB2312_CHARSET", GB2312_CHARSET, 936, bdLeftToRight},
        {"CharSet=SHIFTJIS_CHARSET", SHIFTJIS_CHARSET, 932, bdLeftToRight},
        {"CharSet=TURKISH_CHARSET", TURKISH_CHARSET, 1254, bdLeftToRight},
        {"CharSet=JOHAB_CHARSET", JOHAB_CHARSET, 1361, bdLeftToRight},
        {"CharSet=THAI_CHARSET", THAI_CHARSET, 874, bdLeftToRight},
        {"CharSet=SYMBOL_CHARSET", SYMBOL_CHARSET, 1250, bdLeftToRight},
        {"CharSet=OEM_CHARSET", OEM_CHARSET, 1250, bdLeftToRight},
        {"CharSet=KLINGON_CHARSET", DEFAULT_CHARSET, 1250, bdLeftToRight},
        {"CharSet=ARABIC_CHARSET", ARABIC_CHARSET, 1256, bdRightToLeft},
        {"CharSet=HEBREW_CHARSET", HEBREW_CHARSET, 1255, bdRightToLeft},
        {"CharSet=ARABIC_CHARSET\nBiDiMode=BiDiLeftToRight", ARABIC_CHARSET, 1256, bdLeftToRight},
        {"CharSet=ARABIC_CHARSET\nBiDiMode=bidilefttoright", ARABIC_CHARSET, 1256, bdLeftToRight},
        {"BiDiMode=BiDiRightToLeft", DEFAULT_CHARSET, 1250, bdRightToLeft},
        {"BiDiMode=sideways", DEFAULT_CHARSET, 1250, bdRightToLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // A new source for each row, so a charset or direction left from an earlier row cannot
        // hide a setting that was not read.
        TacQBLanguageSourceIniFile fresh(u"Fresh");
        fresh.IniFile().SetText(Utf8ToUtf16(std::string("[General Settings]\n") + c.settings));
        fresh.LoadGeneralSettings();
        EXPECT_EQ(fresh.CharSet(), c.charset);
        EXPECT_EQ(fresh.GetCodePage(), c.codePage);
        EXPECT_EQ(fresh.BiDiMode(), c.biDiMode);
    }
}

TEST_F(LanguageSourceTest, AnsiReadsUseTheSourceCodePage) {
    // The file text is Unicode; ReadString converts it with the page of the charset, here 1251, so
    // the six letters come back as six bytes.
    Load("[General Settings]\nCharSet=RUSSIAN_CHARSET\n[S]\nkey=Привет\n");
    EXPECT_EQ(source.ReadString(u"S", u"key", ""), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(source.ReadString(u"S", u"missing", "\xE4\xE0"), "\xE4\xE0") << "the default goes through the page";
    EXPECT_EQ(source.ReadString(u"S", u"missing", ""), "");

    // Writing goes the other way: the bytes C4 and E0 are decoded with page 1251 and stored as the
    // two letters read back below.
    source.WriteString(u"S", u"written", "\xC4\xE0");
    EXPECT_EQ(Read("S", "written"), "Да");
}

TEST_F(LanguageSourceTest, WritesTextsAndLists) {
    // The entry keyboard only begins with key. It must survive both the rewriting and the deletion
    // of key.
    Load("[S]\nkey=old\nkey.1=old\nkeyboard=kept");
    source.WriteWideString(u"S", u"key", u"one\r\ntwo\r\nthree");
    EXPECT_EQ(Read("S", "key"), "one\r\ntwo\r\nthree");
    // A shorter text has to remove the numbered lines of the longer one; if they stayed, the next
    // read would join them to the new text.
    source.WriteWideString(u"S", u"key", u"single");
    EXPECT_EQ(Read("S", "key"), "single");
    EXPECT_EQ(Read("S", "keyboard"), "kept");

    source.WriteStrings(u"S", u"list", MakeStringList({"a", "b", "c"}));
    // The old items must go as well. If b had stayed, it would fill the second position, where d1
    // is expected.
    source.WriteStrings(u"S", u"list", MakeStringList({"x"}));
    TStringList destination;
    const TStringList defaults = MakeStringList({"d0", "d1"});
    source.ReadStrings(u"S", u"list", destination, &defaults);
    EXPECT_EQ(StringListItems(destination), (std::vector<std::string>{"x", "d1"}));

    source.DeleteStrings(u"S", u"list");
    source.ReadStrings(u"S", u"list", destination, &defaults);
    EXPECT_EQ(StringListItems(destination), StringListItems(defaults));

    source.DeleteKey(u"S", u"key");
    EXPECT_EQ(Read("S", "key"), "?");
    EXPECT_EQ(Read("S", "keyboard"), "kept");
}

TEST(LanguageResourceTest, ReadsTheEnglishFileAndRejectsAMissingResource) {
    // The resource is found under a lower-case name, although the manager's test asks for it in
    // capitals.
    TacQBLanguageSourceResource english(u"English", "english.lng", "LANGUAGE");
    EXPECT_EQ(english.CharSet(), ANSI_CHARSET);
    EXPECT_EQ(english.BiDiMode(), bdLeftToRight);
    EXPECT_EQ(english.ReadWideString(u"Query Builder", u"acQBErrorExecQuery", u""),
              u"Error executing query:\r\n%0:s\r\nMessage:\r\n%1:s");
    // The file's text lacks the leading blank of the built-in default, so this value can only come
    // from the file. The empty default given here would expose a missing entry.
    EXPECT_EQ(english.ReadWideString(u"Query Builder", u"acQBUnexpectedToken", u""), u"Unexpected token \"%s\"");
    EXPECT_EQ(english.ReadWideString(u"Query Builder", u"acQBBadSelectStatement", u""), u"Invalid SELECT statement");

    // A try block is used in place of EXPECT_THROW because the message is checked too; FAIL covers
    // the case where nothing is thrown.
    try {
        TacQBLanguageSourceResource missing(u"Klingon", "KLINGON.LNG", "LANGUAGE");
        FAIL() << "a missing resource was accepted";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource KLINGON.LNG not found");
    }
}

} // namespace
} // namespace velmar
