/*
 * Tests the layer rules of CheckIncludes on made-up includes and then applies them to the source
 * tree. Each parameterized case names a folder, one include and the exact reason expected, or an
 * empty reason where the include is allowed. The tree test turns each file's path into the folder
 * name that CheckIncludes expects and gathers the offences into one report.
 */
#include "layering/IncludeRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmar::test {
namespace {

namespace fs = std::filesystem;

struct IncludeCase {
    const char* Folder;
    const char* Include;
    const char* Reason; // empty when the include is allowed
};

class IncludeDirection : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeDirection, FollowsTheLayers) {
    const IncludeCase& c = GetParam();
    const auto offences = CheckIncludes(c.Folder, std::string("// first line\n#include ") + c.Include + "\n");
    if (*c.Reason == '\0') {
        // front() is evaluated only if the expectation fails, and then there is an offence to
        // show.
        EXPECT_TRUE(offences.empty()) << offences.front().Reason;
        return;
    }
    // Stops the test here on failure, because the checks below read the first offence.
    ASSERT_EQ(offences.size(), 1u);
    EXPECT_EQ(offences[0].Line, 2);
    EXPECT_EQ(offences[0].Include, c.Include);
    EXPECT_EQ(offences[0].Reason, c.Reason);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, IncludeDirection,
    ::testing::Values(
        IncludeCase{"data", "\"rtl/Value.h\"", ""}, IncludeCase{"rtl", "\"data/Field.h\"", "rtl may not include data"},
        IncludeCase{"drivers", "\"rtl/Value.h\"", ""},
        IncludeCase{"data", "\"drivers/ZQuery.h\"", "data may not include drivers"},
        IncludeCase{"export", "\"drivers/ZQuery.h\"", "export may not include drivers"},
        IncludeCase{"export/db", "\"drivers/ZQuery.h\"", ""},
        IncludeCase{"export", "\"export/db/DBExportToADODOA.h\"", "export may not include export/db"},
        IncludeCase{"sql", "\"data/Field.h\"", ""},
        IncludeCase{"sql", "\"export/SMECell.h\"", "sql may not include export"},
        IncludeCase{"sql", "\"dialects/sqlite/SQLiteScanner.h\"", "sql may not include dialects"},
        IncludeCase{"sql/tree", "\"sql/SQLBuilder.h\"", ""},
        IncludeCase{"sql/tree", "\"querybuilder/QueryModel.h\"", "sql may not include querybuilder"},
        IncludeCase{"sql/engine", "\"sql/metadata/MetadataObject.h\"", ""},
        IncludeCase{"sql/catalog", "\"sql/language/QBMessages.h\"", ""},
        IncludeCase{"sql/metadata", "\"dialects/mysql/MySQLScanner.h\"", "sql may not include dialects"},
        IncludeCase{"querybuilder", "\"sql/engine/BaseParser.h\"", ""},
        IncludeCase{"querybuilder", "\"dialects/universal/UniversalSyntaxProvider.h\"",
                    "querybuilder may not include dialects"},
        IncludeCase{"querybuilder", "<QWidget>", "querybuilder may not include Qt"},
        IncludeCase{"dialects/sqlite", "\"querybuilder/QueryModel.h\"", ""},
        IncludeCase{"dialects/sqlite", "\"drivers/ZQuery.h\"", "dialects may not include drivers"},
        IncludeCase{"dialects/sqlite", "<QDialog>", "dialects may not include Qt"},
        IncludeCase{"dialects/sqlite/ui", "<QDialog>", ""},
        IncludeCase{"dialects/sqlite/ui", "\"dialects/sqlite/SQLiteOptions.h\"", ""},
        IncludeCase{"dialects/sqlite/ui", "\"app/MDIForm.h\"", "dialects/*/ui may not include app"},
        IncludeCase{"querybuilder/ui", "<QtWidgets/QWidget>", ""},
        IncludeCase{"querybuilder", "\"querybuilder/ui/QueryView.h\"", "querybuilder may not include querybuilder/ui"},
        IncludeCase{"export", "<QString>", "export may not include Qt"}, IncludeCase{"ui", "\"export/SMECell.h\"", ""},
        IncludeCase{"ui", "\"app/MDIForm.h\"", "ui may not include app"},
        IncludeCase{"app", "<Qsci/qsciscintilla.h>", ""}, IncludeCase{"app", "\"drivers/ZConnection.h\"", ""},
        IncludeCase{"app", "\"app/session/DatabaseSession.h\"", ""},
        IncludeCase{"app/session", "<QWidget>", "app/session may not include Qt"},
        IncludeCase{"app/session", "\"app/MDIForm.h\"", "app/session may not include app"},
        IncludeCase{"bench", "\"dialects/sql92/SQL92Scanner.h\"", ""}, IncludeCase{"bench", "\"BenchTable.h\"", ""},
        IncludeCase{"bench", "\"ui/DBGrid.h\"", "bench may not include ui"},
        IncludeCase{"bench", "<QCoreApplication>", "bench may not include Qt"},
        IncludeCase{"bench", "\"app/MDIForm.h\"", "bench may not include app"},
        IncludeCase{"bench/program", "\"app/MDIForm.h\"", ""}, IncludeCase{"bench/program", "<QApplication>", ""},
        IncludeCase{"bench/program", "\"support/DriverPackServer.h\"", ""},
        IncludeCase{"rtl", "\"misc/Helper.h\"", "the header is in no layer"},
        IncludeCase{"misc", "<vector>", "the folder misc belongs to no layer"}));

