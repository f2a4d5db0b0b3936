#include "AccessReadBack.h"
#include "JetIndexReadBack.h"
#include "export/db/jet/JetDatabase.h"
#include "rtl/Files.h"
#include "support/RaisedBy.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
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
};

class JetIndexTest : public ::testing::Test {
protected:
    // A copy of a test file to change.
    std::string Copy(const std::string& name) {
        const std::string path = folder_.File(name);
        std::filesystem::copy_file(kFiles / name, path);
        return path;
    }

    test::TempFolder folder_;
};

// Every file opens, lists its user tables, and each of its indexes (the catalogue's among them) holds one
// entry per row in order, with the keys this program would write for those rows.
TEST_F(JetIndexTest, AccessFilesOpenAndTheirIndexesMatchTheirRows) {
    test::TJetIndexTally all;
    std::set<char> jet3, jet4;
    for (const TAccessFile& file : kAccessFiles) {
        SCOPED_TRACE(file.Name);
        const std::string path = (kFiles / file.Name).string();
        auto db = TJetDatabase::Open(path, "");
        EXPECT_EQ(db->Format(), file.Format);
        EXPECT_EQ(db->TableNames(), file.Tables);
        EXPECT_EQ(test::MdbToolsTables(path), file.Tables);
        db->Close();
        const test::TJetIndexTally tally = test::CheckIndexes(path);
        EXPECT_GT(tally.KeysRebuilt, 0U);
        all.Entries += tally.Entries;
        all.KeysRebuilt += tally.KeysRebuilt;
        all.TextKeysRebuilt += tally.TextKeysRebuilt;
        (file.Format == TJetFormat::Jet4 ? jet4 : jet3).insert(tally.Characters.begin(), tally.Characters.end());
    }

    // The catalogue's name index keeps table names as text keys: the General sort order's codes are checked
    // against Access's own in both formats.
    EXPECT_GT(all.TextKeysRebuilt, 100U);
    for (char c : std::string("abcdefghijlmnopqrstuy123")) EXPECT_TRUE(jet3.count(c) && jet4.count(c)) << c;
}

} // namespace
} // namespace velmar
