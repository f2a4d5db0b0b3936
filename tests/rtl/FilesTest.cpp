/*
 * Exercises the file helpers on a real file system. Splitting and changing paths is tested as pure
 * string work, while existence checks, folder creation, reading, writing, error texts and
 * temporary files run inside a folder made for the test. The FilesTest fixture supplies that
 * folder and a handle on TMPDIR, which the temporary-file tests point at the folder before they
 * create anything. Setup steps that later checks rest on use ASSERT, so a failed link or chmod
 * ends the test at once.
 */
#include "rtl/Files.h"

#include "rtl/Exception.h"
#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velmar {
namespace {

// Folder keeps its trailing slash and Extension its dot, so Folder followed by Name gives Path
// again in each case.
struct PathPartsCase {
    const char* Path;
    const char* Folder;
    const char* Name;
    const char* Extension;
    const char* WithTxt;
};

class PathPartsTest : public testing::TestWithParam<PathPartsCase> {};

TEST_P(PathPartsTest, SplitsLikeTheClassLibrary) {
    const PathPartsCase& c = GetParam();
    EXPECT_EQ(ExtractFilePath(c.Path), c.Folder);
    EXPECT_EQ(ExtractFileName(c.Path), c.Name);
    EXPECT_EQ(ExtractFileExt(c.Path), c.Extension);
    EXPECT_EQ(ChangeFileExt(c.Path, ".txt"), c.WithTxt);
}

// Only a dot in the last path component starts an extension, so "/a.b/report" has none, and the
// last dot wins: "archive.tar.gz" gives ".gz". A leading dot counts too, so ".profile" is name and
// extension at once and turns into ".txt".
INSTANTIATE_TEST_SUITE_P(
    Cases, PathPartsTest,
    testing::Values(PathPartsCase{"/home/u/report.xls", "/home/u/", "report.xls", ".xls", "/home/u/report.txt"},
                    PathPartsCase{"report", "", "report", "", "report.txt"},
                    PathPartsCase{"/a.b/report", "/a.b/", "report", "", "/a.b/report.txt"},
                    PathPartsCase{"/tmp/archive.tar.gz", "/tmp/", "archive.tar.gz", ".gz", "/tmp/archive.tar.txt"},
                    PathPartsCase{"/home/u/.profile", "/home/u/", ".profile", ".profile", "/home/u/.txt"},
                    PathPartsCase{"/home/u/", "/home/u/", "", "", "/home/u/.txt"},
                    PathPartsCase{"name.", "", "name.", ".", "name.txt"}, PathPartsCase{"", "", "", "", ".txt"}));

TEST(ProgramFolderTest, IsTheExecutablesFolderWithSlash) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // /proc/self/exe is the Linux link to the running program, so the expected folder doesn't
    // depend on the working directory. parent_path drops the final slash, which is put back here.
    EXPECT_EQ(folder, std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
}

class FilesTest : public testing::Test {
protected:
    test::TempFolder dir;
    // CreateTempFile is expected to take its folder from this variable, so Set has to come before
    // the first temporary file.
    test::EnvironmentVariable tempFolder{"TMPDIR"};
};

TEST_F(FilesTest, ExistenceTellsFilesFromFolders) {
    WriteFileBytes(dir.File("file"), "x");
    ForceDirectories(dir.File("folder"));
    ASSERT_EQ(::symlink(dir.File("file").c_str(), dir.File("link").c_str()), 0);
    // symlink succeeds without a target, which gives a link that leads nowhere.
    ASSERT_EQ(::symlink(dir.File("missing").c_str(), dir.File("dangling").c_str()), 0);

    struct Case {
        const char* Name;
        bool File;
        bool Directory;
    };
    // Links are followed: "link" counts as the file it points to, and "dangling" is neither file
    // nor folder.
    for (const Case& c : {Case{"file", true, false}, Case{"folder", false, true}, Case{"link", true, false},
                          Case{"dangling", false, false}, Case{"missing", false, false}}) {
        EXPECT_EQ(FileExists(dir.File(c.Name)), c.File) << c.Name;
        EXPECT_EQ(DirectoryExists(dir.File(c.Name)), c.Directory) << c.Name;
    }
}

TEST_F(FilesTest, ForceDirectoriesMakesEveryParent) {
    EXPECT_TRUE(ForceDirectories(dir.File("a/b/c")));
    EXPECT_TRUE(DirectoryExists(dir.File("a/b/c")));
    // A folder that is already there counts as success, also when written with a trailing slash.
    EXPECT_TRUE(ForceDirectories(dir.File("a/b/c/")));
    WriteFileBytes(dir.File("plain"), "");
    // A plain file where a parent is needed is reported by the result, while an empty path raises.
    EXPECT_FALSE(ForceDirectories(dir.File("plain/sub")));
    EXPECT_THROW(ForceDirectories(""), EInOutError);
}

TEST_F(FilesTest, WrittenBytesReadBackUnchanged) {
    // The length is given because the text holds a zero byte that would end it early: 4 letters,
    // CR, LF, the zero, 0xFF and 4 more make 12.
    const std::string bytes("line\r\n\0\xFF end", 12);
    WriteFileBytes(dir.File("data.bin"), bytes);
    EXPECT_EQ(ReadFileBytes(dir.File("data.bin")), bytes);
    // Shorter than the first content, so a leftover tail of the old bytes would show.
    WriteFileBytes(dir.File("data.bin"), "short");
    EXPECT_EQ(ReadFileBytes(dir.File("data.bin")), "short");
}

TEST_F(FilesTest, ReplacingKeepsPermissionsAndLinks) {
    WriteFileBytes(dir.File("target.txt"), "old");
    ASSERT_EQ(::chmod(dir.File("target.txt").c_str(), 0640), 0);
    ASSERT_EQ(::symlink(dir.File("target.txt").c_str(), dir.File("link.txt").c_str()), 0);

    WriteFileBytes(dir.File("link.txt"), "new");

    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFileBytes(dir.File("target.txt")), "new");
    struct stat info;
    ASSERT_EQ(::stat(dir.File("target.txt").c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permission bits to compare.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Just the target and its link may be left; a helper file forgotten by the write would make it
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path().string()), {}), 2);
}

