#pragma once

#include "export/DBExportBaseComponent.h"
#include "export/SMEUserInterface.h"
#include "support/ListDataSet.h"
#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace velmar::test {

// The dataset every writer's tests export: one row per interesting case over every kind of column.
//   ID (ftInteger), BIG (ftLargeint), AMOUNT (ftFloat), PRICE (ftCurrency), ACTIVE (ftBoolean),
//   DAY (ftDate), CLOCK (ftTime), STAMP (ftDateTime), NOTE (ftMemo), PICTURE (ftGraphic), NAME (ftString)
// Rows: 1 plain values; 2 NULL in every column; 3 non-ASCII text (one character outside the Western
// code page); 4 separators (comma, semicolon, tab, bar); 5 quotes; 6 braces, brackets and backslashes;
// 7 line breaks; 8 zeros and a midnight date-time; 9 negative numbers.
std::vector<ListDataSet::Column> SampleColumns();
ListDataSet::Rows SampleRows();
// An open dataset over the sample rows.
std::unique_ptr<ListDataSet> OpenSampleDataSet(bool uniDirectional = false);
// Values that are hard to write and read back exactly, one kind of trouble a row:
//   ID (ftInteger), SMALL (ftSmallint), BIG (ftLargeint), REAL (ftFloat), NUM (ftBCD, NUMERIC(18,4)),
//   MONEY (ftCurrency), STAMP (ftDateTime), DAY (ftDate), CLOCK (ftTime), TEXT (ftString 100),
//   LONG (ftMemo), BIN (ftBlob), and a text column named with quotes, an apostrophe and Greek letters.
// Rows: 1 the types' largest values; 2 their smallest; 3 NULL everywhere; 4 empty texts and zeros;
// 5 separators, quotes and control characters; 6 Greek, Cyrillic, CJK, an emoji and right-to-left text;
// 7 a 70,000-character text; 8 infinities; 9 NaN-free values that 15 digits round (0.1 + 0.2, 2^53 + 1,
// the smallest double); 10 the earliest and latest date-times, with milliseconds.
std::vector<ListDataSet::Column> AdversarialColumns();
ListDataSet::Rows AdversarialRows();
std::unique_ptr<ListDataSet> OpenAdversarialDataSet();
// The name of the adversarial dataset's last column.
extern const char* const AdversarialColumnName;

// A dataset of the given columns and rows, opened.
std::unique_ptr<ListDataSet> OpenDataSet(std::vector<ListDataSet::Column> columns, ListDataSet::Rows rows);
// A 2 x 2 pixel 24-bit BMP file.
std::string SmallBmp();

std::string ReadFile(const std::filesystem::path& path);

// English data formats (".", ",", "/", ":", "$", month-day-year with four digits and leading zeros),
// the dataset as the column source, no progress window and no options.
void UseDataSet(TDBExportBaseComponent& component, TDataSet& dataSet);
// User-defined columns over the named fields, each titled with its name and given a width.
void UseColumns(TDBExportBaseComponent& w, std::initializer_list<std::pair<const char*, int>> columns);

// A cell without a value, as the run hands titles and plain texts to a writer; font may be null.
TSMECell TextCell(TCellType type, int row, int col, const std::string& text, TAlignment alignment = taLeftJustify,
                  const TFont* font = nullptr, TColor color = clWhite, int span = 1);

// Stand-ins for desktop programs: scripts in a folder put first on PATH (restored at the end) that write
// their arguments, one a line, to <program>.args and exit with the given code.
class FakePrograms {
public:
    explicit FakePrograms(std::filesystem::path folder);
    ~FakePrograms();
    FakePrograms(const FakePrograms&) = delete;
    FakePrograms& operator=(const FakePrograms&) = delete;
    void Install(const std::string& program, int exitCode = 0);
    // PATH holds the folder only, so a program not installed there is missing.
    void HideSystemPrograms();
    std::string Arguments(const std::string& program) const;

private:
    std::filesystem::path folder_;
    std::string savedPath_;
};

// A desktop that records what a run shows, installed for the life of the object. The progress window
// can be told to report Cancel after a number of status updates. It asks for every record to be shown
// unless given an interval of its own.
class RecordingUserInterface : public TSMEUserInterface {
public:
    RecordingUserInterface();
    ~RecordingUserInterface() override;

    struct Message {
        std::string Text;
        TSMEMessageIcon Icon;
    };
    std::vector<Message> Messages;
    std::vector<std::string> Statuses; // every status line shown, in order
    int WindowsCreated = 0;
    bool WindowOpen = false;
    bool BarVisible = false;
    bool FailToCreateWindow = false;
    int CancelAfterUpdates = -1; // -1: never
    int WaitCursorChanges = 0;
    std::chrono::milliseconds Interval{0};

    std::unique_ptr<TSMEProgressWindow> CreateProgressWindow() override;
    void ProcessMessages() override {}
    void ShowMessage(const std::string& text, TSMEMessageIcon icon) override { Messages.push_back({text, icon}); }
    void SetWaitCursor(bool) override { ++WaitCursorChanges; }
    std::chrono::milliseconds ProgressInterval() const override { return Interval; }
};

} // namespace velmar::test
