#include "AccessReadBack.h"
#include "JetIndexReadBack.h"
#include "export/db/jet/JetDatabase.h"
#include "export/db/jet/JetIndexTree.h"
#include "rtl/Files.h"
#include "support/RaisedBy.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// What a table definition keeps of its indexes, and what their pages hold.
struct TIndexState {
    std::uint32_t Root = 0;
    std::uint32_t KeyCount = 0; // as the table definition keeps it
    std::size_t Entries = 0; // as the pages hold them
    std::size_t Keys = 0; // distinct, as the pages hold them

    bool operator==(const TIndexState&) const = default;
};

// The indexes of every table in the file, by the table's first definition page.
std::map<std::uint32_t, std::vector<TIndexState>> IndexStates(const std::string& path) {
    const test::TJetFileImage file = test::TJetFileImage::Read(path);
    std::map<std::uint32_t, std::vector<TIndexState>> states;
    for (std::uint32_t table : file.TablePages()) {
        TJetTableDef def;
        try {
            def = file.Table(table);
        } catch (const EJetError&) {
            continue;
        }
        std::vector<TIndexState>& indexes = states[table];
        for (std::size_t i = 0; i < def.Indexes.Real.size(); ++i) {
            const auto entries = test::WalkIndex(file, def.Indexes.Real[i].RootPage);
            std::set<std::string> keys;
            for (const TJetIndexEntry& entry : entries) keys.insert(entry.Key);
            indexes.push_back({def.Indexes.Real[i].RootPage, test::IndexKeyCount(file, table, static_cast<int>(i)),
                               entries.size(), keys.size()});
        }
    }
    return states;
}

// Between two states of a file: the tables whose indexes changed keep their roots, and the count of distinct
// keys each index's definition keeps has moved as far as the keys in its pages have (Access keeps the count as
// it stands after its own changes, which need not be the count of the keys). Returns the changed tables.
std::set<std::uint32_t> ExpectKeyCountsFollowKeys(const std::map<std::uint32_t, std::vector<TIndexState>>& before,
                                                  const std::map<std::uint32_t, std::vector<TIndexState>>& after) {
    std::set<std::uint32_t> changed;
    for (const auto& [table, indexes] : after) {
        const auto old = before.find(table);
        if (old == before.end() || old->second == indexes) continue;
        changed.insert(table);
        EXPECT_EQ(old->second.size(), indexes.size()) << "table page " << table;
        for (std::size_t i = 0; i < std::min(indexes.size(), old->second.size()); ++i) {
            SCOPED_TRACE("table page " + std::to_string(table) + ", index " + std::to_string(i));
            EXPECT_EQ(indexes[i].Root, old->second[i].Root);
            EXPECT_EQ(static_cast<std::int64_t>(indexes[i].KeyCount) - old->second[i].KeyCount,
                      static_cast<std::int64_t>(indexes[i].Keys) - static_cast<std::int64_t>(old->second[i].Keys));
        }
    }
    return changed;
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
        const auto states = IndexStates(path);
        {
            auto db = TJetDatabase::Open(path, "");
            auto rows = db->OpenAppender(c.Table);
            for (const auto& row : c.Rows) rows->Append(row);
            rows->Close();
            db->Close();
        }
        EXPECT_EQ(ExpectKeyCountsFollowKeys(states, IndexStates(path)).size(), 1U);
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

// A word of fixed width whose order is the order of n, in letters every key encoding here places, long enough
// that few keys fill a page: a tree of many levels grows from a few thousand rows.
std::string Word(int n, std::size_t width) {
    static const std::string kLetters = "abcdefghijlmnopqrstuvwxy";
    std::string word;
    for (int digit = 0; digit < 4; ++digit, n /= static_cast<int>(kLetters.size()))
        word.insert(word.begin(), kLetters[static_cast<std::size_t>(n) % kLetters.size()]);
    while (word.size() < width) word += kLetters[word.size() % kLetters.size()];
    return word;
}

// Entries that go in scattered through the middle, then in a run past the last key, then in a run below the
// first, in two sessions, so that leaves, intermediate pages and the root all split, the second session over
// pages the first wrote. Every level stays linked and in order, the root keeps its page, and each index's count
// of keys grows by the keys added.
TEST_F(JetIndexTest, PagesSplitAtEveryLevelWhereverEntriesGoIn) {
    struct TCase {
        const char* File;
        const char* Table;
        std::function<std::vector<Value>(int)> Row;
        std::size_t Levels; // of the deepest index
    };
    const std::vector<TCase> cases = {
        // Text keys, ascending and descending, in 2 KB pages.
        {"testIndexCodesV1997.mdb", "Table1",
         [](int n) {
             return std::vector<Value>{Value(Word(n, 48)), Value(Word(n, 96))};
         },
         4},
        {"testIndexCodesV1997.mdb", "Table1_desc",
         [](int n) {
             return std::vector<Value>{Value(Word(n, 48)), Value(Word(n, 96))};
         },
         4},
        // A primary key on a Long and a text index in 4 KB pages.
        {"testUnicodeCompV2003.mdb", "Table",
         [](int n) {
             return std::vector<Value>{Value(1000 + n), Value(Word(n, 200))};
         },
         3},
    };
    std::vector<int> order;
    for (int i = 0; i < 4000; ++i) order.push_back(2000 + i * 7919 % 4000);
    for (int n = 6000; n < 8000; ++n) order.push_back(n);
    for (int n = 1999; n >= 0; --n) order.push_back(n);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Table);
        const std::string path = Copy(c.File);
        const auto before = IndexStates(path);
        const std::size_t rowsBefore = test::MdbToolsRows(path, c.Table).size();
        for (const auto& [first, last] : {std::pair<std::size_t, std::size_t>{0, 5000}, {5000, order.size()}}) {
            auto db = TJetDatabase::Open(path, "");
            auto rows = db->OpenAppender(c.Table);
            for (std::size_t i = first; i < last; ++i) rows->Append(c.Row(order[i]));
            rows->Close();
            db->Close();
        }
        test::CheckIndexes(path);
        const auto after = IndexStates(path);
        const std::set<std::uint32_t> changed = ExpectKeyCountsFollowKeys(before, after);
        ASSERT_EQ(changed.size(), 1U);
        const test::TJetFileImage file = test::TJetFileImage::Read(path);
        std::vector<std::vector<std::uint32_t>> deepest;
        for (const TIndexState& index : after.at(*changed.begin())) {
            auto levels = test::IndexLevels(file, index.Root);
            if (levels.size() > deepest.size()) deepest = std::move(levels);
        }
        // The root split again once it was an intermediate page, and each level below the two a root split
        // makes has more pages than that split left there: its pages split in turn.
        EXPECT_GE(deepest.size(), c.Levels);
        for (std::size_t depth = 2; depth < deepest.size(); ++depth)
            EXPECT_GT(deepest[depth].size(), 2U) << "level " << depth;
        EXPECT_EQ(test::MdbToolsRows(path, c.Table).size(), rowsBefore + order.size());
    }
}

