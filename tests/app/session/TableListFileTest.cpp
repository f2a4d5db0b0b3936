/*
 * Checks the text and the XML file made from a table list. A table of cases drives the escaping
 * function, and a second test saves a small dataset and reads the file back with xmllint and
 * Python, so that parsers outside the program judge the result.
 */
#include "app/session/TableListFile.h"

#include "ReadBack.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar {
namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string written;
};

TEST(TableListFileTest, EscapesWhatXmlCannotHoldAndNothingElse) {
    // Escapes work byte by byte, so U+FFFE, the bytes EF BF BE, turns into three of them. A
    // backslash is doubled, which keeps a literal \x01 in a name distinct from an escaped control
    // byte.
    const EscapeCase cases[] = {
        {"plain", "customers", "customers"},
        {"outside ASCII", "Zo\xC3\xAB \xE7\x94\xB0", "Zo\xC3\xAB \xE7\x94\xB0"},
        {"tab, line feed, carriage return and DEL are XML characters", "a\tb\nc\rd\x7F", "a\tb\nc\rd\x7F"},
        {"control characters", std::string("a\x01") + '\0' + "b\x1F", "a\\x01\\x00b\\x1F"},
        {"backslash", "a\\x01", "a\\\\x01"},
        {"the noncharacters U+FFFE and U+FFFF", "\xEF\xBF\xBE|\xEF\xBF\xBF", "\\xEF\\xBF\\xBE|\\xEF\\xBF\\xBF"},
        {"a replacement character is text", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"a byte that leads nothing",
         "a\xFF"
         "b",
         "a\\xFFb"},
        {"a sequence cut short", "a\xE7\x94", "a\\xE7\\x94"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(TableListText(c.text), c.written) << c.name;
}

// The escapes lengthen a name past its field's width: the file keeps it whole, an XML reader takes it,
// and the list keeps its rows and its current row.
TEST(TableListFileTest, SavedListIsWellFormedAndKeepsLongEscapedNamesWhole) {
    test::TempFolder dir;
    TClientDataSet list;
    // The first name fills the width of 6 exactly; escaped it is ab\x01\x02\x03z, 15 characters
    // long.
    list.FieldDefs().Add("name", ftString, 6);
    list.FieldDefs().Add("mark", ftString, 1);
    list.CreateDataSet();
    for (const char* name : {"ab\x01\x02\x03z", "plain"}) {
        list.Append();
        list.FieldByName("name")->SetAsString(name);
        list.FieldByName("mark")->SetAsString("N");
        list.Post();
    }
    // Stand on the second row, so that a save which left the cursor elsewhere shows in the name
    // check below.
    list.First();
    list.Next();

    const std::string file = dir.File("list.xml");
    SaveTableList(list, file);
    EXPECT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(list.FieldByName("name")->AsString(), "plain");
    const test::CommandResult lint = test::RunCommand("xmllint --noout " + test::ShellQuote(file));
    EXPECT_EQ(lint.ExitCode, 0) << lint.Output;
    const test::CommandResult names =
        test::RunPython("import sys, xml.etree.ElementTree as ET\n"
                        "for row in ET.parse(sys.argv[1]).getroot().iter('ROW'): print(row.get('name'))\n",
                        {file});
    EXPECT_EQ(names.Output, "ab\\x01\\x02\\x03z\nplain\n");
}

} // namespace
} // namespace velmar
