/*
 * Tests TStringList as plain text, comma text, a sorted list, name=value pairs and a file. Tests
 * commonly fill a list with ListOf, act on it and compare a copy of its content from LinesOf.
 * Sorting, duplicate handling and case sensitivity are settings of the list that later calls
 * depend on, so tests set them before the adds they should govern, or change them afterwards to
 * see the list sort itself again. Error tests also check that the content stayed as it was.
 */
#include "rtl/StringList.h"

#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar {
namespace {

using Lines = std::vector<std::string>;

// Builds the list through Add with default settings, so it is unsorted and keeps the given order
// and duplicates.
TStringList ListOf(const Lines& lines) {
    TStringList list;
    for (const std::string& line : lines) list.Add(line);
    return list;
}

// Copying to a vector lets one comparison check count, order and text, and print both sides when
// it fails.
Lines LinesOf(const TStringList& list) {
    Lines lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
}

// Shared by the SetText and SetCommaText suites; Name becomes part of the test name.
struct SplitCase {
    const char* Name;
    std::string Text;
    Lines Expected;
};

class SetTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SetTextTest, SplitsAtEveryKindOfLineBreak) {
    // The old line shows that SetText replaces the content rather than adding to it.
    TStringList list = ListOf({"old"});
    list.SetText(GetParam().Text);
    EXPECT_EQ(LinesOf(list), GetParam().Expected);
}

