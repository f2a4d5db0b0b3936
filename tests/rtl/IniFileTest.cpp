/*
 * Exercises TIniFile on real files in a temporary folder. A test writes exact bytes, opens a
 * TIniFile on the path, then either reads values from the object or changes them and compares the
 * file byte for byte. No save call follows the writes, so the comparisons also require a change to
 * be on disk when the call returns. Some tests open a second TIniFile on the same path to see what
 * the saved bytes mean rather than what the first object remembers.
 */
#include "rtl/IniFile.h"

#include "rtl/Files.h"
#include "rtl/StringList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmar {
namespace {

// [STYLER] at the end repeats [styler] with another Window, so a lookup that took the last match
// would show up. The comment line under [Other] has an equals sign, which catches a reader that
// splits at it before looking for the semicolon.
const std::string kSample = "; about box settings\r\n"
                            "[styler]\r\n"
                            "Window = psOffice2007Luna\r\n"
                            "Quoted=\"  spaced  \"\r\n"
                            "Single='x'\r\n"
                            "Count=42\r\n"
                            "Hex=0x1F\r\n"
                            "Dollar=$10\r\n"
                            "Bad=12abc\r\n"
                            "Flag=1\r\n"
                            "Off=0\r\n"
                            "\r\n"
                            "[Other]\r\n"
                            "; a comment = not a key\r\n"
                            "key=value\r\n"
                            "[Empty]\r\n"
                            "[STYLER]\r\n"
                            "Window=second\r\n";

std::vector<std::string> LinesOf(const TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
}

class IniFileTest : public testing::Test {
protected:
    test::TempFolder dir;

    // The file name is fixed, so a second call in the same test overwrites the first file, as the
    // loop in ReadsEveryKindOfFile does.
    std::string WriteSample(const std::string& text = kSample) {
        WriteFileBytes(dir.File("VelmarmailX.ini"), text);
        return dir.File("VelmarmailX.ini");
    }
};

TEST_F(IniFileTest, ReadsStringsIgnoringCaseOfNames) {
    const TIniFile ini(WriteSample());
    struct Case {
        const char* Section;
        const char* Ident;
        const char* Expected;
    };
    // The enclosing quotes come off a value while the blanks inside them stay. The last row asks
    // for the text left of the equals sign in the comment line and must get the default.
    for (const Case& c : {Case{"styler", "Window", "psOffice2007Luna"}, Case{"STYLER", "window", "psOffice2007Luna"},
                          Case{"styler", "Quoted", "  spaced  "}, Case{"styler", "Single", "x"},
                          Case{"other", "KEY", "value"}, Case{"styler", "Missing", "default"},
                          Case{"nosuch", "Window", "default"}, Case{"other", "; a comment", "default"}})
        EXPECT_EQ(ini.ReadString(c.Section, c.Ident, "default"), c.Expected) << c.Section << "/" << c.Ident;
}

TEST_F(IniFileTest, ReadsIntegersAndBooleans) {
    const TIniFile ini(WriteSample());
    struct Case {
        const char* Ident;
        int Integer;
        bool BoolWithTrueDefault;
        bool BoolWithFalseDefault;
    };
    // Text that is not a number as a whole gives the default: 12abc reads as 7, not 12. Both 0x1F
    // (31) and $10 (16) are hexadecimal. A non-zero number such as 42 is true, while Bad and
    // Missing follow whichever default was passed.
    for (const Case& c : {Case{"Count", 42, true, true}, Case{"Hex", 31, true, true}, Case{"Dollar", 16, true, true},
                          Case{"Bad", 7, true, false}, Case{"Missing", 7, true, false}, Case{"Flag", 1, true, true},
                          Case{"Off", 0, false, false}}) {
        EXPECT_EQ(ini.ReadInteger("styler", c.Ident, 7), c.Integer) << c.Ident;
        EXPECT_EQ(ini.ReadBool("styler", c.Ident, true), c.BoolWithTrueDefault) << c.Ident;
        EXPECT_EQ(ini.ReadBool("styler", c.Ident, false), c.BoolWithFalseDefault) << c.Ident;
    }
}

TEST_F(IniFileTest, ReadsEveryKindOfFile) {
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    // The row with the byte order mark also lacks a final line break, so the last line must count
    // without one.
    for (const Case& c : {Case{"CrLf", "[styler]\r\nWindow=Obsidian\r\n"}, Case{"Lf", "[styler]\nWindow=Obsidian\n"},
                          Case{"ByteOrderMark", "\xEF\xBB\xBF[styler]\nWindow=Obsidian"},
                          Case{"IndentedLines", "  [ styler ]  \n\tWindow\t=\tObsidian \n"}}) {
        EXPECT_EQ(TIniFile(WriteSample(c.Bytes)).ReadString("styler", "Window", ""), "Obsidian") << c.Name;
    }
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsAsEmpty) {
    // The second path is the folder itself, which exists but can't be read as a file. The
    // constructor must accept both paths without throwing.
    for (const std::string& path : {dir.File("missing.ini"), dir.Path().string()}) {
        const TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("styler", "Window", ""), "");
        EXPECT_FALSE(ini.SectionExists("styler"));
        TStringList sections;
        // Shows that ReadSections empties the list even when it has nothing to put in.
        sections.Add("stale");
        ini.ReadSections(sections);
        EXPECT_EQ(sections.Count(), 0);
    }
}

