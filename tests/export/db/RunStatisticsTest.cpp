#include "ExportTestData.h"
#include "export/DBExportToDBF.h"
#include "export/DBExportToHTML.h"
#include "export/DBExportToLDIF.h"
#include "export/DBExportToPDF.h"
#include "export/DBExportToRTF.h"
#include "export/DBExportToSPSS.h"
#include "export/DBExportToSQL.h"
#include "export/DBExportToSYLK.h"
#include "export/DBExportToText.h"
#include "export/DBExportToWKS.h"
#include "export/DBExportToWord.h"
#include "export/DBExportToXLS.h"
#include "export/DBExportToXML.h"
#include "export/db/DBExportToADO.h"
#include "export/db/DBExportToAccess.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace velmar::test {
namespace {

template <class Writer>
std::unique_ptr<TDBExportBaseComponent> Make() {
    return std::make_unique<Writer>();
}

enum class Target { File, AccessFile, OdbcTable };

struct StatisticCase {
    const char* name;
    std::function<std::unique_ptr<TDBExportBaseComponent>()> make;
    Target target;
    const char* file; // for the database targets, the table
    // The rows the run writes around the records: header lines and title rows before them, footer lines
    // after, as the format writes them.
    int rowsBefore;
    int rowsAfter;
    int rowsPerFile = 0;
    int rowsInTheLastFile = -1; // -1: all of them
};

// One header line, a title row and one footer line around four records of which the second is refused:
// every writer counts the rows it wrote around the three records it wrote, though the source cannot tell
// how many rows it has before they are read.
TEST(RunStatisticsTest, TotalCountAndRowsWrittenAgreeWithWhatEveryWriterWrote) {
    const StatisticCase cases[] = {
        {"text", Make<TDBExportToText>, Target::File, "out.txt", 2, 1},
        {"HTML", Make<TDBExportToHTML>, Target::File, "out.htm", 2, 1},
        {"XML", Make<TDBExportToXML>, Target::File, "out.xml", 1, 1}, // no title row
        {"SQL", Make<TDBExportToSQL>, Target::File, "out.sql", 1, 1}, // no title row
        {"LDIF", Make<TDBExportToLDIF>, Target::File, "out.ldif", 2, 1},
        {"DBF", Make<TDBExportToDBF>, Target::File, "out.dbf", 0, 0}, // records only
        {"SPSS", Make<TDBExportToSPSS>, Target::File, "out.sav", 0, 0}, // records only
        {"RTF", Make<TDBExportToRTF>, Target::File, "out.rtf", 2, 1},
        {"PDF", Make<TDBExportToPDF>, Target::File, "out.pdf", 2, 1},
        {"Word", Make<TDBExportToWord>, Target::File, "out.doc", 2, 1},
        {"XLS", Make<TDBExportToXLS>, Target::File, "out.xls", 2, 1},
        // Rows are counted per file, the total per run: each file has its header, title and footer rows.
        {"XLS in two files", Make<TDBExportToXLS>, Target::File, "split.xls", 2, 1, 2, 4},
        {"WK1", Make<TDBExportToWKS>, Target::File, "out.wk1", 2, 1},
        {"WQ1", Make<TDBExportToQuattro>, Target::File, "out.wq1", 2, 1},
        {"SYLK", Make<TDBExportToSYLK>, Target::File, "out.slk", 2, 1},
        {"Access", Make<TDBExportToAccess>, Target::AccessFile, "Numbers", 0, 0}, // records only
        {"ADO", Make<TDBExportToADO>, Target::OdbcTable, "Numbers", 0, 0}, // records only
    };
    FormatSettingsGuard guard;
    TempFolder dir;
    const char* odbcDriver = std::getenv("VELMAR_ODBC_SQLITE_DRIVER");
    for (const StatisticCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = c.make();
        switch (c.target) {
        case Target::File: w->FileName = dir.File(c.file); break;
        case Target::AccessFile:
            w->FileName = dir.File("target.mdb");
            w->TableName = c.file;
            break;
        case Target::OdbcTable:
            if (!odbcDriver) {
                std::printf("%s left out: no SQLite ODBC driver (VELMAR_ODBC_SQLITE_DRIVER)\n", c.name);
                continue;
            }
            w->FileName = "DRIVER={" + std::string(odbcDriver) + "};Database=" + dir.File("target.db");
            w->TableName = c.file;
            break;
        }
        auto ds = OpenDataSet({{"ID", ftInteger}, {"NAME", ftString, 10}},
                              {{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}});
        UseDataSet(*w, *ds);
        w->Header = {"header"};
        w->Footer = {"footer"};
        w->AddTitle = true;
        w->RowsPerFile = c.rowsPerFile;
        w->OnBeforeRecord = [&](TDBExportBaseComponent&, bool& accept) {
            accept = ds->FieldByName("ID")->AsInteger() != 2;
        };
        w->Execute();
        ASSERT_EQ(w->Statistic.Result, erCompleted);
        const int total = c.rowsBefore + 3 + c.rowsAfter;
        EXPECT_EQ(w->Statistic.TotalCount, total);
        EXPECT_EQ(w->Statistic.RowsWritten, c.rowsInTheLastFile < 0 ? total : c.rowsInTheLastFile);
    }
}

} // namespace
} // namespace velmar::test
