#include "AccessReadBack.h"
#include "JetIndexReadBack.h"
#include "export/db/jet/JetDatabase.h"
#include "rtl/Files.h"
#include "support/RaisedBy.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace velmar {
namespace {

using test::RaisedBy;

const std::filesystem::path kFiles = std::filesystem::path(VELMAR_SOURCE_DIR) / "tests/export/db/jet/files";

// Files Access wrote (see files/SOURCES.md): the format, and the user tables as MDB Tools lists them.
struct TAccessFile {
    const char* Name;
    TJetFormat Format;
    std::vector<std::string> Tables;
};

const std::vector<TAccessFile> kAccessFiles = {
    {"indexTestV1997.mdb", TJetFormat::Jet3, {"Table1", "Table2", "Table3"}},
    {"compIndexTestV1997.mdb", TJetFormat::Jet3, {"Table1"}},
    {"indexTestV2000.mdb", TJetFormat::Jet4, {"Table1", "Table2", "Table3"}},
    {"compIndexTestV2000.mdb", TJetFormat::Jet4, {"Table1"}},
    {"bigIndexTestV2000.mdb", TJetFormat::Jet4, {"Table1"}},
    {"testUnicodeCompV2003.mdb", TJetFormat::Jet4, {"Table"}},
    {"testIndexCodesV1997.mdb",
     TJetFormat::Jet3,
     {"Table1",           "Table1_desc", "Table10",      "Table11",      "Table12",          "Table12_asc_desc",
      "Table12_desc_asc", "Table13",     "Table13_desc", "Table14",      "Table14_desc",     "Table15",
      "Table15_desc",     "Table2",      "Table2_desc",  "Table3",       "Table3_desc",      "Table4",
      "Table4_desc",      "Table5",      "Table5_desc",  "Table6",       "Table6_desc",      "Table8",
      "Table8_desc",      "Table9",      "Table9_desc",  "Table10_desc", "Table12_desc_desc"}},
    {"testIndexPropertiesV2000.mdb",
     TJetFormat::Jet4,
     {"TableIgnoreNulls1", "TableIgnoreNulls1_temp", "TableIgnoreNulls2", "TableIgnoreNulls2_temp", "TableUnique1_temp",
      "TableUnique2_temp"}},
    {"indexCursorTestV2003.mdb", TJetFormat::Jet4, {"test"}},
    {"queryTestV1997.mdb", TJetFormat::Jet3, {"Table1", "Table2", "Table3"}},
    {"queryTestV2000.mdb", TJetFormat::Jet4, {"Table1", "Table2", "Table3"}},
    {"fixedTextTestV2000.mdb", TJetFormat::Jet4, {"users"}},
};

class JetIndexTest : public ::testing::Test {
protected:
    // A copy of a test file to change.
    std::string Copy(const std::string& name) {
        const std::string path = folder_.File(std::to_string(++copies_) + "-" + name);
        std::filesystem::copy_file(kFiles / name, path);
        return path;
    }

