/*
 * Exports data sets through the XML, HTML and LDIF writers, then has independent programs (xmllint
 * and embedded Python scripts) read the files back, so that the writers are not judged by their
 * own code. In most tests a script prints what it found as lines of hex, and the test builds the
 * same lines from the data set's fields and compares the two texts whole. The value formatters,
 * the expected-line builder and the scripts therefore share one layout: a change to order, spacing
 * or the treatment of empty values in one has to be made in the others. Options are set before
 * Execute, and the data set is walked again from its first record afterwards.
 */
#include "ExportTestData.h"
#include "ReadBack.h"
#include "export/DBExportToHTML.h"
#include "export/DBExportToLDIF.h"
#include "export/DBExportToXML.h"
#include "rtl/SysUtils.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace velmar::test {
namespace {

// Each reader prints one line per record: its values as NAME=hex, sorted by name (HTML: the cells'
// hex in column order, pictures as the linked file's bytes).
constexpr const char* xmlReader = R"(
import sys, base64, xml.etree.ElementTree as ET
path, dialect, encoded = sys.argv[1], sys.argv[2], sys.argv[3].split(',')
root = ET.parse(path).getroot()
if dialect in ('ie', 'compact'): rows = [r.attrib for r in root.findall('RECORD/ROW')]
elif dialect == 'packet': rows = [r.attrib for r in root.findall('ROWDATA/ROW')]
else: rows = [{c.tag: c.text or '' for c in r} for r in root.findall('RECORD')]
for row in rows:
    cells = []
    for name in sorted(row):
        value = row[name]
        data = base64.b64decode(value, validate=True) if name in encoded else value.encode('utf-8')
        cells.append(name + '=' + data.hex())
    print(' '.join(cells))
)";

// Only text inside a td counts: cell is None elsewhere, so header paragraphs and white space
// between tags are dropped. An img turns the cell into the linked file's bytes, after which
// further text in that cell is ignored. A cell holding just a no-break space is read as empty,
// which is how an empty value matches its expected empty hex.
constexpr const char* htmlReader = R"(
import sys, os, re
from html.parser import HTMLParser
path = sys.argv[1]
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        elif tag == 'td': self.cell = ''
        elif tag == 'img' and self.cell is not None:
            with open(os.path.join(os.path.dirname(path), dict(attrs)['src']), 'rb') as f: self.cell = f.read()
    def handle_data(self, data):
        if isinstance(self.cell, str): self.cell += data
    def handle_endtag(self, tag):
        if tag == 'td':
            cell = self.cell if isinstance(self.cell, bytes) else ('' if self.cell == '\xa0' else self.cell).encode('utf-8')
            self.rows[-1].append(cell.hex())
            self.cell = None
reader = Reader()
# The page is read in the character set it declares.
with open(path, 'rb') as f: page = f.read()
reader.feed(page.decode(re.search(rb'charset=([\w-]+)', page).group(1).decode('ascii')))
for row in reader.rows: print(' '.join(row))
)";

// The assert checks the distinguished name and object classes of each entry; when it fails Python
// exits with an error, which the test sees as a nonzero exit code. The object classes are then
// left out of the printed line, so it holds the field values alone. An entry with no other
// attributes still prints an empty line.
constexpr const char* ldifReader = R"(
import sys, ldif
class Reader(ldif.LDIFParser):
    def handle(self, dn, entry):
        assert dn == '' and entry['objectclass'] == [b'top', b'organization'], (dn, entry)
        print(' '.join(k + '=' + b''.join(v).hex() for k, v in sorted(entry.items()) if k != 'objectclass'))
with open(sys.argv[1], 'rb') as f: Reader(f).parse()
)";

// Pads with zeros on the left, so Digits(7, 2) gives "07"; a number already wider than the width
// is kept whole. The max with 0 matters because a negative count cast to size_t would ask for an
// enormous string.
std::string Digits(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(s.size()))), '0') + s;
}

