/*
 * Writes Access databases with TJetDatabase and reads them back through it, the mdbtools commands
 * and mdb-reader, so that a mistake shared by its own writer and reader still shows. The
 * parameterised tests run for Jet 4 and for Jet 3; two more cover Jet 3's code pages. Tests create
 * a database, fill tables through appenders, close it and inspect the file; some patch bytes of
 * the closed file and expect an EJetError that leaves it unchanged. An appender is closed before
 * its database, and the database before outside tools read it. Checks with mdb-reader come last,
 * because a test ends there when that tool is missing.
 */
#include "export/db/jet/JetDatabase.h"
#include "AccessReadBack.h"
#include "export/db/jet/JetHeaderPage.h"
#include "rtl/Files.h"
#include "support/RaisedBy.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace velmar {
namespace {

using test::JsonString;
using test::RaisedBy;

// Size matters here for text columns, where it is the longest text allowed; other types leave it
// at 0. Required keeps its default, and a test that needs it sets it afterwards.
TJetColumn Column(const std::string& name, TJetType type, int size = 0) {
    TJetColumn column;
    column.Name = name;
    column.Type = type;
    column.Size = size;
    return column;
}

// mdb-reader's lines grouped by table: the rows of each, as JSON arrays.
std::map<std::string, std::vector<std::string>> ReaderRows(const std::string& file) {
    const test::CommandResult result = test::MdbReaderLines(file);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    std::map<std::string, std::vector<std::string>> tables;
    std::string table;
    std::istringstream in(result.Output);
    for (std::string line; std::getline(in, line);) {
        // A table's line starts with {"table":"Big","rowCount" and so on. The prefix tested is 9
        // characters and the opening quote is the tenth, so the name starts at 10; the closing
        // quote is found at 13, which gives a length of 3 and the name Big.
        if (line.rfind("{\"table\":", 0) == 0) {
            const std::size_t end = line.find("\",\"rowCount\"");
            table = line.substr(10, end - 10);
            // Indexing alone creates the entry, so a table without rows still appears in the map
            // with an empty list.
            tables[table];
        } else {
            tables[table].push_back(line);
        }
    }
    return tables;
}

// NULL becomes the marker <NULL>, which keeps it apart from an empty text when the rows are
// compared with those mdbtools gives.
std::vector<std::vector<std::string>> Texts(const std::vector<std::vector<Value>>& rows) {
    std::vector<std::vector<std::string>> texts;
    for (const auto& row : rows) {
        std::vector<std::string> fields;
        for (const Value& value : row) fields.push_back(value.IsNull() ? "<NULL>" : value.AsString());
        texts.push_back(fields);
    }
    return texts;
}

class JetDatabaseTest : public ::testing::TestWithParam<TJetFormat> {
protected:
    bool Jet4() const { return GetParam() == TJetFormat::Jet4; }
    std::string File(const std::string& name = "test.mdb") const { return folder_.File(name); }
    // Appends in the order given, which the tests rely on when they compare rows by position. The
    // appender is closed here, so the caller can go on to another table or close the database.
    static void Fill(TJetDatabase& db, const std::string& table, const std::vector<std::vector<Value>>& rows) {
        auto appender = db.OpenAppender(table);
        for (const auto& row : rows) appender->Append(row);
        appender->Close();
    }
    void SkipWithoutMdbReader() {
        // GTEST_SKIP returns from this helper, not from the test that calls it. Callers therefore
        // test IsSkipped() and return themselves; without that they would run on into the checks
        // that need the tool. Expectations made before the call still count.
        if (const std::string missing = test::MdbReaderMissing(); !missing.empty()) GTEST_SKIP() << missing;
    }

