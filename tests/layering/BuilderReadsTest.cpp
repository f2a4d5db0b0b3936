/*
 * Tests FindNumericReads on single lines of code and then applies it to the real builder sources.
 * Each parameterized case gives a line and the match expected from it, or an empty string for
 * none. The source tree test gathers the reads of all checked files into one report, so a single
 * run lists them together.
 */
#include "layering/BuilderReads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmar::test {
namespace {

namespace fs = std::filesystem;

struct ReadCase {
    const char* Code;
    const char* Offence; // empty where the read is by name
};

class BuilderReadsByName : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BuilderReadsByName, FindsNumbersWhereNamesBelong) {
    const ReadCase& c = GetParam();
    const auto reads = FindNumericReads(std::string("// first line\n") + c.Code + "\n");
    if (*c.Offence == '\0') {
        // The streamed message is evaluated only when the expectation fails, so front() is reached
        // only with at least one entry.
        EXPECT_TRUE(reads.empty()) << reads.front().Text;
        return;
    }
    // This assertion ends the test on failure, because the lines below index the first entry.
    ASSERT_EQ(reads.size(), 1u) << c.Code;
    EXPECT_EQ(reads[0].Line, 2);
    EXPECT_EQ(reads[0].Text, c.Offence);
}

// Expected texts stop at the digit, as the pattern does: view.Sub(0) gives .Sub(0 without the
// closing parenthesis. view.Size() - 1 is no match, since its digit does not directly follow the
// opening parenthesis of Sub.
INSTANTIATE_TEST_SUITE_P(
    Reads, BuilderReadsByName,
    ::testing::Values(ReadCase{"if (view.Taken(P::Where)) x = view.Construct(P::Where).Sub(P::Condition);", ""},
                      ReadCase{"for (int k = 1; k <= view.Rounds(P::More); ++k) f(view.Round(P::More, k));", ""},
                      ReadCase{"switch (view.Branch(P::Kind)) { case P::Quoted: return 1; }", ""},
                      ReadCase{"last = view.Sub(view.Size() - 1);", ""}, ReadCase{"x = Cast(view.Sub(0));", ".Sub(0"},
                      ReadCase{"if (view.Taken( 2)) y();", ".Taken( 2"},
                      ReadCase{"const TacRecordView b = view.Construct(1).Construct(P::Inner);", ".Construct(1"},
                      ReadCase{"n = round.Branch(3);", ".Branch(3"},
                      ReadCase{"for (int k = 1; k <= view.Rounds(1); ++k) {}", ".Rounds(1"},
                      ReadCase{"t = branch.Text(0);", ".Text(0"}, ReadCase{"    case 4: return Cast(view);", "case 4:"},
                      ReadCase{"if (branch.Decision() == 2) return;", "Decision() == 2"},
                      ReadCase{"return TokenWithText<TastTokenString>(view, 0);",
                               "TokenWithText<TastTokenString>(view, 0"},
                      ReadCase{"x = view.Sub(P::Name); // view.Sub(1) before the grammar named it", ""}));

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The builder code of the dialects and of the builder kit: every source that reads a record view.
TEST(BuilderReadsByName, SourceTreeReadsRecordsByName) {
    const fs::path root = VELMAR_SOURCE_DIR;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src" / "dialects")) files.push_back(entry.path());
    // The kit's files are listed by name, so a new or renamed one has to be entered here; a name
    // that is no regular file is passed over below.
    for (const char* kit : {"TreeBuilder.h", "TreeBuilder.cpp", "SelectTreeBuilder.h", "SelectTreeBuilder.cpp",
                            "GenericTreeBuilder.h", "GenericTreeBuilderImpl.h", "SelectLabels.h"})
        files.push_back(root / "src" / "sql" / "engine" / kit);
    std::size_t checked = 0;
    std::ostringstream report;
    for (const fs::path& file : files) {
        const std::string extension = file.extension().string();
        if (!fs::is_regular_file(file) || (extension != ".h" && extension != ".cpp")) continue;
        const std::string text = ReadAll(file);
        // Files that never mention TacRecordView are left out, since a numeric case label there
        // has nothing to do with the grammar.
        if (text.find("TacRecordView") == std::string::npos) continue;
        for (const NumericRead& read : FindNumericReads(text))
            report << file.lexically_relative(root).generic_string() << ":" << read.Line << ": " << read.Text << "\n";
        ++checked;
    }
    // Without this count a wrong root or a renamed TacRecordView would leave the report empty and
    // the test would pass unnoticed.
    EXPECT_GT(checked, 0u) << "no builder sources under " << root;
    EXPECT_TRUE(report.str().empty()) << "records read by number, not by the grammar's names:\n" << report.str();
}

} // namespace
} // namespace velmar::test