// The value a reader must see for a field as the XML writer formats it; nothing when it is not written.
std::optional<std::string> XmlValue(TField* f) {
    if (f->IsNull()) return std::nullopt;
    std::string text;
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    // The date is decoded for these three types alone; for the others the parts stay 0 and are not
    // used.
    if (f->DataType() == ftDate || f->DataType() == ftTime || f->DataType() == ftDateTime) {
        DecodeDate(f->AsDateTime(), y, m, d);
        DecodeTime(f->AsDateTime(), h, n, s, ms);
    }
    switch (f->DataType()) {
    // These words must match the BooleanTrue and BooleanFalse the XML test gives the writer.
    case ftBoolean: text = f->AsBoolean() ? "yes" : "no"; break;
    case ftDate: text = Digits(y, 4) + Digits(m, 2) + Digits(d, 2); break;
    case ftTime: text = Digits(h, 2) + Digits(n, 2) + Digits(s, 2); break;
    case ftDateTime:
        text = Digits(y, 4) + Digits(m, 2) + Digits(d, 2);
        // Midnight is written as a date alone, and milliseconds do not count: 5 March 2024
        // 14:30:00 gives "20240305T14:30:00000", while 00:00:00.500 on that day gives "20240305".
        if (h || n || s) text += "T" + Digits(h, 2) + ":" + Digits(n, 2) + ":" + Digits(s, 2) + "000";
        break;
    case ftGraphic: text = f->AsBytes(); break;
    // Four decimals whatever the amount, so 12.5 is expected as "12.5000".
    case ftCurrency: text = FormatFloat("0.0000", f->AsFloat()); break;
    default: text = f->AsString();
    }
    // An empty text is treated like a null: neither appears in the record a reader gets.
    if (text.empty()) return std::nullopt;
    return text;
}

// Differs from XmlValue in that dates, times and booleans are expected as AsString gives them;
// only currency has a format of its own, and pictures are compared as raw bytes. Nulls and empty
// texts are again left out.
std::optional<std::string> LdifValue(TField* f) {
    if (f->IsNull()) return std::nullopt;
    const std::string text = f->DataType() == ftGraphic    ? f->AsBytes()
                             : f->DataType() == ftCurrency ? FormatFloat("0.0000", f->AsFloat())
                                                           : f->AsString();
    if (text.empty()) return std::nullopt;
    return text;
}

// One line per record of NAME=hex pairs sorted by name.
std::string ExpectedRecords(TDataSet& ds, const std::function<std::optional<std::string>(TField*)>& value) {
    std::string out;
    // Moves the data set's cursor and leaves it at the end, so it is called only after the export
    // has finished.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::vector<std::string> cells;
        for (int i = 0; i < ds.FieldCount(); ++i) {
            TField* f = ds.Fields()[i];
            // A field without a value leaves no cell at all, not even its name, just as the
            // readers see no attribute or element for it.
            if (const auto v = value(f)) cells.push_back(f->FieldName() + "=" + Hex(*v));
        }
        // Whole cells are sorted, while the readers sort by name alone. The two orders agree
        // unless one name begins another and goes on with a character below '=': "A1=" sorts
        // before "A=", but the name "A" before "A1". Field names in the data sets used here have
        // to avoid that.
        std::sort(cells.begin(), cells.end());
        for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? " " : "") + cells[i];
        // A record whose fields are all left out still gives an empty line, as the readers print
        // one for it too.
        out += "\n";
    }
    return out;
}

struct XmlCase {
    const char* name;
    TSMEXMLFormat format;
    // "ie" and "compact" look for ROW attributes under RECORD, "packet" for those under ROWDATA;
    // whatever else is given, such as "element" or "mssql", makes the reader take the child
    // elements of each RECORD.
    const char* dialect; // how the reader finds the records
    TSMEBLOBEncoding encoding = beEncode64;
    TCharacterSet characterSet = csANSI_WINDOWS;
};

class XmlReadBackTest : public testing::TestWithParam<XmlCase> {};