// A key a unique index holds is found by descending its pages: keys an earlier session put on many pages, and
// a key Access put there, are refused as the first row of a new session; a key between them is taken.
TEST_F(JetIndexTest, UniqueKeysAreLookedUpInTheTree) {
    for (const char* file : {"indexTestV1997.mdb", "indexTestV2000.mdb"}) {
        SCOPED_TRACE(file);
        const std::string path = Copy(file);
        {
            auto db = TJetDatabase::Open(path, "");
            auto rows = db->OpenAppender("Table2");
            for (int i = 0; i < 3000; ++i) rows->Append({Value(1000 + i * 7919 % 3000 * 2), Value("x")});
            rows->Close();
            db->Close();
        }
        for (int key : {2, 1000, 3000, 6998}) {
            auto db = TJetDatabase::Open(path, "");
            auto rows = db->OpenAppender("Table2");
            EXPECT_EQ(RaisedBy<EJetError>([&] {
                          rows->Append({Value(key), Value("again")});
                      }),
                      "The row's key is already in the unique index \".rC\", \"PrimaryKey\"; the row is not written.")
                << key;
            rows->Append({Value(key + 1), Value("between")});
            rows->Close();
            db->Close();
        }
        test::CheckIndexes(path);
    }
}

// Many tables created and deleted again in a file Access wrote: the catalogue's indexes split as the names
// come and give their pages back as the names go, emptied leaves and intermediate pages leaving their levels.
// Afterwards each index holds the entries and keeps the count of keys it did, and no index page of the
// catalogue lies outside its tree.
TEST_F(JetIndexTest, CatalogueIndexPagesEmptiedByDeletedTablesAreFreed) {
    for (const char* name : {"indexTestV1997.mdb", "indexTestV2000.mdb"}) {
        SCOPED_TRACE(name);
        const std::string path = Copy(name);
        const auto before = IndexStates(path);
        const TJetColumn id{.Name = "Id", .Type = TJetType::Long};
        {
            auto db = TJetDatabase::Open(path, "");
            for (int i = 0; i < 300; ++i) db->CreateTable(Word(i, 40), {id});
            db->Close();
        }
        test::CheckIndexes(path);
        {
            auto db = TJetDatabase::Open(path, "");
            for (int i = 0; i < 300; ++i) db->DeleteTable(Word(i * 7 % 300, 40));
            db->Close();
        }
        test::CheckIndexes(path);
        const auto after = IndexStates(path);
        ASSERT_EQ(after.at(2).size(), before.at(2).size());
        std::set<std::uint32_t> live;
        const test::TJetFileImage file = test::TJetFileImage::Read(path);
        for (std::size_t i = 0; i < after.at(2).size(); ++i) {
            EXPECT_EQ(after.at(2)[i].Entries, before.at(2)[i].Entries);
            EXPECT_EQ(after.at(2)[i].KeyCount, before.at(2)[i].KeyCount);
            for (const auto& level : test::IndexLevels(file, after.at(2)[i].Root))
                live.insert(level.begin(), level.end());
        }
        const std::size_t pageCount = file.Bytes.size() / static_cast<std::size_t>(file.Layout->PageSize);
        for (std::uint32_t n = 0; n < pageCount; ++n) {
            const std::string page = file.Page(n);
            if ((page[0] == 3 || page[0] == 4) && JetGet(page, 4, 4) == 2) {
                EXPECT_TRUE(live.count(n)) << "page " << n;
            }
        }
    }
}

