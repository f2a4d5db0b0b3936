#pragma once

#include "DialectTrees.h"
#include "NestingShapes.h"

#include "sql/SQLBuilder.h"
#include "sql/SyntaxProvider.h"
#include "support/SmallStackThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar::test {

// The tree of the deepest text nests thousands of nodes; building, writing, cloning and freeing it go on
// fresh stacks where this one runs short, so a thread with a small stack does all of them.
inline constexpr std::size_t kSmallStackSize = 64 * 1024;

inline bool RecognizedOnASmallStack(const TacDialect& dialect, const std::u16string& text) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(text);
    bool accepted = false;
    RunOnStackOf(kStackSize,
                 [&] { accepted = dialect.CreateParser(*scanner)->Recognize(TacParseEntry::SelectStatement); });
    return accepted;
}

// The deepest accepted text of each nesting shape is recognized, built through the provider, written, cloned and
// freed on small stacks, and the written text is read again.
template <class Trees>
void ExpectDeepestTreesOnASmallStack(const TacDialect& dialect, Trees& trees) {
    for (const NestingShape& shape : kShapes) {
        SCOPED_TRACE(shape.Name);
        // A dialect without the shape's construct (InterBase has no CASE) has no deep text of it.
        if (!RecognizedOnASmallStack(dialect, Utf8ToUtf16(shape.Text(1)))) continue;
        int deepest = 0;
        RunOnStackOf(kStackSize, [&] { deepest = DeepestAccepted(dialect, shape); });
        const std::u16string text = Utf8ToUtf16(shape.Text(deepest));
        std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
        scanner->Tokenize(text);
        std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
        bool accepted = false;
        RunOnStackOf(kStackSize, [&] { accepted = parser->Recognize(TacParseEntry::SelectStatement); });
        ASSERT_TRUE(accepted);
        std::u16string written;
        std::u16string clonedText;
        RunOnStackOf(kSmallStackSize, [&] {
            TastNodeHandle tree = trees.Provider.BuildSelectStatement(trees.Context, parser->BuildRecords());
            TSQLBuilderFast builder;
            written = NodeCast<TastNode>(*tree).GetSQLText(builder);
            TastPtr<TastNode> clone = NodeCast<TastNode>(*tree).Clone(trees.Context);
            clonedText = clone->GetSQLText(builder);
            tree.reset();
            clone.reset();
        });
        EXPECT_EQ(clonedText, written);
        EXPECT_TRUE(RecognizedOnASmallStack(dialect, written)) << Utf16ToUtf8(written.substr(0, 200));
    }
}

} // namespace velmar::test