TEST_F(IniFileTest, ListsSectionsKeysAndValues) {
    const TIniFile ini(WriteSample());
    TStringList list;
    list.Add("stale");
    ini.ReadSections(list);
    // A repeated section is listed once, in the spelling and place of its first header.
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"styler", "Other", "Empty"}));
    ini.ReadSection("Other", list);
    EXPECT_EQ(LinesOf(list), std::vector<std::string>{"key"});
    ini.ReadSectionValues("STYLER", list);
    // Nine is the number of keys in the first [styler]; merging in the second one's Window would
    // make ten.
    EXPECT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Values("Window"), "psOffice2007Luna");
    EXPECT_EQ(list.Values("Quoted"), "  spaced  ");
    ini.ReadSection("nosuch", list);
    EXPECT_EQ(list.Count(), 0);

    EXPECT_TRUE(ini.SectionExists("other"));
    // A section without keys counts as missing here, although ReadSections lists it.
    EXPECT_FALSE(ini.SectionExists("Empty"));
    EXPECT_FALSE(ini.SectionExists("nosuch"));
    EXPECT_TRUE(ini.ValueExists("styler", "COUNT"));
    EXPECT_FALSE(ini.ValueExists("styler", "second"));
    EXPECT_FALSE(ini.ValueExists("nosuch", "Window"));
}

TEST_F(IniFileTest, WritingKeepsCommentsOrderAndLineBreaks) {
    const std::string path = WriteSample("; top\n[a]\nx=1\n; note\n\n[b]\ny=2\n");
    TIniFile ini(path);
    ini.WriteString("A", "X", "one");
    ini.WriteInteger("a", "z", -5);
    ini.WriteBool("c", "on", true);
    ini.WriteBool("c", "off", false);
    // X=one replaces x=1 in place and takes the caller's spelling of the key, while the header
    // stays [a] although the call said "A". The new key z goes after the last non-blank line of
    // its section, so the blank line still separates it from [b]. An unknown section is added at
    // the end, and the file's bare LF breaks are kept.
    EXPECT_EQ(ReadFileBytes(path), "; top\n[a]\nX=one\n; note\nz=-5\n\n[b]\ny=2\n[c]\non=1\noff=0\n");
    const TIniFile reread(path);
    EXPECT_EQ(reread.ReadInteger("a", "z", 0), -5);
    EXPECT_TRUE(reread.ReadBool("C", "ON", false));
}

TEST_F(IniFileTest, WritingKeepsTheByteOrderMark) {
    // A second mark belongs to the first line, which is then no section; losing the first mark on save
    // would make the second one the file's own and turn that line into a section.
    const std::string path = WriteSample("\xEF\xBB\xBF\xEF\xBB\xBF[hidden]\r\n[a]\r\nx=1\r\n");
    TIniFile ini(path);
    ini.WriteString("a", "y", "2");
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF\xEF\xBB\xBF[hidden]\r\n[a]\r\nx=1\r\ny=2\r\n");
    TStringList sections;
    TIniFile(path).ReadSections(sections);
    EXPECT_EQ(LinesOf(sections), std::vector<std::string>{"a"});
}

TEST_F(IniFileTest, NewFileUsesCrLf) {
    // Opening a missing file is no error; the first write creates it. There are no line breaks to
    // copy yet, so CrLf is used.
    TIniFile ini(dir.File("new.ini"));
    ini.WriteString("styler", "Window", "psWindowsXP");
    EXPECT_EQ(ReadFileBytes(dir.File("new.ini")), "[styler]\r\nWindow=psWindowsXP\r\n");
}

TEST_F(IniFileTest, ErasesSectionsAndDeletesKeys) {
    const std::string path = WriteSample("[a]\nx=1\nX=2\ny=3\n[B]\nz=4\n[b]\nw=5\n");
    TIniFile ini(path);
    // Removes both x=1 and X=2, as the names match without regard to case. The next two calls find
    // nothing and must pass silently.
    ini.DeleteKey("A", "x");
    ini.DeleteKey("a", "missing");
    ini.DeleteKey("missing", "x");
    // Both [B] and [b] go, along with their keys.
    ini.EraseSection("b");
    EXPECT_EQ(ReadFileBytes(path), "[a]\ny=3\n");
    EXPECT_FALSE(TIniFile(path).SectionExists("B"));
}

TEST_F(IniFileTest, RefusesWritesThatWouldBreakTheFile) {
    const std::string path = WriteSample("[a]\nx=1\n");
    TIniFile ini(path);
    struct Case {
        const char* Section;
        const char* Ident;
        const char* Value;
    };
    // Each row would read back as something else: a bracket ends the header early, "k=v" would
    // become key k, a leading semicolon makes a comment, a leading bracket a header, and the line
    // break in the last value would start a section [b]. Blank names are refused too.
    for (const Case& c : {Case{"a]b", "x", "1"}, Case{" ", "x", "1"}, Case{"a\nb", "x", "1"}, Case{"a", "k=v", "1"},
                          Case{"a", "", "1"}, Case{"a", "; c", "1"}, Case{"a", "[x", "1"}, Case{"a", "x", "1\r\n[b]"}})
        EXPECT_THROW(ini.WriteString(c.Section, c.Ident, c.Value), EIniFileException) << c.Section << "/" << c.Ident;
    EXPECT_EQ(ReadFileBytes(path), "[a]\nx=1\n");
}

TEST_F(IniFileTest, FailedSaveLeavesContentAsItWas) {
    ForceDirectories(dir.File("sub"));
    WriteFileBytes(dir.File("sub/VelmarmailX.ini"), kSample);
    TIniFile ini(dir.File("sub/VelmarmailX.ini"));
    // With its folder gone the save must fail, while the object still holds the content it loaded.
    // The read below then shows that the failed change was not kept in memory.
    std::filesystem::remove_all(dir.File("sub"));
    EXPECT_THROW(ini.WriteString("styler", "Window", "changed"), EFCreateError);
    EXPECT_EQ(ini.ReadString("styler", "Window", ""), "psOffice2007Luna");
}

} // namespace
} // namespace velmar
