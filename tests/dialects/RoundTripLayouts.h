#pragma once

#include "DialectTrees.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/NodeBase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <regex>
#include <string>

namespace velmar::test {

enum class Compare { Exact, ButLetterCase, FixedPointOnly };

// Builder settings that change how the text is laid out or quoted. AND groups inside OR are written without
// brackets of their own, so that the text reads back to the same tree; with them it reads back with the
// brackets as nodes and only the text is a fixed point. Quoting every name makes every name case-sensitive,
// and the keyword case changes the set operators, which keep their text as written.
struct Layout {
    const char* Name;
    std::function<void(TSQLBuilder&)> Set;
    bool Piped = false;
    Compare Trees = Compare::Exact;
};

inline const Layout kLayouts[] = {
    {"one line", [](TSQLBuilder&) {}},
    {"piped", [](TSQLBuilder&) {}, true},
    {"piped, narrow", [](TSQLBuilder& builder) { builder.SetRightMargin(20); }, true},
    {"upper-case keywords", [](TSQLBuilder& builder) { builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase); },
     false, Compare::ButLetterCase},
    {"lower-case keywords", [](TSQLBuilder& builder) { builder.SetKeywordFormat(TacKeywordFormat::akfLowerCase); },
     true, Compare::ButLetterCase},
    {"every name quoted", [](TSQLBuilder& builder) { builder.SetQuoteIdentifiers(TacIdentQuotation::icAll); }, false,
     Compare::ButLetterCase},
    {"AND groups bracketed", [](TSQLBuilder& builder) { builder.SetParenthesizeANDGroups(true); }, true,
     Compare::FixedPointOnly},
};

// The node's text as the layout writes it.
inline std::u16string WriteInLayout(const Layout& layout, TastNode& node) {
    std::unique_ptr<TSQLBuilder> builder;
    if (layout.Piped)
        builder = std::make_unique<TSQLBuilderPiped>();
    else
        builder = std::make_unique<TSQLBuilderFast>();
    builder->SetParenthesizeANDGroups(false);
    layout.Set(*builder);
    return node.GetSQLText(*builder);
}

inline std::string WithoutLetterCase(const std::string& shape) {
    std::string folded = std::regex_replace(shape, std::regex("\""), "");
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// The layout's name as a test name.
inline std::string LayoutTestName(const Layout& layout) {
    std::string name;
    for (const char c : std::string(layout.Name))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

// One text on one entry of a dialect: read, write in the layout, read the written text and write again. The
// second text is the first and the second tree the first node by node, as far as the layout keeps letter
// case. A text that normalizes is first read and written once, so that its written form is the start.
template <class Trees>
void CheckRoundTrip(Trees& trees, const Layout& layout, TacParseEntry entry, const std::u16string& text, bool criteria,
                    bool normalizes = false) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    const auto write = [&](const TastNodeHandle& node) { return WriteInLayout(layout, NodeCast<TastNode>(*node)); };
    TastNodeHandle first = trees.Parse(entry, text, criteria);
    ASSERT_TRUE(first);
    if (normalizes) {
        first = trees.Parse(entry, write(first), criteria);
        ASSERT_TRUE(first);
    }
    const std::u16string written = write(first);
    SCOPED_TRACE(Utf16ToUtf8(written));
    const TastNodeHandle second = trees.Parse(entry, written, criteria);
    ASSERT_TRUE(second);
    EXPECT_EQ(write(second), written);
    switch (layout.Trees) {
    case Compare::Exact: EXPECT_EQ(NodeShape(*second), NodeShape(*first)); break;
    case Compare::ButLetterCase:
        EXPECT_EQ(WithoutLetterCase(NodeShape(*second)), WithoutLetterCase(NodeShape(*first)));
        break;
    case Compare::FixedPointOnly: break;
    }
}

} // namespace velmar::test