// Checks one dialect twice: xmllint for well-formed XML, then ElementTree for the values. The lint
// check is an EXPECT, so the values are still compared when it fails, but a failed export or
// reader ends the test, as there would be nothing to compare.
TEST_P(XmlReadBackTest, ReadersSeeEveryValue) {
    const XmlCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    TDBExportToXML w;
    UseDataSet(w, *ds);
    w.Format = c.format;
    w.BLOBEncoding = c.encoding;
    w.CharacterSet = c.characterSet;
    w.AddTitle = true;
    // Markup characters, and letters from two scripts of which a single-byte page may lack one, go
    // through the header; the footer has "]]>", which would end a CDATA section early if written
    // there unchanged.
    w.Header = {"head <&> line", "Zo\xC3\xAB \xD0\x96"};
    w.Footer = {"a ]]> b"};
    w.DataFormats.BooleanTrue = "yes";
    w.DataFormats.BooleanFalse = "no";
    w.FileName = dir.File("out.xml");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);

    const CommandResult lint = RunCommand("xmllint --noout " + ShellQuote(w.FileName));
    EXPECT_EQ(lint.ExitCode, 0) << lint.Output;
    // Names the fields the reader decodes from Base64. The picture is encoded in every case, the
    // memo NOTE only with beEncode64; a name listed wrongly makes the strict decoding fail or
    // compare the wrong bytes.
    const CommandResult read =
        RunPython(xmlReader, {w.FileName, c.dialect, c.encoding == beEncode64 ? "NOTE,PICTURE" : "PICTURE"});
    ASSERT_EQ(read.ExitCode, 0) << read.Output;
    // Header and footer lines are records of their own named LINE<row>.
    const std::string lines = "LINE0=" + Hex("head <&> line") + "\nLINE1=" + Hex("Zo\xC3\xAB \xD0\x96") + "\n";
    std::string expected = lines + ExpectedRecords(*ds, XmlValue);
    // Rows are numbered from 0 through header, data and footer alike. The two header lines take 0
    // and 1, so with three data rows the footer would be LINE5. The title has no line in the
    // expected text.
    expected += "LINE" + std::to_string(2 + static_cast<int>(SampleRows().size())) + "=" + Hex("a ]]> b") + "\n";
    EXPECT_EQ(read.Output, expected);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(
    Dialects, XmlReadBackTest,
    testing::Values(XmlCase{"attributes", xmlIE, "ie"}, XmlCase{"compact", xmlIECompact, "compact"},
                    XmlCase{"data_packet", xmlClientDataset, "packet"}, XmlCase{"elements", xmlElement, "element"},
                    // Memo text as it is (in CDATA sections in the element dialects); picture bytes still Base64.
                    XmlCase{"plain_attributes", xmlIE, "ie", beNone},
                    XmlCase{"plain_elements", xmlElement, "element", beNone}, XmlCase{"schema", xmlMSSQL, "mssql"},
                    XmlCase{"msdos_attributes", xmlIE, "ie", beEncode64, csASCII_MSDOS},
                    XmlCase{"msdos_plain_elements", xmlElement, "element", beNone, csASCII_MSDOS}),
    [](const testing::TestParamInfo<XmlCase>& param) { return std::string(param.param.name); });

class HtmlReadBackTest : public testing::TestWithParam<TCharacterSet> {};