// CR followed by LF is one break, but LF followed by CR is two, which leaves an empty line
// between. A break ends a line and doesn't start another: "a\nb\n" has two lines, a lone break
// gives one empty line, and empty text gives none.
INSTANTIATE_TEST_SUITE_P(Cases, SetTextTest,
                         testing::Values(SplitCase{"CrLf", "a\r\nb", {"a", "b"}}, SplitCase{"Lf", "a\nb\n", {"a", "b"}},
                                         SplitCase{"Cr", "a\rb", {"a", "b"}},
                                         SplitCase{"EmptyLine", "a\r\n\r\nb", {"a", "", "b"}},
                                         SplitCase{"LfThenCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                                         SplitCase{"OnlyBreak", "\r\n", {""}}, SplitCase{"NoBreak", "a", {"a"}},
                                         SplitCase{"Empty", "", {}}, SplitCase{"KeepsBlanks", " a \t\n", {" a \t"}}),
                         [](const auto& c) { return c.param.Name; });

// The last line gets its break too. That keeps an empty last line distinct from no line when
// SetText reads the text back.
TEST(StringListTest, TextEndsEveryLineWithCrLf) {
    EXPECT_EQ(ListOf({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
    EXPECT_EQ(ListOf({}).Text(), "");
}

struct CommaTextCase {
    const char* Name;
    Lines List;
    std::string Text;
};

class CommaTextTest : public testing::TestWithParam<CommaTextCase> {};

// Checks both directions, so a row must hold the exact text that CommaText writes. Texts that can
// merely be read belong in SetCommaTextTest.
TEST_P(CommaTextTest, JoinsAndSplitsBack) {
    EXPECT_EQ(ListOf(GetParam().List).CommaText(), GetParam().Text);
    TStringList list;
    list.SetCommaText(GetParam().Text);
    EXPECT_EQ(LinesOf(list), GetParam().List);
}

// Blanks, tabs, commas and quotes force quoting, and inner quotes are doubled. A single empty
// string is written as two quotes because empty text already means an empty list. Beside a comma
// an empty string needs no quotes: "a," is a followed by an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, CommaTextTest,
                         testing::Values(CommaTextCase{"Empty", {}, ""}, CommaTextCase{"OneEmptyString", {""}, "\"\""},
                                         CommaTextCase{"Plain", {"a", "b"}, "a,b"},
                                         CommaTextCase{"QuotesBlanksAndCommas",
                                                       {"b c", "d,e", "tab\there"},
                                                       "\"b c\",\"d,e\",\"tab\there\""},
                                         CommaTextCase{"DoublesInnerQuotes", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
                                         CommaTextCase{"EmptyInside", {"a", "", "b"}, "a,,b"},
                                         CommaTextCase{"EmptyFirst", {"", "a"}, ",a"},
                                         CommaTextCase{"EmptyLast", {"a", ""}, "a,"},
                                         CommaTextCase{"NonAscii", {"Łódź", "Grüße"}, "Łódź,Grüße"}),
                         [](const auto& c) { return c.param.Name; });

class SetCommaTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SetCommaTextTest, SplitsLikeTheClassLibrary) {
    TStringList list;
    list.SetCommaText(GetParam().Text);
    EXPECT_EQ(LinesOf(list), GetParam().Expected);
}

// Outside quotes a blank separates strings just as a comma does, and a comma with blanks around it
// is still one separator. A closing quote ends its string even with no separator after it, so
// "ab"cd gives two strings. Blanks alone give no strings, unlike a leading comma, which gives an
// empty one.
INSTANTIATE_TEST_SUITE_P(Cases, SetCommaTextTest,
                         testing::Values(SplitCase{"BlankSeparates", "a b", {"a", "b"}},
                                         SplitCase{"BlanksAroundCommas", "  a , b  ", {"a", "b"}},
                                         SplitCase{"TextAfterClosingQuoteIsNextString", "\"ab\"cd", {"ab", "cd"}},
                                         SplitCase{"UnclosedQuoteTakesTheRest", "x,\"open, end", {"x", "open, end"}},
                                         SplitCase{"OnlyBlanks", "   ", {}}),
                         [](const auto& c) { return c.param.Name; });

struct SortedAddCase {
    const char* Name;
    TDuplicates Duplicates;
    bool CaseSensitive;
    Lines Expected;
};

class SortedAddTest : public testing::TestWithParam<SortedAddCase> {};

TEST_P(SortedAddTest, KeepsOrderAndAppliesDuplicates) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(GetParam().Duplicates);
    list.SetCaseSensitive(GetParam().CaseSensitive);
    // Without case, "a" equals the "A" already in the list: dupIgnore drops it, and dupAccept puts
    // it in front of the equal string. With case they are different strings, and code point order
    // places the capitals first.
    for (const char* text : {"b", "A", "a", "C", "ä"}) list.Add(text);
    EXPECT_EQ(LinesOf(list), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortedAddTest,
    testing::Values(SortedAddCase{"IgnoreCaseInsensitive", dupIgnore, false, {"A", "b", "C", "ä"}},
                    SortedAddCase{"AcceptCaseInsensitive", dupAccept, false, {"a", "A", "b", "C", "ä"}},
                    SortedAddCase{"IgnoreCaseSensitive", dupIgnore, true, {"A", "C", "a", "b", "ä"}}),
    [](const auto& c) { return c.param.Name; });

TEST(StringListTest, DuplicateErrorLeavesListUnchanged) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    list.Add("Orders");
    // Reaching ADD_FAILURE means that Add didn't throw. Catching the error by hand, unlike
    // EXPECT_THROW, gives access to its message.
    try {
        list.Add("ORDERS");
        ADD_FAILURE();
    } catch (const EListError& error) {
        EXPECT_EQ(error.Message(), "String list does not allow duplicates");
    }
    EXPECT_EQ(LinesOf(list), Lines{"Orders"});
    // The clash comes at the third string, after a and b were acceptable. The list must still hold
    // its old content and not a half-read new one.
    EXPECT_THROW(list.SetText("a\nb\nA\n"), EListError);
    EXPECT_THROW(list.SetCommaText("a,b,A"), EListError);
    EXPECT_EQ(LinesOf(list), Lines{"Orders"});
}

TEST(StringListTest, AddReturnsIndexAndIndexOfFindsIt) {
    // Runs both ways, as a sorted list must find strings by its own order. Cyrillic letters come
    // after ASCII ones, so "Привет" lands behind "zeta" either way.
    for (bool sorted : {false, true}) {
        TStringList list;
        list.SetSorted(sorted);
        list.Add("zeta");
        const int index = list.Add("Привет");
        EXPECT_EQ(list.Strings(index), "Привет");
        // Ignoring case covers letters outside ASCII too.
        EXPECT_EQ(list.IndexOf("ПРИВЕТ"), index);
        EXPECT_EQ(list.IndexOf("ZETA"), list.IndexOf("zeta"));
        EXPECT_EQ(list.IndexOf("alpha"), -1);
    }
}

TEST(StringListTest, SortingFollowsSettingsChanges) {
    TStringList list = ListOf({"b", "a", "B"});
    list.SetSorted(true);
    // Turning sorting on orders the strings already present. The equal strings b and B both stay
    // and keep their relative order.
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "B"}));
    list.SetCaseSensitive(true);
    // Changing case sensitivity must sort the list again, since a search relying on the new order
    // would miss strings left in the old one.
    EXPECT_EQ(LinesOf(list), (Lines{"B", "a", "b"}));
    EXPECT_EQ(list.IndexOf("b"), 2);
}

TEST(StringListTest, SortedListRefusesPositionalChanges) {
    TStringList list = ListOf({"a"});
    list.SetSorted(true);
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types, and the loop could not deduce one for the list. Index 0 is valid, so
    // the error can come from the sorting alone.
    for (auto change : {+[](TStringList& l) { l.Insert(0, "x"); }, +[](TStringList& l) { l.SetStrings(0, "x"); }}) {
        try {
            change(list);
            ADD_FAILURE();
        } catch (const EListError& error) {
            EXPECT_EQ(error.Message(), "Operation not allowed on sorted list");
        }
    }
    EXPECT_EQ(LinesOf(list), Lines{"a"});
}

