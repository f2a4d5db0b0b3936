#pragma once

#include "DialectTrees.h"

#include "sql/SQLBuilder.h"

#include <gtest/gtest.h>

#include <span>

namespace velmar::test {

// A statement and what the context's printers write of it: quoting a name where it needs quotes, quoting every
// name, quoting none.
struct PrintedCase {
    const char16_t* Text;
    const char16_t* IfNeeded;
    const char16_t* EveryName;
    const char16_t* NoName;
};

// Each printer writes the statement exactly as the case says, the expanded one as the one quoting where needed
// (the trees have no virtual fields); what the printers that quote no more than needed write reads back to the same
// tree.
template <class Trees>
void ExpectPrintedTexts(Trees& trees, std::span<const PrintedCase> cases) {
    for (const PrintedCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle statement = trees.Parse(TacParseEntry::SelectStatement, c.Text);
        ASSERT_TRUE(statement);
        auto& node = NodeCast<TastNode>(*statement);
        const std::u16string ifNeeded = node.GetSQLText(trees.Context.DefaultPrinter());
        const std::u16string noName = node.GetSQLText(trees.Context.UnquotedPrinter());
        EXPECT_EQ(Utf16ToUtf8(ifNeeded), Utf16ToUtf8(c.IfNeeded));
        EXPECT_EQ(Utf16ToUtf8(node.GetSQLText(trees.Context.QuotedPrinter())), Utf16ToUtf8(c.EveryName));
        EXPECT_EQ(Utf16ToUtf8(noName), Utf16ToUtf8(c.NoName));
        EXPECT_EQ(Utf16ToUtf8(node.GetSQLText(trees.Context.ExpandedPrinter())), Utf16ToUtf8(c.IfNeeded));
        for (const std::u16string& written : {ifNeeded, noName}) {
            const TastNodeHandle back = trees.Parse(TacParseEntry::SelectStatement, written);
            ASSERT_TRUE(back) << Utf16ToUtf8(written);
            EXPECT_EQ(NodeShape(*back), NodeShape(*statement)) << Utf16ToUtf8(written);
        }
    }
}

template <class Trees>
void ExpectPrintedTexts(std::span<const PrintedCase> cases) {
    Trees trees;
    ExpectPrintedTexts(trees, cases);
}

} // namespace velmar::test