TEST_P(HtmlReadBackTest, ReadersSeeEveryValue) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    TDBExportToHTML w;
    UseDataSet(w, *ds);
    w.CharacterSet = GetParam();
    w.Header = {"a <b> & \"c\""};
    w.FileName = dir.File("page.htm");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);

    const CommandResult lint = RunCommand("xmllint --html --noout " + ShellQuote(w.FileName));
    EXPECT_EQ(lint.ExitCode, 0) << lint.Output;
    // Also fails on a message that leaves the exit code at 0.
    EXPECT_EQ(lint.Output, "");
    const CommandResult read = RunPython(htmlReader, {w.FileName});
    ASSERT_EQ(read.ExitCode, 0) << read.Output;
    std::string expected;
    // The title row comes first, its cells read like those of any other row.
    for (int i = 0; i < ds->FieldCount(); ++i) expected += (i ? " " : "") + Hex(ds->Fields()[i]->FieldName());
    expected += "\n";
    for (ds->First(); !ds->Eof(); ds->Next()) {
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TField* f = ds->Fields()[i];
            // Unlike ExpectedRecords, nothing is skipped: cells have no names here, so an empty
            // one must keep its place. The values "A", "" and "B" give "41  42", with two spaces.
            expected += (i ? " " : "") + Hex(f->DataType() == ftGraphic ? f->AsBytes() : f->AsString());
        }
        expected += "\n";
    }
    EXPECT_EQ(read.Output, expected);
    // The reader drops text outside table cells, so the header's escaping is checked in the bytes
    // of the page itself.
    EXPECT_NE(ReadFile(w.FileName).find("<p >a &lt;b&gt; &amp; &quot;c&quot;</p>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CharacterSets, HtmlReadBackTest, testing::Values(csANSI_WINDOWS, csASCII_MSDOS),
                         [](const testing::TestParamInfo<TCharacterSet>& param) {
                             // A further character set needs a name of its own here; otherwise it
                             // would also be called "msdos", and googletest refuses duplicate
                             // names.
                             return std::string(param.param == csANSI_WINDOWS ? "windows" : "msdos");
                         });

// Values a markup file cannot hold as they are, each with what a reader finds instead: a NUL and other
// control characters, malformed UTF-8, the noncharacters U+FFFE and U+FFFF and a surrogate encoded in
// UTF-8; the last is written whole. Each value is in a text and a memo column.
struct HostileValue {
    std::string value;
    std::string read;
    // Whether the writer is to count the value as not written; it must be true exactly where value
    // and read differ.
    bool replaced;
};

// The first value gives its length because a plain literal would end at the NUL. Literals are
// split after some hex escapes so that a following "b" is not taken as another hex digit.
// Malformed UTF-8 gives one U+FFFD per bad byte, hence three for the encoded surrogate, while
// control characters and noncharacters give one "?" each. The tab must survive even in an
// attribute, where XML parsers turn a literal tab into a space, so it has to be written as a
// character reference.
const HostileValue hostileValues[] = {
    {std::string("a\0b", 3), "a?b", true},
    {"a\xFF"
     "b",
     "a\xEF\xBF\xBD"
     "b",
     true},
    {"\x01x\x1F", "?x?", true},
    {"\xEF\xBF\xBE\xEF\xBF\xBF", "??", true},
    {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true},
    {"tab\there Zo\xC3\xAB", "tab\there Zo\xC3\xAB", false},
};

std::unique_ptr<ListDataSet> OpenHostileDataSet() {
    ListDataSet::Rows rows;
    for (const HostileValue& v : hostileValues) rows.push_back({v.value, v.value});
    return OpenDataSet({{"T", ftString, 20}, {"M", ftMemo}}, std::move(rows));
}

// Every value replaced in both columns.
int HostileValuesReplaced() {
    // Five of the six values are replaced and each is in two columns, so the writer must count 10.
    return 2 * static_cast<int>(std::count_if(std::begin(hostileValues), std::end(hostileValues),
                                              [](const HostileValue& v) { return v.replaced; }));
}

// XML files are read by xmllint and ElementTree, HTML pages by xmllint's HTML parser and Python's.
TEST(MarkupReadBackTest, CharactersXmlCannotHoldAreReplacedAndCounted) {
    const auto xml = [](TSMEXMLFormat format, TCharacterSet characterSet) {
        // Captures by value because the returned function is called after the outer lambda's
        // parameters are gone.
        return [=]() -> std::unique_ptr<TDBExportToCellFile> {
            auto w = std::make_unique<TDBExportToXML>();
            w->Format = format;
            w->CharacterSet = characterSet;
            // Memo text as it is: in CDATA sections in the element dialects.
            w->BLOBEncoding = beNone;
            return w;
        };
    };
    const auto html = [](TCharacterSet characterSet) {
        return [=]() -> std::unique_ptr<TDBExportToCellFile> {
            auto w = std::make_unique<TDBExportToHTML>();
            w->CharacterSet = characterSet;
            return w;
        };
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<TDBExportToCellFile>()> make;
        const char* dialect; // how the XML reader finds the records; nullptr for an HTML page
    } cases[] = {
        {"attributes", xml(xmlIE, csANSI_WINDOWS), "ie"},
        {"elements", xml(xmlElement, csANSI_WINDOWS), "element"},
        {"msdos_schema", xml(xmlMSSQL, csASCII_MSDOS), "mssql"},
        {"html", html(csANSI_WINDOWS), nullptr},
        {"msdos_html", html(csASCII_MSDOS), nullptr},
    };
    for (const auto& c : cases) {
        FormatSettingsGuard guard;
        TempFolder dir;
        auto ds = OpenHostileDataSet();
        const auto w = c.make();
        UseDataSet(*w, *ds);
        w->FileName = dir.File(c.dialect ? "out.xml" : "page.htm");
        w->Execute();
        // Ends the whole test, so the cases after a failed export do not run.
        ASSERT_EQ(w->Statistic.Result, erCompleted) << c.name;
        EXPECT_EQ(w->Statistic.ValuesNotWritten, HostileValuesReplaced()) << c.name;

        // Looked for in the raw bytes, apart from how the parsers treat a NUL.
        EXPECT_EQ(ReadFile(w->FileName).find('\0'), std::string::npos) << c.name;
        const CommandResult lint =
            RunCommand(std::string("xmllint ") + (c.dialect ? "" : "--html ") + "--noout " + ShellQuote(w->FileName));
        EXPECT_EQ(lint.ExitCode, 0) << c.name;
        EXPECT_EQ(lint.Output, "") << c.name;
        // The empty third argument means that no field is Base64; it still has to be passed, as
        // the script reads it unconditionally.
        const CommandResult read =
            c.dialect ? RunPython(xmlReader, {w->FileName, c.dialect, ""}) : RunPython(htmlReader, {w->FileName});
        // The page has a title row; the XML reader sorts the names.
        std::string expected = c.dialect ? "" : Hex("T") + " " + Hex("M") + "\n";
        // XML lines are sorted by name, so M comes before T; HTML cells follow column order, T
        // before M, which makes no difference to the data lines since both hold the same value.
        for (const HostileValue& v : hostileValues)
            expected +=
                c.dialect ? "M=" + Hex(v.read) + " T=" + Hex(v.read) + "\n" : Hex(v.read) + " " + Hex(v.read) + "\n";
        EXPECT_EQ(read.Output, expected) << c.name;
    }
}

// Names with letters outside ASCII are in the file's code page like the values, so both readers take them.
TEST(XmlReadBackTest, NamesOutsideAscii) {
    const struct {
        TSMEXMLFormat format;
        const char* dialect;
        TCharacterSet characterSet;
    } cases[] = {
        {xmlIECompact, "compact", csANSI_WINDOWS},
        {xmlElement, "element", csANSI_WINDOWS},
        {xmlMSSQL, "mssql", csASCII_MSDOS},
        {xmlClientDataset, "packet", csASCII_MSDOS},
    };
    for (const auto& c : cases) {
        FormatSettingsGuard guard;
        TempFolder dir;
        // The names are split after their last hex escape because the "c" of "cis" and the final
        // "e" would otherwise be read as hex digits.
        auto ds = OpenDataSet({{"Pr\xC3\xA9"
                                "cis",
                                ftInteger},
                               {"Gr\xC3\xB6\xC3\x9F"
                                "e",
                                ftString, 10}},
                              {{1, "\xC3\xA9t\xC3\xA9"}});
        TDBExportToXML w;
        UseDataSet(w, *ds);
        w.Format = c.format;
        w.CharacterSet = c.characterSet;
        w.AddTitle = true;
        w.FileName = dir.File("out.xml");
        w.Execute();
        ASSERT_EQ(w.Statistic.Result, erCompleted);
        const CommandResult lint = RunCommand("xmllint --noout " + ShellQuote(w.FileName));
        EXPECT_EQ(lint.ExitCode, 0) << c.dialect << ": " << lint.Output;
        const CommandResult read = RunPython(xmlReader, {w.FileName, c.dialect, ""});
        // UTF-8 is expected even for the MS-DOS cases: ElementTree decodes the file by its
        // declared encoding, and the script encodes the value again. "1" is thus expected as 31,
        // and the G name sorts before the P name.
        EXPECT_EQ(read.Output, "Gr\xC3\xB6\xC3\x9F"
                               "e=" +
                                   Hex("\xC3\xA9t\xC3\xA9") +
                                   " Pr\xC3\xA9"
                                   "cis=" +
                                   Hex("1") + "\n")
            << c.dialect;
    }
}

// The expected text holds the records alone, so the title, header and footer must give the parser
// no entries. The line break inside the header checks this for its second line as well.
TEST(LdifReadBackTest, ReadersSeeEveryValue) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    TDBExportToLDIF w;
    UseDataSet(w, *ds);
    w.AddTitle = true;
    w.Header = {"first\r\nsecond"};
    w.Footer = {"the end"};
    w.FileName = dir.File("out.ldif");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);

    const CommandResult read = RunPython(ldifReader, {w.FileName});
    ASSERT_EQ(read.ExitCode, 0) << read.Output;
    EXPECT_EQ(read.Output, ExpectedRecords(*ds, LdifValue));
}

