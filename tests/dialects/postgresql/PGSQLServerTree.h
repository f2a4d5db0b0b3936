#pragma once

#include "dialects/PrintedTexts.h"
#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <regex>
#include <span>
#include <string>

#ifdef VELMAR_HAVE_PG_QUERY
extern "C" {
#include <pg_query.h>
}
#endif

namespace velmar::test {

#ifdef VELMAR_HAVE_PG_QUERY
// PostgreSQL's own parser's (libpg_query) tree of the statement without token positions, or its error: two texts
// mean the same to the server where their trees are equal.
inline std::string ServerTree(const std::string& sql) {
    PgQueryParseResult result = pg_query_parse(sql.c_str());
    const std::string tree = result.error != nullptr
                                 ? std::string("error: ") + result.error->message
                                 : std::regex_replace(result.parse_tree, std::regex(R"("location":-?\d+,?)"), "");
    pg_query_free_parse_result(result);
    return tree;
}

// The server's parser reads what each of the context's printers writes of the statement, and its text in every
// layout, to the tree of the original.
template <class Trees>
void ExpectServerReadsAsTheOriginal(Trees& trees, const char16_t* text) {
    const std::string original = Utf16ToUtf8(text);
    SCOPED_TRACE(original);
    const std::string expected = ServerTree(original);
    ASSERT_FALSE(expected.starts_with("error")) << expected;
    const TastNodeHandle statement = trees.Parse(TacParseEntry::SelectStatement, text);
    ASSERT_TRUE(statement);
    auto& node = NodeCast<TastNode>(*statement);
    for (TSQLBuilder* printer : {&trees.Context.DefaultPrinter(), &trees.Context.QuotedPrinter(),
                                 &trees.Context.UnquotedPrinter(), &trees.Context.ExpandedPrinter()}) {
        const std::string written = Utf16ToUtf8(node.GetSQLText(*printer));
        EXPECT_EQ(ServerTree(written), expected) << written;
    }
    for (const Layout& layout : kLayouts) {
        const std::string written = Utf16ToUtf8(WriteInLayout(layout, node));
        EXPECT_EQ(ServerTree(written), expected) << layout.Name << ": " << written;
    }
}
#endif

// The server's parser reads what the printers write of each case's statement, in every layout, as the original.
template <class Trees>
void ExpectServerReadsEveryPrinterAsTheOriginal(Trees& trees, std::span<const PrintedCase> cases) {
#ifndef VELMAR_HAVE_PG_QUERY
    GTEST_SKIP() << "PostgreSQL's parser library (libpg-query-dev) is not installed";
#else
    for (const PrintedCase& c : cases) ExpectServerReadsAsTheOriginal(trees, c.Text);
#endif
}

} // namespace velmar::test
