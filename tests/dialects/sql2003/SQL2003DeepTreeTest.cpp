#include "SQL2003Trees.h"

#include "dialects/DeepTree.h"
#include "dialects/NestingShapes.h"
#include "dialects/sql2003/SQL2003Dialect.h"
#include "sql/SQLBuilder.h"
#include "sql/engine/BaseParser.h"
#include "sql/tree/SubSelectStatement.h"
#include "support/SmallStackThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar::test {
namespace {

// Types nest in the fields of ROW types.
std::string Rows(int n) { return "SELECT CAST(a AS " + Repeat("ROW(f ", n) + "INT" + Repeat(")", n) + ") FROM t"; }

// The deepest texts of the shared shapes and of nested ROW types build, write, clone and free on a thread with
// a small stack, the builders going on fresh stacks where it runs short.
TEST(SQL2003DeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    SQL2003Trees trees;
    std::vector<NestingShape> shapes(std::begin(kShapes), std::end(kShapes));
    shapes.push_back({"ROW types", Rows, 64});
    for (const NestingShape& shape : shapes) {
        SCOPED_TRACE(shape.Name);
        // A shape of another dialect's only (PRIOR) is not read here at any depth.
        if (!RecognizedOnASmallStack(kSQL2003Dialect, Utf8ToUtf16(shape.Text(1)))) continue;
        int deepest = 0;
        RunOnStackOf(kStackSize, [&] { deepest = DeepestAccepted(kSQL2003Dialect, shape); });
        EXPECT_GE(deepest, shape.AtLeast);
        std::unique_ptr<TacBaseScanner> scanner = kSQL2003Dialect.CreateScanner();
        scanner->Tokenize(Utf8ToUtf16(shape.Text(deepest)));
        std::unique_ptr<TacBaseParser> parser = kSQL2003Dialect.CreateParser(*scanner);
        bool accepted = false;
        RunOnStackOf(kStackSize, [&] { accepted = parser->Recognize(TacParseEntry::SelectStatement); });
        ASSERT_TRUE(accepted);
        std::u16string written;
        std::u16string clonedText;
        RunOnStackOf(64 * 1024, [&] {
            TastNodeHandle tree = trees.Dialect.BuildSelectStatement(trees.Context, parser->BuildRecords());
            TSQLBuilderFast builder;
            written = NodeCast<TastNode>(*tree).GetSQLText(builder);
            TastPtr<TastNode> clone = NodeCast<TastNode>(*tree).Clone(trees.Context);
            clonedText = clone->GetSQLText(builder);
            tree = {};
            clone.reset();
        });
        EXPECT_EQ(clonedText, written);
        std::unique_ptr<TacBaseScanner> again = kSQL2003Dialect.CreateScanner();
        again->Tokenize(written);
        RunOnStackOf(kStackSize, [&] {
            accepted = kSQL2003Dialect.CreateParser(*again)->Recognize(TacParseEntry::SelectStatement);
        });
        EXPECT_TRUE(accepted) << Utf16ToUtf8(written.substr(0, 200));
    }
}

} // namespace
} // namespace velmar::test