// A catalogue row whose key this program cannot make again (a name with a character the sort order does not
// place, which Access may have taken) is found in each index by its row alone: every entry of every index of
// a three-level tree with a tail leaf, in both formats; a row no index holds is not found.
TEST_F(JetIndexTest, AnEntryIsFoundByItsRowAlone) {
    for (const char* name : {"compIndexTestV1997.mdb", "compIndexTestV2000.mdb"}) {
        SCOPED_TRACE(name);
        const std::string path = Copy(name);
        const test::TJetFileImage image = test::TJetFileImage::Read(path);
        auto file = std::make_shared<TJetPageFile>(path, *image.Layout, false);
        for (std::uint32_t table : image.TablePages()) {
            TJetTableDef def;
            try {
                def = image.Table(table);
            } catch (const EJetError&) {
                continue; // a system table with columns of the types later versions added
            }
            for (const TJetRealIndex& index : def.Indexes.Real) {
                TJetIndexTree tree(file, table, index);
                for (const TJetIndexEntry& entry : test::WalkIndex(image, index.RootPage)) {
                    const std::optional<TJetIndexEntry> found = tree.EntryOf(entry.Row);
                    ASSERT_TRUE(found) << "row " << entry.Row << " of table page " << table;
                    EXPECT_EQ(found->Key, entry.Key);
                }
                EXPECT_FALSE(tree.EntryOf(JetRowPointer(file->PageCount() + 1, 0)));
            }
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
// its name) takes new rows. Both readers see the new table; the other tables read as before, and the counts
// of keys the catalogue's indexes keep follow their keys.
TEST_F(JetIndexTest, TablesCreatedDeletedAndReplacedKeepTheCatalogueIndexesTrue) {
    struct TCase {
        std::string File;
        std::string Replaced;
        std::string Deleted; // a table of the file, only deleted
    };
    // The tables of the first two files are in enforced relationships, so none of them is replaced.
    const std::vector<TCase> cases = {
        {"indexTestV2000.mdb", "", ""},
        {"indexTestV1997.mdb", "", ""},
        {"compIndexTestV2000.mdb", "Table1", ""},
        {"compIndexTestV1997.mdb", "Table1", ""},
        // A table of the file deleted: its catalogue entries leave the catalogue's indexes.
        {"testIndexCodesV1997.mdb", "", "Table12_asc_desc"},
    };
    for (const auto& [file, replaced, deleted] : cases) {
        SCOPED_TRACE(file);
        const std::string path = Copy(file);
        auto before = Exported(path);
        const auto states = IndexStates(path);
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
            if (!deleted.empty()) db->DeleteTable(deleted);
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
        // The catalogue (page 2) has one row more, unless a table of the file went.
        EXPECT_EQ(ExpectKeyCountsFollowKeys(states, IndexStates(path)).count(2), deleted.empty() ? 1U : 0U);
        auto after = Exported(path);
        EXPECT_EQ(after[extra], (std::vector<std::vector<std::string>>{{"1", "one"}}));
        EXPECT_EQ(after.count(gone), 0U);
        EXPECT_EQ(after.count(deleted), 0U);
        if (test::MdbReaderMissing().empty()) {
            EXPECT_EQ(ReaderRowCount(path, extra), 1);
            EXPECT_EQ(ReaderRowCount(path, gone), -1);
        }
        if (!replaced.empty()) {
            EXPECT_EQ(after[replaced], (std::vector<std::vector<std::string>>{{"2", "two"}}));
        }
        for (const auto& [table, rows] : before) {
            if (table == replaced || table == deleted || table == "MSysObjects") continue;
            EXPECT_EQ(after[table], rows) << table;
        }
        auto db = TJetDatabase::Open(path, "");
        std::vector<std::string> tables = db->TableNames();
        EXPECT_EQ(tables.back(), replaced.empty() ? extra : replaced);
    }
}

} // namespace
} // namespace velmar
