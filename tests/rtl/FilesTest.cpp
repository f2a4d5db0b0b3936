#include "rtl/Files.h"

#include "rtl/Exception.h"
#include "rtl/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velmar {
namespace {

struct PathPartsCase {
    const char* Path;
    const char* Folder;
    const char* Name;
    const char* Extension;
    const char* WithTxt;
};

class PathPartsTest : public testing::TestWithParam<PathPartsCase> {};

TEST_P(PathPartsTest, SplitsLikeTheClassLibrary)
{
    const PathPartsCase& c = GetParam();
    EXPECT_EQ(ExtractFilePath(c.Path), c.Folder);
    EXPECT_EQ(ExtractFileName(c.Path), c.Name);
    EXPECT_EQ(ExtractFileExt(c.Path), c.Extension);
    EXPECT_EQ(ChangeFileExt(c.Path, ".txt"), c.WithTxt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathPartsTest,
    testing::Values(PathPartsCase{"/home/u/report.xls", "/home/u/", "report.xls", ".xls", "/home/u/report.txt"},
                    PathPartsCase{"report", "", "report", "", "report.txt"},
                    PathPartsCase{"/a.b/report", "/a.b/", "report", "", "/a.b/report.txt"},
                    PathPartsCase{"/tmp/archive.tar.gz", "/tmp/", "archive.tar.gz", ".gz", "/tmp/archive.tar.txt"},
                    PathPartsCase{"/home/u/.profile", "/home/u/", ".profile", ".profile", "/home/u/.txt"},
                    PathPartsCase{"/home/u/", "/home/u/", "", "", "/home/u/.txt"},
                    PathPartsCase{"name.", "", "name.", ".", "name.txt"},
                    PathPartsCase{"", "", "", "", ".txt"}));

TEST(ProgramFolderTest, IsTheExecutablesFolderWithSlash)
{
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder, std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
}

class FilesTest : public TestFolder {};

TEST_F(FilesTest, ExistenceTellsFilesFromFolders)
{
    WriteFileBytes(Path("file"), "x");
    ForceDirectories(Path("folder"));
    ASSERT_EQ(::symlink(Path("file").c_str(), Path("link").c_str()), 0);
    ASSERT_EQ(::symlink(Path("missing").c_str(), Path("dangling").c_str()), 0);

    struct Case {
        const char* Name;
        bool File;
        bool Directory;
    };
    for (const Case& c : {Case{"file", true, false}, Case{"folder", false, true}, Case{"link", true, false},
                          Case{"dangling", false, false}, Case{"missing", false, false}}) {
        EXPECT_EQ(FileExists(Path(c.Name)), c.File) << c.Name;
        EXPECT_EQ(DirectoryExists(Path(c.Name)), c.Directory) << c.Name;
    }
}

TEST_F(FilesTest, ForceDirectoriesMakesEveryParent)
{
    EXPECT_TRUE(ForceDirectories(Path("a/b/c")));
    EXPECT_TRUE(DirectoryExists(Path("a/b/c")));
    EXPECT_TRUE(ForceDirectories(Path("a/b/c/")));
    WriteFileBytes(Path("plain"), "");
    EXPECT_FALSE(ForceDirectories(Path("plain/sub")));
    EXPECT_THROW(ForceDirectories(""), EInOutError);
}

TEST_F(FilesTest, WrittenBytesReadBackUnchanged)
{
    const std::string bytes("line\r\n\0\xFF end", 12);
    WriteFileBytes(Path("data.bin"), bytes);
    EXPECT_EQ(ReadFileBytes(Path("data.bin")), bytes);
    WriteFileBytes(Path("data.bin"), "short");
    EXPECT_EQ(ReadFileBytes(Path("data.bin")), "short");
}

TEST_F(FilesTest, ReplacingKeepsPermissionsAndLinks)
{
    WriteFileBytes(Path("target.txt"), "old");
    ASSERT_EQ(::chmod(Path("target.txt").c_str(), 0640), 0);
    ASSERT_EQ(::symlink(Path("target.txt").c_str(), Path("link.txt").c_str()), 0);

    WriteFileBytes(Path("link.txt"), "new");

    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.txt")));
    EXPECT_EQ(ReadFileBytes(Path("target.txt")), "new");
    struct stat info;
    ASSERT_EQ(::stat(Path("target.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 2);
}

TEST_F(FilesTest, FailuresNameTheFileAndTheSystemError)
{
    struct Case {
        std::string Path;
        std::string Message;
    };
    for (const Case& c : {Case{Path("missing.txt"), "No such file or directory"}, Case{Folder(), "Is a directory"}}) {
        try {
            ReadFileBytes(c.Path);
            ADD_FAILURE() << c.Path;
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file \"" + c.Path + "\". " + c.Message);
        }
    }
    try {
        WriteFileBytes(Path("no/such/folder.txt"), "x");
        ADD_FAILURE();
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(),
                  "Cannot create file \"" + Path("no/such/folder.txt") + "\". No such file or directory");
    }
}

TEST_F(FilesTest, TempFilesAreNewEmptyFilesThatStay)
{
    SetTempFolder(Folder());
    const std::string first = CreateTempFile("SME", ".bmp");
    const std::string second = CreateTempFile("SME", ".bmp");
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(ExtractFilePath(path), Folder() + "/");
        EXPECT_EQ(ExtractFileName(path).substr(0, 3), "SME");
        EXPECT_EQ(ExtractFileName(path).size(), 3u + 6u + 4u);
        EXPECT_EQ(ExtractFileExt(path), ".bmp");
        EXPECT_TRUE(FileExists(path));
        EXPECT_EQ(ReadFileBytes(path), "");
    }
}

TEST_F(FilesTest, TempFileInMissingFolderRaisesCreateError)
{
    SetTempFolder(Path("gone"));
    EXPECT_THROW(CreateTempFile("SME", ".tmp"), EFCreateError);
}

TEST_F(FilesTest, TempFileObjectRemovesItsFileOnce)
{
    SetTempFolder(Folder());
    std::string firstPath;
    std::string secondPath;
    {
        TempFile first("a", ".x");
        firstPath = first.Path();
        TempFile moved(std::move(first));
        EXPECT_EQ(moved.Path(), firstPath);
        TempFile second("b", ".x");
        secondPath = second.Path();
        second = std::move(moved);
        EXPECT_FALSE(FileExists(secondPath));
        EXPECT_TRUE(FileExists(firstPath));
    }
    EXPECT_FALSE(FileExists(firstPath));
}

} // namespace
} // namespace velmar