    test::TempFolder folder_;
    int copies_ = 0;
};

// Every file opens, lists its user tables, and each of its indexes (the catalogue's among them) holds one
// entry per row in order, with the keys this program would write for those rows, every text key included.
TEST_F(JetIndexTest, AccessFilesOpenAndTheirIndexesMatchTheirRows) {
    test::TJetIndexTally all;
    std::set<char16_t> jet3, jet4;
    std::set<TJetType> jet3Types, jet4Types;
    for (const TAccessFile& file : kAccessFiles) {
        SCOPED_TRACE(file.Name);
        const std::string path = (kFiles / file.Name).string();
        auto db = TJetDatabase::Open(path, "");
        EXPECT_EQ(db->Format(), file.Format);
        std::vector<std::string> tables = db->TableNames();
        EXPECT_EQ(test::MdbToolsTables(path), file.Tables);
        std::vector<std::string> expected = file.Tables;
        std::sort(tables.begin(), tables.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(tables, expected);
        db->Close();
        const test::TJetIndexTally tally = test::CheckIndexes(path);
        EXPECT_GT(tally.KeysRebuilt, 0U);
        all.Entries += tally.Entries;
        all.KeysRebuilt += tally.KeysRebuilt;
        all.TextKeysRebuilt += tally.TextKeysRebuilt;
        all.LeftOut += tally.LeftOut;
        (file.Format == TJetFormat::Jet4 ? jet4 : jet3).insert(tally.Characters.begin(), tally.Characters.end());
        (file.Format == TJetFormat::Jet4 ? jet4Types : jet3Types).insert(tally.Types.begin(), tally.Types.end());
    }

    // Boolean and replication id keys have been checked against Access's own in Jet 3 (no Jet 4 file shows
    // them, so Jet 4 refuses them), binary keys (the saved queries' catalogue) in both formats.
    using T = TJetType;
    for (T type : {T::Boolean, T::GUID, T::Binary}) EXPECT_EQ(jet3Types.count(type), 1U) << static_cast<int>(type);
    EXPECT_EQ(jet4Types.count(T::Binary), 1U);
    // Rows Access left out of its indexes that ignore NULLs, each with all its key columns NULL: the flag is
    // read where Access keeps it.
    EXPECT_GT(all.LeftOut, 0U);

    // The text keys compared hold, in both formats, control characters, the space, punctuation, digits and
    // letters of either case, accented or not; in Jet 3 the characters code page 1252 adds past Latin-1, in
    // Jet 4 Greek, Cyrillic, Japanese and Chinese text.
    EXPECT_GT(all.TextKeysRebuilt, 3000U);
    struct TRange {
        const std::set<char16_t>& Seen;
        char16_t First, Last;
    };
    for (const TRange& range :
         {TRange{jet3, 0x01, 0x19}, TRange{jet3, 0x1B, 0x7F}, TRange{jet3, 0xA0, 0xFF}, TRange{jet3, 0x20AC, 0x20AC},
          TRange{jet3, 0x2013, 0x2014}, TRange{jet4, 0x01, 0xFF}, TRange{jet4, 0x3B1, 0x3B1},
          TRange{jet4, 0x41C, 0x41C}, TRange{jet4, 0x3058, 0x3058}, TRange{jet4, 0x6F22, 0x6F22}}) {
        for (char16_t c = range.First; c <= range.Last; ++c)
            EXPECT_TRUE(range.Seen.count(c)) << "no key holds U+" << std::hex << static_cast<int>(c);
    }
}

// The user tables' rows as MDB Tools exports them, and the indexes as its schema lists them.
std::map<std::string, std::vector<std::vector<std::string>>> Exported(const std::string& path) {
    std::map<std::string, std::vector<std::vector<std::string>>> tables;
    for (const std::string& table : test::MdbToolsTables(path)) tables[table] = test::MdbToolsRows(path, table);
    tables["MSysObjects"] = test::MdbToolsRows(path, "MSysObjects");
    return tables;
}

// The row count mdb-reader gives a table; -1 when it cannot read the file.
long ReaderRowCount(const std::string& path, const std::string& table) {
    const test::CommandResult read = test::MdbReaderLines(path);
    EXPECT_EQ(read.ExitCode, 0) << read.Output;
    const std::string marker = "{\"table\":" + test::JsonString(table) + ",\"rowCount\":";
    const std::size_t at = read.Output.find(marker);
    return at == std::string::npos ? -1 : std::stol(read.Output.substr(at + marker.size()));
}

std::string Indexes(const std::string& path) {
    return test::RunCommand("mdb-schema --indexes " + test::ShellQuote(path)).Output;
}

// Rows appended to a table Access indexed join each of its indexes in order: keys below, between and above
// those held, so that entries go in at every place, and enough rows for new leaves and levels where asked.
// Both readers then see the old rows and the new, other tables and the catalogue are as they were, and the
// schema still lists the same indexes.
TEST_F(JetIndexTest, AppendedRowsJoinTheIndexesOfFilesAccessWrote) {
    struct TCase {
        const char* File;
        const char* Table;
        std::vector<std::vector<Value>> Rows;
        std::size_t LeftOut = 0; // rows an index that ignores NULLs leaves out
    };
    auto idAndText = [](int first, int count, const std::string& text) {
        std::vector<std::vector<Value>> rows;
        for (int i = 0; i < count; ++i) rows.push_back({Value(first + i), Value(text + std::to_string(i))});
        return rows;
    };
    auto agents = [](int count) {
        std::vector<std::vector<Value>> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({Value((i * 7919) % 1000 - 200), Value("agent"), Value(std::to_string(i))});
        return rows;
    };
    const std::vector<std::vector<Value>> guids = {{Value("new1"), Value("{00000000-0000-0000-0000-000000000000}")},
                                                   {Value("new2"), Value("{8E39276A-BCA8-4AC4-891E-49911D8438DE}")},
                                                   {Value("new3"), Value("{8E39276A-BCA8-4AC4-891E-49911D8438DC}")},
                                                   {Value("new4"), Value("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}")},
                                                   {Value("new5"), Value::Null()}};
    // Text the General sort order places apart from plain letters: accents, punctuation (the hyphen and the
    // apostrophe among it), control characters, mixed case, trailing spaces, the empty text.
    const std::vector<std::string> words = {
        "Ça va - d'accord", "ÇA VA",     "co-op",  "Co'op",       "coop", "MiXeD cAsE", "naïve", "NAÏVE café",
        "Œuvre — 100 €",    "tab\there", "a\x01b", "trailing   ", "",     "Zürich",     "straße"};
    auto keyed = [&](const std::vector<std::string>& texts, auto first) {
        std::vector<std::vector<Value>> rows;
        for (std::size_t i = 0; i < texts.size(); ++i) rows.push_back({first(i), Value(texts[i])});
        return rows;
    };
    std::vector<std::string> unicode = words;
    unicode.insert(unicode.end(), {"Ελλάδα", "じゆう 日本", "Мир"});
    const auto id = [](std::size_t i) { return Value(static_cast<int>(200 + i)); };
    const auto name = [](std::size_t i) { return Value("word" + std::to_string(i)); };
    const std::vector<TCase> cases = {
        {"indexTestV2000.mdb", "Table2", idAndText(-5, 3, "new")},
        {"indexTestV2000.mdb", "Table3", idAndText(100, 2000, "many")},
        {"indexTestV1997.mdb", "Table2", idAndText(-5, 3, "new")},
        {"indexTestV1997.mdb", "Table3", idAndText(100, 2000, "many")},
        // A descending index over three levels with a tail leaf, keys repeated.
        {"compIndexTestV2000.mdb", "Table1", agents(3000)},
        {"compIndexTestV1997.mdb", "Table1", agents(3000)},
        // A primary key and an index on text, whose keys take the General sort order.
        {"testUnicodeCompV2003.mdb",
         "Table",
         {{Value(110), Value("Yellow")},
          {Value(104), Value("apple")},
          {Value(107), Value("Mango2")},
          {Value(108), Value::Null()}}},
        // A Boolean has no NULL: a row without a value keys as false, before which true sorts.
        {"testIndexCodesV1997.mdb",
         "Table10",
         {{Value("new1"), Value(true)}, {Value("new2"), Value(false)}, {Value("new3"), Value::Null()}}},
        {"testIndexCodesV1997.mdb",
         "Table10_desc",
         {{Value("new1"), Value(true)}, {Value("new2"), Value(false)}, {Value("new3"), Value::Null()}}},
        // Replication ids below, between and above those held, over both runs of their key.
        {"testIndexCodesV1997.mdb", "Table13", guids},
        {"testIndexCodesV1997.mdb", "Table13_desc", guids},
        // Indexes that ignore NULLs: a row whose key columns are all NULL is left out, one with a value in any
        // of them kept; keys repeat, as the index is not unique.
        {"testIndexPropertiesV2000.mdb",
         "TableIgnoreNulls1",
         {{Value("new1"), Value("stuff")}, {Value("new2"), Value::Null()}, {Value("new3"), Value("stuff")}},
         1},
        {"testIndexPropertiesV2000.mdb",
         "TableIgnoreNulls2",
         {{Value("new1"), Value::Null(), Value::Null()},
          {Value("new2"), Value("abc"), Value::Null()},
          {Value("new3"), Value::Null(), Value(7)},
          {Value("new4"), Value::Null(), Value::Null()}},
         2},
        {"testUnicodeCompV2003.mdb", "Table", keyed(unicode, id)},
        // Indexes on the second column, ascending and descending.
        {"testIndexCodesV1997.mdb", "Table1", keyed(words, name)},
        {"testIndexCodesV1997.mdb", "Table1_desc", keyed(words, name)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Table);
        const std::string path = Copy(c.File);
        auto before = Exported(path);
        const std::string indexes = Indexes(path);
        const std::size_t leftOut = test::CheckIndexes(path).LeftOut;
        {
            auto db = TJetDatabase::Open(path, "");
            auto rows = db->OpenAppender(c.Table);
            for (const auto& row : c.Rows) rows->Append(row);
            rows->Close();
            db->Close();
        }
        const test::TJetIndexTally tally = test::CheckIndexes(path);
        EXPECT_GT(tally.KeysRebuilt, c.Rows.size());
        EXPECT_EQ(tally.LeftOut, leftOut + c.LeftOut);
        auto after = Exported(path);
        const auto appended = after[c.Table];
        ASSERT_EQ(appended.size(), before[c.Table].size() + c.Rows.size());
        EXPECT_TRUE(std::equal(before[c.Table].begin(), before[c.Table].end(), appended.begin()));
        EXPECT_EQ(appended.back().front(), c.Rows.back().front().AsString());
        after.erase(c.Table);
        before.erase(c.Table);
        EXPECT_EQ(after, before);
        EXPECT_EQ(Indexes(path), indexes);
        if (test::MdbReaderMissing().empty()) {
            EXPECT_EQ(ReaderRowCount(path, c.Table),
                      ReaderRowCount((kFiles / c.File).string(), c.Table) + c.Rows.size());
        }
    }
}

// What the indexes refuse leaves the table as it was: a key a unique index holds (or one added in the same
// run), a primary key without a value, text outside the General sort order's tables, and every row
// of a table that references another in an enforced relationship.
TEST_F(JetIndexTest, RowsTheIndexesRefuseAreNotWritten) {
    struct TCase {
        const char* File;
        const char* Table;
        std::vector<std::vector<Value>> Rows; // the last one is refused
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {"indexTestV2000.mdb",
         "Table2",
         {{Value(1), Value("again")}},
         "The row's key is already in the unique index \".rC\", \"PrimaryKey\"; the row is not written."},
        {"indexTestV1997.mdb",
         "Table2",
         {{Value(50), Value("x")}, {Value(50), Value("y")}},
         "The row's key is already in the unique index \".rC\", \"PrimaryKey\"; the row is not written."},
        {"indexTestV2000.mdb",
         "Table3",
         {{Value::Null(), Value("no key")}},
         "The primary key \".rC\", \"PrimaryKey\" needs a value in each of its columns; the row is not written."},
        // A unique index that is no primary key (Jet 4 keeps the flag further on than Jet 3).
        {"testIndexPropertiesV2000.mdb",
         "TableUnique1_temp",
         {{Value("new"), Value("stuff")}},
         "The row's key is already in the unique index \"DataIndex\"; the row is not written."},
        {"testUnicodeCompV2003.mdb",
         "Table",
         {{Value(21), Value("Мир 日本")}, {Value(22), Value("smile 😀")}},
         "The index \"Unicode\" covers the column \"Unicode\", whose text holds the character \"😀\", which this "
         "program does not place in the index's order."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Table);
        const std::string path = Copy(c.File);
        const auto before = test::MdbToolsRows(path, c.Table);
        {
            auto db = TJetDatabase::Open(path, "");
            auto rows = db->OpenAppender(c.Table);
            for (std::size_t i = 0; i + 1 < c.Rows.size(); ++i) rows->Append(c.Rows[i]);
            EXPECT_EQ(RaisedBy<EJetError>([&] { rows->Append(c.Rows.back()); }), c.Message);
            rows->Close();
            db->Close();
        }
        EXPECT_EQ(test::MdbToolsRows(path, c.Table).size(), before.size() + c.Rows.size() - 1);
        test::CheckIndexes(path);
    }
    for (const char* file : {"indexTestV2000.mdb", "indexTestV1997.mdb"}) {
        const std::string path = Copy(file);
        const std::string bytes = ReadFileBytes(path);
        auto db = TJetDatabase::Open(path, "");
        EXPECT_EQ(RaisedBy<EJetError>([&] { db->OpenAppender("Table1"); }),
                  "The table's rows must match another table's in an enforced relationship (index "
                  "\"Table2Table1\"), which this program does not check; it appends no rows to it.");
        EXPECT_EQ(RaisedBy<EJetError>([&] { db->DeleteTable("Table2"); }),
                  "The table \"Table2\" takes part in an enforced relationship (index \".rC\"), which this program "
                  "does not remove; the table is kept.");
        db->Close();
        EXPECT_TRUE(ReadFileBytes(path) == bytes);
    }
}

// A table created in a file Access wrote gets its catalogue row with the catalogue's indexes kept true; a
// table deleted leaves them true and its index pages free; a table replaced (deleted and created again under
// its name) takes new rows. Both readers see the new table; the other tables read as before.
TEST_F(JetIndexTest, TablesCreatedDeletedAndReplacedKeepTheCatalogueIndexesTrue) {
    // The tables of the first two files are in enforced relationships, so none of them is replaced.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"indexTestV2000.mdb", ""},
        {"indexTestV1997.mdb", ""},
        {"compIndexTestV2000.mdb", "Table1"},
        {"compIndexTestV1997.mdb", "Table1"},
    };
    for (const auto& [file, replaced] : cases) {
        SCOPED_TRACE(file);
        const std::string path = Copy(file);
        auto before = Exported(path);
        const TJetColumn id{.Name = "Id", .Type = TJetType::Long};
        const TJetColumn name{.Name = "Name", .Type = TJetType::Text, .Size = 20};
        // The catalogue's index on names places spaces, punctuation and accents.
        const std::string extra = "Extra Rows - Café's (2)", gone = "Gone & Back-Up";
        {
            auto db = TJetDatabase::Open(path, "");
            db->CreateTable(extra, {id, name});
            auto rows = db->OpenAppender(extra);
            rows->Append({Value(1), Value("one")});
            rows->Close();
            db->CreateTable(gone, {id});
            db->DeleteTable(gone);
            if (!replaced.empty()) {
                db->DeleteTable(replaced);
                db->CreateTable(replaced, {id, name});
                auto again = db->OpenAppender(replaced);
                again->Append({Value(2), Value("two")});
                again->Close();
            }
            db->Close();
        }
        test::CheckIndexes(path);
        auto after = Exported(path);
        EXPECT_EQ(after[extra], (std::vector<std::vector<std::string>>{{"1", "one"}}));
        EXPECT_EQ(after.count(gone), 0U);
        if (test::MdbReaderMissing().empty()) {
            EXPECT_EQ(ReaderRowCount(path, extra), 1);
            EXPECT_EQ(ReaderRowCount(path, gone), -1);
        }
        if (!replaced.empty()) {
            EXPECT_EQ(after[replaced], (std::vector<std::vector<std::string>>{{"2", "two"}}));
        }
        for (const auto& [table, rows] : before) {
            if (table == replaced || table == "MSysObjects") continue;
            EXPECT_EQ(after[table], rows) << table;
        }
        auto db = TJetDatabase::Open(path, "");
        std::vector<std::string> tables = db->TableNames();
        EXPECT_EQ(tables.back(), replaced.empty() ? extra : replaced);
    }
}

} // namespace
} // namespace velmar
