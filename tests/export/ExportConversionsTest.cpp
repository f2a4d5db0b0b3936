/*
 * Checks the export helpers against fixed pairs of input and result: Base64, EBCDIC, padding and
 * the table name taken from an SQL text. The helpers that create folders and picture files run
 * under a fixture that gives each test a folder of its own and removes it afterwards. The pure
 * text helpers need no set-up, so their tests stand alone.
 */
#include "export/ExportConversions.h"
#include "export/ExportFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velmar {
namespace {

TEST(EncodeBase64Test, Rfc4648Vectors) {
    // The inputs leave one, two or no bytes over a multiple of three, so both lengths of "="
    // padding occur. The explicit length keeps the leading zero byte, at which a plain C string
    // would end.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"a", "YQ=="},          {"ab", "YWI="},
        {"abc", "YWJj"}, {"foobar", "Zm9vYmFy"}, {std::string("\x00\xff\xfe", 3), "AP/+"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(EncodeBase64(in), out) << in;
    // Sixty bytes become eighty characters, more than the 76 at which MIME encoders break a line;
    // the result must stay on one line.
    EXPECT_EQ(EncodeBase64(std::string(60, 'x')).find('\n'), std::string::npos);
}

TEST(ConvertToEBCDICTest, FixedTable) {
    // EBCDIC letters have gaps: "R" is D9 but "S" is E2, so a constant offset would not do. The
    // bytes E9, 7F and FF come out as 4B, the period, while the control bytes pass unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"A1", "\xC1\xF1"},
        {"az", "\x81\xA9"},
        {"JRSZ", "\xD1\xD9\xE2\xE9"},
        {" !\"#$%&'()*+,-./", "\x40\x5A\x7F\x7B\x5B\x6C\x50\x7D\x4D\x5D\x5C\x4E\x6B\x60\x4B\x61"},
        {":;<=>?@", "\x7A\x5E\x4C\x7E\x6E\x6F\x7C"},
        {"[\\]^_`{|}~", "\xAD\xE0\xBD\x5F\x6D\x7D\xC0\x6A\xD0\xA1"},
        {"\xE9\x7F\xFF", "\x4B\x4B\x4B"},
        {std::string("\x00\x0D\x1F", 3), std::string("\x00\x0D\x1F", 3)},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ConvertToEBCDIC(in), out) << in;
}

TEST(PaddingTest, PadsWithoutCutting) {
    EXPECT_EQ(PadLeft("7", 3), "  7");
    EXPECT_EQ(PadRight("ab", 5), "ab   ");
    EXPECT_EQ(PadLeft("abc", 2), "abc");
    EXPECT_EQ(PadRight("abc", 2), "abc");
    EXPECT_EQ(PadLeft("", 0), "");
    EXPECT_EQ(PadZeros("12", 5, true), "00012");
    EXPECT_EQ(PadZeros("12", 5, false), "12000");
    EXPECT_EQ(PadZeros("123456", 5, true), "123456");
}

TEST(GetSourceTableNameTest, TableNameOrTheNameAfterFrom) {
    // A table name wins over the SQL and loses its extension. Otherwise the name after FROM runs
    // to white space or a comma outside quotes; a doubled quote stays inside the quoted part, a
    // trailing dot is dropped, and "fromage" does not count as FROM.
    const struct {
        const char* tableName;
        const char* sql;
        const char* expected;
    } cases[] = {
        {"orders.db", "", "orders"},
        {"orders", "SELECT * FROM other", "orders"},
        {"", "SELECT * FROM customers", "customers"},
        {"", "SELECT * FROM customers WHERE id = 1", "customers"},
        {"", "SELECT a FROM dbo.customers", "dbo.customers"},
        {"", "SELECT a FROM \"quoted name\"", "\"quoted name\""},
        {"", "SELECT a FROM [sales].dbo.\"order \"\"lines\"\"\" o", "[sales].dbo.\"order \"\"lines\"\"\""},
        {"", "SELECT a FROM t.", "t"},
        {"", "SELECT a FROM t1,t2", "t1"},
        {"", "SELECT a FROM t\r\nWHERE 1", "t"},
        {"", "select * from t", "t"},
        {"", "Select a\r\nFrom\r\n  Orders o", "Orders"},
        {"", "SELECT fromage FROM cheese", "cheese"},
        {"", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetSourceTableName(c.tableName, c.sql), c.expected) << c.sql;
}

class ExportFilesTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        root_ =
            std::filesystem::temp_directory_path() / ("velmar-h7-files-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(ExportFilesTest, ForceFoldersCreatesMissingParents) {
    const std::string deep = (root_ / "a" / "b" / "c").string() + "/";
    EXPECT_TRUE(ForceFolders(deep));
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "a" / "b" / "c"));
    EXPECT_TRUE(ForceFolders(""));
    EXPECT_EQ(StripTrailingDelimiter("x/"), "x");
    EXPECT_EQ(StripTrailingDelimiter("x"), "x");
}

TEST_F(ExportFilesTest, ForceFoldersFailsUnderAFile) {
    const std::string file = (root_ / "plain").string();
    // If creat fails, close gets -1 and fails too, so one check covers both calls.
    ASSERT_EQ(::close(::creat(file.c_str(), 0600)), 0);
    EXPECT_FALSE(ForceFolders(file + "/sub"));
}

TEST_F(ExportFilesTest, ForceFileFolderCreatesTheFolderOfAFileAndNamesWhatItMade) {
    EXPECT_EQ(ForceFileFolder((root_ / "x" / "y" / "out.txt").string()),
              (std::vector<std::string>{(root_ / "x").string(), (root_ / "x" / "y").string()}));
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "x" / "y"));
    // "x" is there from the call above, so "z" alone is reported.
    EXPECT_EQ(ForceFileFolder((root_ / "x" / "z" / "out.txt").string()),
              (std::vector<std::string>{(root_ / "x" / "z").string()}));
    EXPECT_TRUE(ForceFileFolder((root_ / "x" / "out.txt").string()).empty());
    EXPECT_TRUE(ForceFileFolder("out.txt").empty());
}

TEST_F(ExportFilesTest, PictureFileNameBesideTheExport) {
    const std::string base = (root_ / "out.htm").string();
    EXPECT_EQ(GetPictureFileName(base, 3, pkBitmap), (root_ / "img3.bmp").string());
    EXPECT_EQ(GetPictureFileName(base, 1, pkEnhancedMetafile), (root_ / "img1.emf").string());
    EXPECT_EQ(GetPictureFileName(base, 1, pkMetafile), (root_ / "img1.wmf").string());
    EXPECT_EQ(GetPictureFileName(base, 1, pkIcon), (root_ / "img1.ico").string());
    EXPECT_EQ(GetPictureFileName(base, 1, pkOther), (root_ / "img1.bmp").string());
}

TEST_F(ExportFilesTest, TemporaryPictureFileIsPrivateAndUnique) {
    const std::string a = GetPictureFileName("", 1, pkIcon);
    const std::string b = GetPictureFileName("", 1, pkIcon);
    EXPECT_NE(a, b);
    // Without an export file to stand beside, the picture file already exists when its name is
    // returned, closed to group and others. It has to be removed here, because the helper knows
    // nothing of root_.
    for (const std::string& name : {a, b}) {
        const std::filesystem::path p(name);
        EXPECT_EQ(p.extension(), ".ico");
        EXPECT_TRUE(p.filename().string().starts_with("SME"));
        struct stat st {};
        ASSERT_EQ(::stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u);
        std::filesystem::remove(p);
    }
}

} // namespace
} // namespace velmar
