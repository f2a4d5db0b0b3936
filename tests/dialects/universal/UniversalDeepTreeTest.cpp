#include "UniversalTrees.h"
#include "dialects/NestingShapes.h"
#include "dialects/universal/UNIVERSALScanner.h"
#include "dialects/universal/UniversalDialect.h"
#include "dialects/universal/UniversalTreeBuilder.h"
#include "sql/SQLBuilder.h"
#include "sql/engine/BaseParser.h"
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

std::unique_ptr<TacBaseParser> Recognized(const UNIVERSALScanner& scanner) {
    std::unique_ptr<TacBaseParser> parser = kUniversalDialect.CreateParser(scanner);
    bool accepted = false;
    RunOnStackOf(kStackSize, [&] { accepted = parser->Recognize(TacParseEntry::SelectStatement); });
    return accepted ? std::move(parser) : nullptr;
}

TEST(UniversalDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    UniversalTrees trees;
    for (const NestingShape& shape : kShapes) {
        SCOPED_TRACE(shape.Name);
        UNIVERSALScanner once;
        once.Tokenize(Utf8ToUtf16(shape.Text(1)));
        // A shape of another dialect's only (PRIOR) is not read here at any depth.
        if (!Recognized(once)) continue;
        int deepest = 0;
        RunOnStackOf(kStackSize, [&] { deepest = DeepestAccepted(kUniversalDialect, shape); });
        EXPECT_GE(deepest, shape.AtLeast);
        UNIVERSALScanner scanner;
        scanner.Tokenize(Utf8ToUtf16(shape.Text(deepest)));
        std::unique_ptr<TacBaseParser> parser = Recognized(scanner);
        ASSERT_TRUE(parser);
        std::u16string written;
        std::u16string clonedText;
        RunOnStackOf(kSmallStackSize, [&] {
            TastPtr<TSQLSelectStatement> tree =
                UniversalTreeBuilder(trees.Context).MakeSelectStatement(parser->BuildRecords());
            TSQLBuilderFast builder;
            written = tree->GetSQLText(builder);
            TastPtr<TastNode> clone = tree->Clone(trees.Context);
            clonedText = clone->GetSQLText(builder);
            tree.reset();
            clone.reset();
        });
        EXPECT_EQ(clonedText, written);
        UNIVERSALScanner again;
        again.Tokenize(written);
        EXPECT_TRUE(Recognized(again)) << Utf16ToUtf8(written.substr(0, 200));
    }
}

} // namespace
} // namespace velmar::test
