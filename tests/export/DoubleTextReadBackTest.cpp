#include "ExportTestData.h"
#include "ReadBack.h"
#include "export/DBExportToHTML.h"
#include "export/DBExportToText.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace velmar::test {
namespace {

// The text formats write a double with its 15 digits, except where those digits round past the largest
// double and would read back as infinity: there it takes the digits that read back as itself.
struct WriterCase {
    const char* Name;
    std::function<std::unique_ptr<TDBExportBaseComponent>()> Make;
    const char* Extension;
};

// Prints each data cell of the file read as a Python float (repr), one a line.
constexpr const char* floatsReader = R"(
import sys, csv
from html.parser import HTMLParser
path, kind = sys.argv[1], sys.argv[2]
cells = []
if kind == 'html':
    class Reader(HTMLParser):
        def __init__(self):
            super().__init__(convert_charrefs=True)
            self.cell = None
        def handle_starttag(self, tag, attrs):
            if tag == 'td': self.cell = ''
        def handle_data(self, data):
            if self.cell is not None: self.cell += data
        def handle_endtag(self, tag):
            if tag == 'td':
                cells.append(self.cell)
                self.cell = None
    with open(path, encoding='latin-1') as f: Reader().feed(f.read())
else:
    with open(path, newline='', encoding='latin-1') as f:
        cells = [row[0] for row in csv.reader(f, delimiter=',' if kind == 'csv' else '\t')]
for cell in cells[1:]: print(repr(float(cell.strip())))
)";

const WriterCase writerCases[] = {
    {"Csv",
     [] {
         auto w = std::make_unique<TDBExportToText>();
         w->Separator = ",";
         return w;
     },
     "csv"},
    {"Tab",
     [] {
         auto w = std::make_unique<TDBExportToText>();
         w->Separator = "\t";
         return w;
     },
     "txt"},
    {"Html", [] { return std::make_unique<TDBExportToHTML>(); }, "html"},
};

class DoubleTextReadBackTest : public testing::TestWithParam<WriterCase> {};

TEST_P(DoubleTextReadBackTest, EveryDoubleReadsBackFinite) {
    const WriterCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    const double max = std::numeric_limits<double>::max();
    auto ds = OpenDataSet({{"N", ftFloat}}, {{max}, {-max}, {1.797693134862315e308}, {0.1 + 0.2}, {1e308}});
    const std::unique_ptr<TDBExportBaseComponent> w = c.Make();
    UseDataSet(*w, *ds);
    w->AddTitle = true;
    w->FileName = dir.File(std::string("out.") + c.Extension);
    w->Execute();
    ASSERT_EQ(w->Statistic.Result, erCompleted);
    const CommandResult read = RunPython(floatsReader, {w->FileName, c.Extension});
    ASSERT_EQ(read.ExitCode, 0) << read.Output;
    // 0.1 + 0.2 keeps its 15-digit text, 0.3.
    EXPECT_EQ(read.Output, "1.7976931348623157e+308\n-1.7976931348623157e+308\n1.79769313486231e+308\n0.3\n1e+308\n")
        << ReadFile(w->FileName);
}

INSTANTIATE_TEST_SUITE_P(Writers, DoubleTextReadBackTest, testing::ValuesIn(writerCases),
                         [](const testing::TestParamInfo<WriterCase>& p) { return std::string(p.param.Name); });

} // namespace
} // namespace velmar::test