TEST_F(FilesTest, FailuresNameTheFileAndTheSystemError) {
    struct Case {
        std::string Path;
        std::string Message;
    };
    // Linux lets a folder be opened for reading and fails at the read itself, yet this too must
    // arrive as EFOpenError.
    for (const Case& c :
         {Case{dir.File("missing.txt"), "No such file or directory"}, Case{dir.Path().string(), "Is a directory"}}) {
        try {
            ReadFileBytes(c.Path);
            ADD_FAILURE() << c.Path;
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file \"" + c.Path + "\". " + c.Message);
        }
    }
    try {
        WriteFileBytes(dir.File("no/such/folder.txt"), "x");
        ADD_FAILURE();
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(),
                  "Cannot create file \"" + dir.File("no/such/folder.txt") + "\". No such file or directory");
    }
}

TEST_F(FilesTest, TempFilesAreNewEmptyFilesThatStay) {
    tempFolder.Set(dir.Path().string());
    const std::string first = CreateTempFile("SME", ".bmp");
    const std::string second = CreateTempFile("SME", ".bmp");
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(ExtractFilePath(path), dir.Path().string() + "/");
        EXPECT_EQ(ExtractFileName(path).substr(0, 3), "SME");
        // Prefix, six characters that make the name unique, and extension: 13 in all.
        EXPECT_EQ(ExtractFileName(path).size(), 3u + 6u + 4u);
        EXPECT_EQ(ExtractFileExt(path), ".bmp");
        EXPECT_TRUE(FileExists(path));
        EXPECT_EQ(ReadFileBytes(path), "");
    }
}

TEST_F(FilesTest, TempFileInMissingFolderRaisesCreateError) {
    tempFolder.Set(dir.File("gone"));
    EXPECT_THROW(CreateTempFile("SME", ".tmp"), EFCreateError);
}

TEST_F(FilesTest, TempFileObjectRemovesItsFileOnce) {
    tempFolder.Set(dir.Path().string());
    std::string firstPath;
    std::string secondPath;
    {
        TempFile first("a", ".x");
        firstPath = first.Path();
        TempFile moved(std::move(first));
        EXPECT_EQ(moved.Path(), firstPath);
        TempFile second("b", ".x");
        secondPath = second.Path();
        // The assignment removes the file that second owned so far and takes over the first one,
        // which must outlive the two emptied objects until second goes out of scope.
        second = std::move(moved);
        EXPECT_FALSE(FileExists(secondPath));
        EXPECT_TRUE(FileExists(firstPath));
    }
    EXPECT_FALSE(FileExists(firstPath));
}

} // namespace
} // namespace velmar