// The pattern wants the # as the first non-blank character of a line, so an include in a comment
// or a string is not taken for one.
TEST(IncludeDirection, SkipsTextThatIsNoInclude) {
    EXPECT_TRUE(
        CheckIncludes("rtl", "// #include \"data/Field.h\"\nconst char* s = \"#include <QString>\";\n").empty());
    const auto offences = CheckIncludes("rtl", "#include <string>\n  #  include \"data/Field.h\" // why\n");
    ASSERT_EQ(offences.size(), 1u);
    EXPECT_EQ(offences[0].Line, 2);
}

// Binary mode may leave a carriage return at the end of a line; the include pattern is not tied to
// the line's end, so it still matches.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every source file of the libraries and of the benchmarks that use them; each offending include is listed
// with its file and line.
TEST(IncludeDirection, SourceTreeFollowsTheLayers) {
    const fs::path root = VELMAR_SOURCE_DIR;
    std::size_t checked = 0;
    std::ostringstream report;
    for (const char* top : {"src", "bench"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& file = entry.path();
            const std::string extension = file.extension().string();
            // Files ending in .in are checked like sources, so the includes they contain follow
            // the same rules.
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".in")) continue;
            const fs::path folder = file.parent_path().lexically_relative(root / "src");
            // Folders under src are named relative to src, those under bench relative to the root,
            // so that the bench prefix stays: src/sql/tree/X.h gives sql/tree and
            // bench/program/X.cpp gives bench/program. A file directly in src gives ".", which is
            // no layer. The std::string makes the comparison one of text, where two char pointers
            // would compare addresses.
            const std::string layerFolder = top == std::string("bench")
                                                ? file.parent_path().lexically_relative(root).generic_string()
                                                : folder.generic_string();
            for (const IncludeOffence& offence : CheckIncludes(layerFolder, ReadAll(file)))
                report << file.lexically_relative(root).generic_string() << ":" << offence.Line << ": #include "
                       << offence.Include << ": " << offence.Reason << "\n";
            ++checked;
        }
    }
    // An empty report proves something only if files were read, so a run that checked none fails.
    EXPECT_GT(checked, 0u) << "no source files under " << root;
    EXPECT_TRUE(report.str().empty()) << "includes against the layers:\n" << report.str();
}

} // namespace
} // namespace velmar::test
