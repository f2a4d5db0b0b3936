/*
 * Checks that an export gives the same file whether its query's rows were fetched beforehand or
 * are fetched while it writes. The fixture fills a small SQLite database and hands out fresh
 * queries on it; a table of cases pairs an exporter with a file name and with whether it can start
 * before the row count is known. For a case the test exports a fully fetched query, then a newly
 * opened one, and compares the files once their creation times are blanked. Callbacks on the
 * second run record how many rows the query had stored and which totals were reported.
 */
#include "ExportTestData.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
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
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>

namespace velmar::test {
namespace {

constexpr int kRows = 40;

// A SQLite table of kRows rows with NULLs, separators and dates, read by a query that keeps its rows.
class TwoWayQueryRunTest : public testing::Test {
protected:
    TwoWayQueryRunTest() {
        // An empty file is an empty SQLite database.
        std::ofstream(dir_.File("source.db")).close();
        connection_.Protocol = "sqlite";
        connection_.Database = dir_.File("source.db");
        TZQuery ddl(&connection_);
        ddl.SetSQL("create table t (id integer, name varchar(30), amount double, day date)");
        ddl.ExecSQL();
        // Row 1 is 1, 'name 1, "q"', 1.25 and 2024-01-02; row 40 is 40, NULL, 50 and 2024-02-10.
        // The names hold a comma and quotes, so formats that separate or quote fields have
        // something to escape.
        ddl.SetSQL("with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(kRows) +
                   ") insert into t select i, case when i % 5 = 0 then null else 'name ' || i || ', \"q\"' end, "
                   "i * 1.25, date('2024-01-01', '+' || i || ' days') from n");
        ddl.ExecSQL();
        // The file name is also the table name of some formats: both runs write the same name.
        for (const char* folder : {"before", "streamed"}) std::filesystem::create_directory(dir_.Path() / folder);
    }
    // The query points at the fixture's connection, so the caller must drop it before the fixture
    // goes. The fixed order of rows lets two exports be compared byte for byte.
    std::unique_ptr<TZQuery> OpenQuery() {
        auto query = std::make_unique<TZQuery>(&connection_);
        query->SetSQL("select id, name, amount, day from t order by id");
        query->Open();
        return query;
    }

    FormatSettingsGuard guard_;
    // Declared before the connection and so destroyed after it: the connection object is gone
    // before the folder that holds its database file.
    TempFolder dir_;
    TZConnection connection_;
};

// Blanks what a file says of the moment it was made.
std::string WithoutCreationTime(std::string bytes, const std::string& fileName) {
    // Overwrites bytes 92 to 108 with 17 spaces, so the length and later offsets stay as they
    // were. A file too short for that is left alone, where replace could throw.
    if (fileName.ends_with(".sav") && bytes.size() > 109) bytes.replace(92, 17, 17, ' ');
    static const std::regex stamps(R"(/CreationDate \(D:\d{14}\)|\{\\creatim[^}]*\})");
    return std::regex_replace(bytes, stamps, "");
}

struct WriterCase {
    const char* name;
    // Called twice for a case, so the two runs use separate exporter objects.
    std::function<std::unique_ptr<TDBExportBaseComponent>()> make;
    const char* file;
    bool streams; // else the file needs the number of rows before the first
};

template <class Writer>
std::unique_ptr<TDBExportBaseComponent> Make() {
    return std::make_unique<Writer>();
}

// With the COUNT system variable even the text export, which otherwise streams, is expected to
// wait for the total.
std::unique_ptr<TDBExportBaseComponent> TextWithCountColumn() {
    auto w = std::make_unique<TDBExportToText>();
    TSMEColumn& id = w->Columns.Add();
    id.FieldName = id.Title.Caption = "ID";
    TSMEColumn& count = w->Columns.Add();
    count.ColumnKind = ckSysVar;
    count.FieldName = count.Title.Caption = "COUNT";
    return w;
}

TEST_F(TwoWayQueryRunTest, WritesAtOnceWhatItWroteWithEveryRowFetchedFirst) {
    const WriterCase cases[] = {
        {"text", Make<TDBExportToText>, "out.txt", true},
        {"text with a COUNT column", TextWithCountColumn, "count.txt", false},
        {"HTML", Make<TDBExportToHTML>, "out.htm", true},
        {"XML", Make<TDBExportToXML>, "out.xml", true},
        {"SQL", Make<TDBExportToSQL>, "out.sql", true},
        {"LDIF", Make<TDBExportToLDIF>, "out.ldif", true},
        {"DBF", Make<TDBExportToDBF>, "out.dbf", true},
        {"SPSS", Make<TDBExportToSPSS>, "out.sav", true},
        {"RTF", Make<TDBExportToRTF>, "out.rtf", true},
        {"PDF", Make<TDBExportToPDF>, "out.pdf", true},
        {"XLS", Make<TDBExportToXLS>, "out.xls", false},
        {"WK1", Make<TDBExportToWKS>, "out.wk1", false},
        {"WQ1", Make<TDBExportToQuattro>, "out.wq1", false},
        {"SYLK", Make<TDBExportToSYLK>, "out.slk", false},
        {"Word", Make<TDBExportToWord>, "out.doc", false},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Before, every run fetched the whole result to count it: a query whose rows are all fetched
        // runs the same way.
        auto fetched = OpenQuery();
        ASSERT_EQ(fetched->RecordCount(), kRows);
        auto before = c.make();
        UseDataSet(*before, *fetched);
        before->FileName = (dir_.Path() / "before" / c.file).string();
        before->Execute();
        ASSERT_EQ(before->Statistic.Result, erCompleted);

        // Opened anew, so its rows are still to be fetched when the export starts; declared before
        // the exporter, so it outlives it.
        auto query = OpenQuery();
        auto w = c.make();
        UseDataSet(*w, *query);
        w->FileName = (dir_.Path() / "streamed" / c.file).string();
        // Zero stands for "no record yet": the first call replaces it and later calls leave the
        // figure alone.
        std::size_t storedAtFirstRecord = 0;
        w->OnBeforeRecord = [&](TDBExportBaseComponent&, bool&) {
            if (storedAtFirstRecord == 0) storedAtFirstRecord = query->StoredRowCount();
        };
        // A set folds repeated reports into one, so equality with {-1} or {40} shows that progress
        // was reported and that no other maximum was passed.
        std::set<int> maxValues;
        w->OnProgress = [&](TDBExportBaseComponent&, int, int maxValue, bool&) { maxValues.insert(maxValue); };
        w->Execute();
        ASSERT_EQ(w->Statistic.Result, erCompleted);

        EXPECT_EQ(WithoutCreationTime(ReadFile(w->FileName), c.file),
                  WithoutCreationTime(ReadFile(before->FileName), c.file));
        EXPECT_EQ(storedAtFirstRecord, c.streams ? 1u : std::size_t{kRows});
        // An unknown total is passed on as for a unidirectional source.
        EXPECT_EQ(maxValues, c.streams ? std::set<int>{-1} : std::set<int>{kRows});
    }
}

} // namespace
} // namespace velmar::test