// The readers print the integers as they read them and the doubles as their IEEE bytes, so a digit too
// few shows as another double.
constexpr const char* numbersReader = R"(
import sys, struct, ldif, xml.etree.ElementTree as ET
def show(row):
    return ' '.join([row.get('BIG', '-'), 'd' + struct.pack('<d', float(row['REAL'])).hex() if 'REAL' in row else '-'])
if sys.argv[2] == 'xml':
    for r in ET.parse(sys.argv[1]).getroot().findall('RECORD/ROW'): print(show(r.attrib))
else:
    class Reader(ldif.LDIFParser):
        def handle(self, dn, entry): print(show({k: v[0].decode() for k, v in entry.items()}))
    with open(sys.argv[1], 'rb') as f: Reader(f).parse()
)";

TEST(MarkupReadBackTest, ReadersGetTheExactNumbers) {
    // Both writers go through the same steps, with the columns chosen before Execute; the result
    // is returned so that the caller can assert on it with the kind in view.
    const auto exportTo = [](TDBExportToCellFile& w, TDataSet& ds, const std::string& fileName) {
        UseDataSet(w, ds);
        UseColumns(w, {{"BIG", 5}, {"REAL", 5}});
        w.FileName = fileName;
        w.Execute();
        return w.Statistic.Result;
    };
    for (const std::string kind : {"xml", "ldif"}) {
        FormatSettingsGuard guard;
        TempFolder dir;
        auto ds = OpenAdversarialDataSet();
        TDBExportToXML xml;
        xml.Format = xmlIECompact;
        TDBExportToLDIF ldif;
        // Both writers are built but one is used. The cast gives the conditional a common base
        // type, without which the two unrelated classes would not compile as its branches.
        TDBExportToCellFile& w = kind == "xml" ? static_cast<TDBExportToCellFile&>(xml) : ldif;
        ASSERT_EQ(exportTo(w, *ds, dir.File("out." + kind)), erCompleted);
        const CommandResult read = RunPython(numbersReader, {w.FileName, kind});
        ASSERT_EQ(read.ExitCode, 0) << read.Output;
        std::string expected;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TField* big = ds->FieldByName("BIG");
            TField* real = ds->FieldByName("REAL");
            // A null BIG stands for a row in which REAL is null too; where BIG has a value, REAL
            // is taken to have one.
            if (big->IsNull()) {
                expected += "- -\n";
                continue;
            }
            const double value = real->AsFloat();
            std::string bytes(sizeof value, '\0');
            // Copies the double in the machine's byte order, while the script packs it as
            // little-endian, so the comparison relies on a little-endian host. There 1.0 gives
            // "d000000000000f03f", and a value off by its last bit gives other hex.
            std::memcpy(bytes.data(), &value, sizeof value);
            expected += IntToStr(big->AsLargeInt()) + " d" + Hex(bytes) + "\n";
        }
        EXPECT_EQ(read.Output, expected) << kind;
    }
}

} // namespace
} // namespace velmar::test