    test::TempFolder folder_;
};

// Rows of a Long, a text of 255 characters and a memo: past the inline usage map's pages (to its reference
// form), 255 rows a page at most, and the page boundaries in between, all read back in order.
TEST_P(JetDatabaseTest, TenThousandRowsSpanManyPages) {
    const std::string path = File();
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < 10000; ++i) {
        // Row 27 gets "27:" filled up with 'b' to 255 characters, since 27 % 26 is 1. The number
        // in front makes the texts differ, so a lost or swapped row shows up.
        std::string text = std::to_string(i) + ":";
        text.resize(255, static_cast<char>('a' + i % 26));
        // Row 0 has no memo, row 1 has "memo 1z" and row 100 has "memo 100" with no z after it.
        // Lengths vary from row to row, so rows do not end at the same places on their pages.
        Value memo = i % 3 == 0 ? Value::Null() : Value("memo " + std::to_string(i) + std::string(i % 100, 'z'));
        rows.push_back({Value(std::int32_t{i}), Value(text), memo});
    }
    {
        auto db = TJetDatabase::Create(path, GetParam(), 1252);
        db->CreateTable(
            "Big", {Column("Id", TJetType::Long), Column("Text", TJetType::Text, 255), Column("Note", TJetType::Memo)});
        Fill(*db, "Big", rows);
        db->Close();
    }
    const std::string bytes = ReadFileBytes(path);
    const std::size_t pageSize = Jet4() ? 4096 : 2048;
    bool referenceMap = false;
    // The first byte of a page tells its kind, and 5 marks a page of a usage map. Finding one
    // shows that the table outgrew the inline map; otherwise the test would pass without having
    // reached the reference form.
    for (std::size_t page = 0; page < bytes.size(); page += pageSize) referenceMap = referenceMap || bytes[page] == 5;
    EXPECT_TRUE(referenceMap);
    EXPECT_EQ(test::MdbToolsRows(path, "Big"), Texts(rows));
    EXPECT_EQ(test::RunCommand("mdb-count " + test::ShellQuote(path) + " Big").Output, "10000\n");
    SkipWithoutMdbReader();
    if (IsSkipped()) return;
    const std::vector<std::string> read = ReaderRows(path)["Big"];
    // Must hold before the loop, which indexes both lists by the same number. The loop asserts
    // too, so it stops at the first wrong row and does not report thousands.
    ASSERT_EQ(read.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(read[i], "[" + std::to_string(i) + "," + JsonString(rows[i][1].AsString()) + "," +
                               (rows[i][2].IsNull() ? "null" : JsonString(rows[i][2].AsString())) + "]");
}

// 255 columns, longer than a page of column definitions, with texts between the numbers so that an Access 97
// row needs its jump table.
TEST_P(JetDatabaseTest, ManyColumnsSpanDefinitionPages) {
    const std::string path = File();
    std::vector<TJetColumn> columns;
    std::vector<Value> row;
    std::vector<std::string> expected, expectedJson;
    for (int i = 0; i < 255; ++i) {
        const std::string name = "Column" + std::to_string(i);
        // Columns 3, 7, 11 and so on up to 251 are texts, 63 of the 255, and every second one of
        // them is NULL: column 3 holds "text 3", column 7 nothing and column 4 the number 4000.
        if (i % 4 == 3) {
            columns.push_back(Column(name, TJetType::Text, 20));
            row.push_back(i % 8 == 7 ? Value::Null() : Value("text " + std::to_string(i)));
        } else {
            columns.push_back(Column(name, TJetType::Long));
            row.push_back(Value(std::int32_t{i * 1000}));
        }
        expected.push_back(row.back().IsNull() ? "<NULL>" : row.back().AsString());
        // JSON needs its own expectation: texts are quoted and escaped, numbers stand bare and
        // NULL is the word null.
        expectedJson.push_back(row.back().IsNull() ? "null"
                               : i % 4 == 3        ? JsonString(row.back().AsString())
                                                   : row.back().AsString());
    }
    {
        auto db = TJetDatabase::Create(path, GetParam(), 1252);
        db->CreateTable("Wide", columns);
        // The same row twice, so that the second must be found behind a first one of full width.
        Fill(*db, "Wide", {row, row});
        db->Close();
    }
    EXPECT_EQ(test::MdbToolsRows(path, "Wide"), (std::vector<std::vector<std::string>>{expected, expected}));
    {
        auto db = TJetDatabase::Open(path, "");
        const std::vector<TJetColumn> read = db->Columns("Wide");
        ASSERT_EQ(read.size(), columns.size());
        EXPECT_EQ(read[254].Name, "Column254");
        // Column 251 is the last text column (251 % 4 is 3), so its type and size come from the
        // far end of the definition, beyond its first page.
        EXPECT_EQ(read[251].Type, TJetType::Text);
        EXPECT_EQ(read[251].Size, 20);
    }
    SkipWithoutMdbReader();
    if (IsSkipped()) return;
    std::string json = "[";
    // The size is 1 while the text holds just the bracket, so the first value gets no comma before
    // it.
    for (const std::string& value : expectedJson) json += (json.size() > 1 ? "," : "") + value;
    EXPECT_EQ(ReaderRows(path)["Wide"], (std::vector<std::string>{json + "]", json + "]"}));
}

// Two tables written, the file opened again: a third table added, rows appended to the first, the second
// deleted; both readers see exactly that, and the freed pages go to the next table.
TEST_P(JetDatabaseTest, OpenAddsTablesAppendsRowsAndDeletesTables) {
    const std::string path = File();
    const std::vector<TJetColumn> columns = {Column("Id", TJetType::Long), Column("Name", TJetType::Text, 30)};
    {
        auto db = TJetDatabase::Create(path, GetParam(), 1252);
        db->CreateTable("First", columns);
        db->CreateTable("Second", columns);
        Fill(*db, "First", {{Value(std::int32_t{1}), Value("one")}, {Value(std::int32_t{2}), Value("two")}});
        Fill(*db, "Second", {{Value(std::int32_t{9}), Value("nine")}});
        db->Close();
    }
    EXPECT_EQ(test::MdbToolsTables(path), (std::vector<std::string>{"First", "Second"}));
    {
        auto db = TJetDatabase::Open(path, "");
        EXPECT_EQ(db->Format(), GetParam());
        EXPECT_EQ(db->TableNames(), (std::vector<std::string>{"First", "Second"}));
        // Asked for in lower case on purpose: table names are matched without regard to case, as
        // the refusal of "THIRD" beside "Third" shows again below.
        const std::vector<TJetColumn> read = db->Columns("first");
        ASSERT_EQ(read.size(), 2U);
        EXPECT_EQ(read[1].Name, "Name");
        EXPECT_EQ(read[1].Type, TJetType::Text);
        EXPECT_EQ(read[1].Size, 30);
        db->CreateTable("Third", columns);
        Fill(*db, "Third", {{Value(std::int32_t{3}), Value("three")}});
        // First already has rows from the earlier session, so this must continue behind them: its
        // rows read back as 1, 2, 4.
        Fill(*db, "First", {{Value(std::int32_t{4}), Value("four")}});
        db->DeleteTable("Second");
        EXPECT_EQ(db->TableNames(), (std::vector<std::string>{"First", "Third"}));
        // The refusals come while the database is open with changes pending. Neither may disturb
        // them, which the listings made after Close confirm.
        EXPECT_EQ(RaisedBy<EJetError>([&] { db->OpenAppender("Second"); }), "The database has no table \"Second\".");
        EXPECT_EQ(RaisedBy<EJetError>([&] { db->CreateTable("THIRD", columns); }),
                  "The database already has a table \"THIRD\".");
        db->Close();
    }
    // Taken after the delete has been saved, as the base for judging how far the next table makes
    // the file grow.
    const auto sizeAfterDelete = ReadFileBytes(path).size();
    {
        auto db = TJetDatabase::Open(path, "");
        db->CreateTable("Fourth", columns);
        Fill(*db, "Fourth", {{Value(std::int32_t{5}), Value("five")}});
        db->Close();
    }
    // Allows at most three pages of growth, 12288 bytes in Jet 4 and 6144 in Jet 3. A limit is
    // used and not an exact size, because the new table may need a few pages beyond those that
    // were freed.
    EXPECT_LE(ReadFileBytes(path).size(), sizeAfterDelete + 3 * (Jet4() ? 4096U : 2048U));
    EXPECT_EQ(test::MdbToolsTables(path), (std::vector<std::string>{"First", "Third", "Fourth"}));
    // With -S the system tables are listed as well, so this also shows that the catalogue still
    // holds its own entries and that Second is gone from it.
    EXPECT_EQ(test::RunCommand("mdb-tables -S -1 " + test::ShellQuote(path)).Output,
              "MSysObjects\nMSysACEs\nMSysQueries\nMSysRelationships\nFirst\nThird\nFourth\n");
    EXPECT_EQ(test::RunCommand("mdb-count " + test::ShellQuote(path) + " MSysObjects").Output,
              "17\n"); // 14 of its own, 3 tables
    EXPECT_EQ(test::MdbToolsRows(path, "First"),
              (std::vector<std::vector<std::string>>{{"1", "one"}, {"2", "two"}, {"4", "four"}}));
    EXPECT_EQ(test::MdbToolsRows(path, "Third"), (std::vector<std::vector<std::string>>{{"3", "three"}}));
    SkipWithoutMdbReader();
    if (IsSkipped()) return;
    const auto tables = ReaderRows(path);
    EXPECT_EQ(tables.size(), 3U);
    // The map is const, so at() is used; a missing table throws and fails the test where
    // operator[] on a mutable map would add an empty one.
    EXPECT_EQ(tables.at("First"), (std::vector<std::string>{"[1,\"one\"]", "[2,\"two\"]", "[4,\"four\"]"}));
    EXPECT_EQ(tables.at("Fourth"), (std::vector<std::string>{"[5,\"five\"]"}));
}

// A value that does not fit is refused with the column's name, and nothing of its row is written: the file
// ends as large as one that never saw the refused rows, whose memos would each fill pages.
TEST_P(JetDatabaseTest, RefusedValuesLeaveNoRow) {
    TJetColumn required = Column("Req", TJetType::Long);
    required.Required = true;
    // The memo stands before the GUID, so a bad GUID is found in a column behind a value that
    // needs pages of its own. The size comparison below thus fails if long values are written
    // before the whole row has been checked.
    const std::vector<TJetColumn> columns = {Column("Small", TJetType::Integer), Column("Name", TJetType::Text, 5),
                                             required, Column("Note", TJetType::Memo), Column("Id", TJetType::GUID)};
    const std::string memo(20000, 'm');
    // Supplies the same long memo to the rows it builds, so that a refusal that came too late
    // would leave pages behind.
    auto row = [&](Value small, Value name, Value req, Value id) {
        return std::vector<Value>{small, name, req, Value(memo), id};
    };
    const Value one(std::int32_t{1});
    const Value guid("{00000000-0000-0000-0000-000000000001}");
    struct TRefusal {
        std::vector<Value> Row;
        std::string Message;
    };
    // A text field's size counts UTF-16 units in Jet 4 and bytes of the code page in Jet 3.
    const std::string tooLong = Jet4()
                                    ? "Column \"Name\": the text takes 7 UTF-16 units; the column holds 5."
                                    : "Column \"Name\": the text takes 7 bytes of code page 1252; the column holds 5.";
    std::vector<TRefusal> refusals = {
        {row(Value(std::int32_t{40000}), Value("a"), one, guid),
         "Column \"Small\": the value 40000 is outside the column's range."},
        {row(one, Value("toolong"), one, guid), tooLong},
        {row(one, Value("a"), Value::Null(), guid), "Column \"Req\": the column requires a value."},
        {row(Value(1.5), Value("a"), one, guid), "Column \"Small\": the value is not a whole number."},
        {row(one, Value("a"), one, Value("not a guid")),
         "Column \"Id\": the value is not a GUID of the form {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}."},
        {{one}, "The row has 1 values; the table has 5 columns."},
    };
    // Three characters outside the Basic Multilingual Plane take two units each.
    if (Jet4())
        refusals.push_back({row(one, Value("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), one, guid),
                            "Column \"Name\": the text takes 6 UTF-16 units; the column holds 5."});
    // Both files get the same table and the same good row; they differ just in the refused
    // attempts made first. The good row goes through the same appender, which shows that a refusal
    // leaves it usable.
    auto write = [&](const std::string& path, bool refused) {
        auto db = TJetDatabase::Create(path, GetParam(), 1252);
        db->CreateTable("T", columns);
        auto rows = db->OpenAppender("T");
        for (const TRefusal& refusal : refused ? refusals : std::vector<TRefusal>{})
            EXPECT_EQ(RaisedBy<EJetError>([&] { rows->Append(refusal.Row); }), refusal.Message);
        rows->Append(row(one, Value("ok"), one, guid));
        rows->Close();
        db->Close();
    };
    write(File("refused.mdb"), true);
    write(File("plain.mdb"), false);
    EXPECT_EQ(test::RunCommand("mdb-count " + test::ShellQuote(File("refused.mdb")) + " T").Output, "1\n");
    // Equal sizes show that the refused rows took no pages, which the count of one row alone would
    // not prove.
    EXPECT_EQ(ReadFileBytes(File("refused.mdb")).size(), ReadFileBytes(File("plain.mdb")).size());
    // The required column is kept as one: this program and mdb-reader see it so.
    const std::vector<TJetColumn> read = TJetDatabase::Open(File("plain.mdb"), "")->Columns("T");
    EXPECT_TRUE(read[2].Required);
    EXPECT_FALSE(read[1].Required);
    SkipWithoutMdbReader();
    if (IsSkipped()) return;
    const std::string header = test::MdbReaderLines(File("plain.mdb")).Output;
    EXPECT_NE(header.find("{\"name\":\"Req\",\"type\":\"long\",\"size\":4,\"nullable\":false}"), std::string::npos)
        << header;
}

// A file that is no Jet database, a truncated one, one with a password, one with an indexed catalogue and one
// whose text this program cannot convert are refused and keep their bytes.
TEST_P(JetDatabaseTest, OpenRefusesOtherFilesAndKeepsThem) {
    const std::string good = File("good.mdb");
    {
        auto db = TJetDatabase::Create(good, GetParam(), 1252);
        db->CreateTable("T", {Column("Id", TJetType::Long)});
        db->Close();
    }
    const std::string bytes = ReadFileBytes(good);
    TJetHeaderPage header = TJetHeaderPage::Parse(bytes);
    header.Password = "secret";
    // Puts the changed header in front of the untouched remainder of the file, so the password is
    // the one difference from the good database.
    const std::string locked = header.Bytes() + bytes.substr(header.Bytes().size());
    // A catalogue that counts an index whose definition is not there is damaged.
    std::string indexed = bytes;
    // The catalogue's definition is on page 2, counted from 0. Its index count lies 7 bytes behind
    // the table type, at offset 47 in Jet 4 and 27 in Jet 3, so the byte changed is 8239 or 4123.
    const std::size_t catalogPage = 2 * (Jet4() ? 4096 : 2048);
    indexed[catalogPage + (Jet4() ? 40 : 20) + 7] = 1;
    struct TCase {
        std::string Name;
        std::string Content;
        std::string Message;
    };
    std::vector<TCase> cases = {
        {"text.mdb", std::string(5000, 'x'), "\"" + File("text.mdb") + "\": The file is not an Access database."},
        {"truncated.mdb", bytes.substr(0, bytes.size() - 100),
         "The database \"" + File("truncated.mdb") + "\" is damaged: the file is truncated."},
        {"locked.mdb", locked, "The password of the database \"" + File("locked.mdb") + "\" is not valid."},
        {"indexed.mdb", indexed, "An index definition of the database is damaged."},
    };
    if (!Jet4()) {
        // Access 97 text is in the header's code page, so one that cannot be converted refuses the file.
        TJetHeaderPage unknown = TJetHeaderPage::Parse(bytes);
        unknown.CodePage = 65508;
        cases.push_back(
            {"codepage.mdb", unknown.Bytes() + bytes.substr(unknown.Bytes().size()),
             "\"" + File("codepage.mdb") + "\": Code page 65508 is not one this program converts text to."});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFileBytes(File(c.Name), c.Content);
        // The password "wrong" is given for every case, yet just locked.mdb is refused because of
        // it; the others must be refused with their own reason.
        EXPECT_EQ(RaisedBy<EJetError>([&] { TJetDatabase::Open(File(c.Name), "wrong"); }), c.Message);
        EXPECT_EQ(ReadFileBytes(File(c.Name)), c.Content);
    }
    // The right password opens the same bytes, so the refusal above was due to the password and
    // not to a spoilt header.
    EXPECT_EQ(TJetDatabase::Open(File("locked.mdb"), "secret")->TableNames(), (std::vector<std::string>{"T"}));
    // Opened and closed without a change, a file keeps every byte.
    TJetDatabase::Open(good, "")->Close();
    EXPECT_EQ(ReadFileBytes(good), bytes);
}

// A table whose definition counts an index it does not hold is listed but neither appended to nor deleted,
// and the file keeps every byte.
TEST_P(JetDatabaseTest, TablesWithDamagedIndexDefinitionsAreNotChanged) {
    const std::string path = File();
    {
        auto db = TJetDatabase::Create(path, GetParam(), 1252);
        db->CreateTable("T", {Column("Id", TJetType::Long)});
        db->Close();
    }
    std::string bytes = ReadFileBytes(path);
    const std::size_t pageSize = Jet4() ? 4096 : 2048, typeOffset = Jet4() ? 40 : 20;
    // Looks for pages that start with 2, a table definition, and have the table type 'N'. That
    // picks the user table and passes over system tables: with a damaged catalogue Open itself
    // would fail, as the test above shows, and the table could not even be listed.
    for (std::size_t page = 0; page < bytes.size(); page += pageSize)
        if (bytes[page] == 2 && bytes[page + typeOffset] == 'N') bytes[page + typeOffset + 7] = 1;
    WriteFileBytes(path, bytes);
    auto db = TJetDatabase::Open(path, "");
    EXPECT_EQ(db->TableNames(), (std::vector<std::string>{"T"}));
    EXPECT_EQ(RaisedBy<EJetError>([&] { db->OpenAppender("T"); }), "An index definition of the database is damaged.");
    EXPECT_EQ(RaisedBy<EJetError>([&] { db->DeleteTable("T"); }), "An index definition of the database is damaged.");
    // Close comes after two refused changes, so the comparison that follows also shows that
    // neither had altered a page before it was refused.
    db->Close();
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

// A deleted table's pages, its long values' among them, are taken again by the next table.
TEST_P(JetDatabaseTest, DeleteTableFreesItsPages) {
    const std::string path = File();
    // One row carries 130000 bytes of values, far more than a page of either format, so nearly
    // everything the table occupies is long value pages.
    const std::vector<Value> row = {Value(std::string(100000, 'q')), Value::FromBytes(std::string(30000, '\0'))};
    const std::vector<TJetColumn> columns = {Column("Note", TJetType::Memo), Column("Blob", TJetType::LongBinary)};
    {
        auto db = TJetDatabase::Create(path, GetParam(), 1252);
        db->CreateTable("Old", columns);
        Fill(*db, "Old", {row, row});
        db->Close();
    }
    const std::size_t size = ReadFileBytes(path).size();
    {
        auto db = TJetDatabase::Open(path, "");
        // Deletes in a new session, so the pages to free have to be worked out from the file and
        // not from what the writer still remembers.
        db->DeleteTable("Old");
        db->CreateTable("New", columns);
        Fill(*db, "New", {row, row});
        db->Close();
    }
    // The new table has the same columns and rows as the old one, so with complete reuse the size
    // matches exactly. One page that was not freed or not taken again would make the file larger.
    EXPECT_EQ(ReadFileBytes(path).size(), size);
    EXPECT_EQ(test::MdbToolsTables(path), (std::vector<std::string>{"New"}));
    // Reads the second row's memo in full, to show that the reused pages hold the new table's
    // chain of data and not remains of the old.
    EXPECT_EQ(test::MdbToolsRows(path, "New")[1][0], row[0].AsString());
}

// Runs the suite's tests once for each format, with the format's name at the end of the test name
// so that a failure tells which one broke.
INSTANTIATE_TEST_SUITE_P(Formats, JetDatabaseTest, ::testing::Values(TJetFormat::Jet4, TJetFormat::Jet3),
                         [](const auto& format) { return format.param == TJetFormat::Jet4 ? "Jet4" : "Jet3"; });

// Access 97 text is in the database's code page: a character the page lacks is refused, never replaced.
TEST(JetCodePageTest, Jet3RefusesCharactersOutsideItsCodePage) {
    test::TempFolder folder;
    const std::string path = folder.File("cp.mdb");
    auto db = TJetDatabase::Create(path, TJetFormat::Jet3, 1252);
    db->CreateTable("T", {Column("Name", TJetType::Text, 50), Column("Note", TJetType::Memo)});
    auto rows = db->OpenAppender("T");
    EXPECT_EQ(RaisedBy<EJetError>([&] {
                  rows->Append({Value("Ελληνικά"), Value::Null()});
              }),
              "Column \"Name\": the text has characters that code page 1252 cannot hold.");
    // The name is valid here, so that the check gets as far as the memo: memos follow the same
    // rule as text columns.
    EXPECT_EQ(RaisedBy<EJetError>([&] {
                  rows->Append({Value("ok"), Value("中文")});
              }),
              "Column \"Note\": the text has characters that code page 1252 cannot hold.");
    EXPECT_EQ(RaisedBy<EJetError>([&] { db->CreateTable("Ελληνικά", {Column("Id", TJetType::Long)}); }),
              "The table name \"Ελληνικά\" has characters the database's code page lacks.");
    EXPECT_EQ(RaisedBy<EJetError>([&] { db->CreateTable("D", {Column("D", TJetType::Decimal)}); }),
              "Column \"D\": Access 97 files have no decimal type.");
    // These characters do exist in code page 1252, the euro sign included. The row goes in after
    // the refusals, and it must be the single row read back.
    rows->Append({Value("Grüße"), Value("€")});
    rows->Close();
    db->Close();
    EXPECT_EQ(test::MdbToolsRows(path, "T"), (std::vector<std::vector<std::string>>{{"Grüße", "€"}}));
}

// A Greek Access 97 database keeps Greek text in code page 1253.
TEST(JetCodePageTest, Jet3WritesTheDatabasesCodePage) {
    test::TempFolder folder;
    const std::string path = folder.File("greek.mdb");
    auto db = TJetDatabase::Create(path, TJetFormat::Jet3, 1253);
    db->CreateTable("Κείμενα", {Column("Όνομα", TJetType::Text, 50)});
    auto rows = db->OpenAppender("Κείμενα");
    rows->Append({Value("Ελληνικά")});
    rows->Close();
    db->Close();
    const std::string bytes = ReadFileBytes(path);
    // The eight letters of the word as single bytes of code page 1253, starting with C5 for the
    // capital epsilon. In UTF-8 they would take 16 bytes, so finding this sequence proves that the
    // text was converted.
    EXPECT_NE(bytes.find("\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC"), std::string::npos);
    // The tool is told the code page through its environment, so that it turns the stored bytes
    // back into Greek; -H leaves out the line of column names.
    EXPECT_EQ(test::RunCommand("MDB_JET3_CHARSET=CP1253 mdb-export -H " + test::ShellQuote(path) + " Κείμενα").Output,
              "\"Ελληνικά\"\n");
}

} // namespace
} // namespace velmar