TEST(StringListTest, BadIndexesRaiseListError) {
    TStringList list = ListOf({"a", "b", "c"});
    struct Case {
        const char* Name;
        void (*Call)(TStringList&);
        const char* Message;
    };
    // The message carries the index that was passed. For Insert the limit is one higher than for
    // the others, because inserting at Count appends: with three strings 4 is refused and 3, tried
    // below, is accepted.
    const Case cases[] = {
        {"StringsPastEnd", [](TStringList& l) { l.Strings(3); }, "List index out of bounds (3)"},
        {"StringsNegative", [](TStringList& l) { l.Strings(-1); }, "List index out of bounds (-1)"},
        {"Delete", [](TStringList& l) { l.Delete(3); }, "List index out of bounds (3)"},
        {"InsertPastEnd", [](TStringList& l) { l.Insert(4, "x"); }, "List index out of bounds (4)"},
        {"SetStrings", [](TStringList& l) { l.SetStrings(5, "x"); }, "List index out of bounds (5)"},
        {"Names", [](TStringList& l) { l.Names(7); }, "List index out of bounds (7)"},
    };
    for (const Case& c : cases) {
        try {
            c.Call(list);
            ADD_FAILURE() << c.Name;
        } catch (const EListError& error) {
            EXPECT_EQ(error.Message(), c.Message) << c.Name;
        }
    }
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
    list.Insert(3, "d");
    EXPECT_EQ(list.Strings(3), "d");
}

TEST(StringListTest, NamesAndValues) {
    // HOST repeats host with another value to show that the first match wins. STRASSE must be
    // found as "straße", which takes full case folding and not a letter-by-letter comparison.
    const TStringList list =
        ListOf({"host=db.local", "port=5432", "flag", "empty=", "url=a=b", "HOST=other", "STRASSE=1"});
    struct Case {
        const char* Name;
        const char* Value;
    };
    // A string is split at its first equals sign, so url=a=b has the value a=b. Values returns
    // empty text for an empty value, for a string without an equals sign and for a missing name
    // alike; IndexOfName gives -1 for "flag".
    for (const Case& c : {Case{"host", "db.local"}, Case{"Host", "db.local"}, Case{"url", "a=b"}, Case{"empty", ""},
                          Case{"flag", ""}, Case{"missing", ""}, Case{"straße", "1"}})
        EXPECT_EQ(list.Values(c.Name), c.Value) << c.Name;
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.Names(4), "url");
    EXPECT_EQ(list.ValueFromIndex(4), "a=b");
    EXPECT_EQ(list.IndexOfName("HOST"), 0);
    EXPECT_EQ(list.IndexOfName("flag"), -1);
}

TEST(StringListTest, SettingValuesReplacesAddsAndDeletes) {
    TStringList list = ListOf({"host=db", "port=5432", "user=sa"});
    // Replaces the string in place and takes the caller's spelling of the name. An unknown name is
    // appended. An empty value deletes the entry, and for a missing name it does nothing.
    list.SetValues("PORT", "6000");
    list.SetValues("password", "secret");
    list.SetValues("user", "");
    list.SetValues("missing", "");
    EXPECT_EQ(LinesOf(list), (Lines{"host=db", "PORT=6000", "password=secret"}));

    TStringList sorted = ListOf({"b=1", "c=2"});
    sorted.SetSorted(true);
    // SetStrings is refused on a sorted list, but SetValues works on one and puts the new string
    // in its sorted place: a=9 goes to the front.
    sorted.SetValues("c", "0");
    sorted.SetValues("a", "9");
    EXPECT_EQ(LinesOf(sorted), (Lines{"a=9", "b=1", "c=0"}));
}

class StringListFileTest : public testing::Test {
protected:
    test::TempFolder dir;
};

TEST_F(StringListFileTest, LoadsParameterFileAsNameValuePairs) {
    // A byte order mark left in place would become part of the first name, so "host" would not
    // match. The lines mix CrLf and Lf.
    WriteFileBytes(dir.File("param.txt"), "\xEF\xBB\xBFhost=db.local\r\nport=5432\ncodepage=UTF8\n");
    TStringList list = ListOf({"stale=1"});
    list.LoadFromFile(dir.File("param.txt"));
    EXPECT_EQ(LinesOf(list), (Lines{"host=db.local", "port=5432", "codepage=UTF8"}));
    EXPECT_EQ(list.Values("port"), "5432");
}

TEST_F(StringListFileTest, SavesLinesWithCrLf) {
    // No byte order mark is written, and the last line gets a break too.
    ListOf({"x", "", "Grüße"}).SaveToFile(dir.File("out.txt"));
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), "x\r\n\r\nGrüße\r\n");
}

TEST_F(StringListFileTest, FileErrorsNameTheFile) {
    TStringList list = ListOf({"kept"});
    try {
        // The test's folder is new, so this file doesn't exist. The load must fail before it
        // clears the list.
        list.LoadFromFile(dir.File("param.txt"));
        ADD_FAILURE();
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Cannot open file \"" + dir.File("param.txt") + "\". No such file or directory");
    }
    EXPECT_EQ(LinesOf(list), Lines{"kept"});
    try {
        // Saving must not create the missing folder, so the error is that of the system call.
        list.SaveToFile(dir.File("none/out.txt"));
        ADD_FAILURE();
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(),
                  "Cannot create file \"" + dir.File("none/out.txt") + "\". No such file or directory");
    }
}

} // namespace
} // namespace velmar
