#include "NestingShapes.h"
#include "SQL92Trees.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92Scanner.h"
#include "dialects/sql92/SQL92TreeBuilder.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/SubSelectStatement.h"
#include "support/SmallStackThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar::test {
namespace {

// The tree of the deepest text nests thousands of nodes; building, writing, cloning and freeing it go on
// fresh stacks where this one runs short, so a thread with a small stack does all of them.
constexpr std::size_t kSmallStackSize = 64 * 1024;

bool Recognized(const std::u16string& text) {
    SQL92Scanner scanner;
    scanner.Tokenize(text);
    bool accepted = false;
    RunOnStackOf(kStackSize,
                 [&] { accepted = kSQL92Dialect.CreateParser(scanner)->Recognize(TacParseEntry::SelectStatement); });
    return accepted;
}

TEST(SQL92DeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    SQL92Trees trees;
    for (const NestingShape& shape : kShapes) {
        SCOPED_TRACE(shape.Name);
        int deepest = 0;
        RunOnStackOf(kStackSize, [&] { deepest = DeepestAccepted(kSQL92Dialect, shape); });
        const std::u16string text = Utf8ToUtf16(shape.Text(deepest));
        SQL92Scanner scanner;
        scanner.Tokenize(text);
        std::unique_ptr<TacBaseParser> parser = kSQL92Dialect.CreateParser(scanner);
        bool accepted = false;
        RunOnStackOf(kStackSize, [&] { accepted = parser->Recognize(TacParseEntry::SelectStatement); });
        ASSERT_TRUE(accepted);
        std::u16string written;
        std::u16string clonedText;
        RunOnStackOf(kSmallStackSize, [&] {
            TastPtr<TSQLSelectStatement> tree =
                SQL92TreeBuilder(trees.Context).MakeSelectStatement(parser->BuildRecords());
            TSQLBuilderFast builder;
            written = tree->GetSQLText(builder);
            TastPtr<TastNode> clone = tree->Clone(trees.Context);
            clonedText = clone->GetSQLText(builder);
            tree.reset();
            clone.reset();
        });
        EXPECT_EQ(clonedText, written);
        EXPECT_TRUE(Recognized(written)) << Utf16ToUtf8(written.substr(0, 200));
    }
}

} // namespace
} // namespace velmar::test
