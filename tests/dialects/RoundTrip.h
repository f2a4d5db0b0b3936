#pragma once

#include "DialectTrees.h"
#include "GrammarCase.h"

#include "sql/SQLBuilder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <regex>
#include <span>
#include <string>
#include <vector>

namespace velmar::test {

struct RoundTripText {
    const char16_t* Text;
    TacParseEntry Entry = TacParseEntry::SelectStatement;
    bool Criteria = false;
};

// The accepted texts of grammar cases, on their entries; criteria-only texts are read as criteria.
inline void AddAcceptedTexts(std::vector<RoundTripText>& texts, std::span<const GrammarCase> cases) {
    for (const GrammarCase& c : cases)
        if (c.Accepted) texts.push_back({c.Text, c.Entry, c.Modes == Mode::CriteriaOnly});
}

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

// The test name of a layout: its name without blanks and punctuation.
inline std::string LayoutTestName(const ::testing::TestParamInfo<Layout>& param) {
    std::string name;
    for (const char c : std::string(param.param.Name))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

inline std::string WithoutLetterCase(const std::string& shape) {
    std::string folded = std::regex_replace(shape, std::regex("\""), "");
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// The node's text as the layout writes it.
inline std::u16string WriteInLayout(const Layout& layout, TastNodeBase& node) {
    std::unique_ptr<TSQLBuilder> builder;
    if (layout.Piped)
        builder = std::make_unique<TSQLBuilderPiped>();
    else
        builder = std::make_unique<TSQLBuilderFast>();
    builder->SetParenthesizeANDGroups(false);
    layout.Set(*builder);
    return NodeCast<TastNode>(node).GetSQLText(*builder);
}

// A tree's shape as the round trip compares it: the Trees may leave out what their dialect always writes, and a
// dialect that asks for INNER writes it after a bare JOIN too.
template <class Trees>
std::string ComparedShape(const Trees& trees, const std::string& nodeShape) {
    const std::string shape = ShapeAsWritten(trees.Provider, nodeShape);
    if constexpr (requires { Trees::ComparableShape(std::string()); })
        return Trees::ComparableShape(shape);
    else
        return shape;
}

template <class Trees>
std::string ComparedShape(const Trees& trees, const TastNodeBase& node) {
    return ComparedShape(trees, NodeShape(node));
}

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node as far as the layout keeps them equal, and the written text is read on the same entry.
// A text that normalizes reads back to another tree, so it is first read and written once and its written form
// is the start. The written text is returned.
template <class Trees>
std::u16string CheckRoundTrip(Trees& trees, const Layout& layout, const RoundTripText& t, bool normalizes = false) {
    SCOPED_TRACE(Utf16ToUtf8(t.Text));
    TastNodeHandle first = trees.Parse(t.Entry, t.Text, t.Criteria);
    EXPECT_TRUE(first);
    if (!first) return {};
    if (normalizes) {
        first = trees.Parse(t.Entry, WriteInLayout(layout, *first), t.Criteria);
        EXPECT_TRUE(first);
        if (!first) return {};
    }
    const std::u16string written = WriteInLayout(layout, *first);
    SCOPED_TRACE(Utf16ToUtf8(written));
    const TastNodeHandle second = trees.Parse(t.Entry, written, t.Criteria);
    EXPECT_TRUE(second);
    if (!second) return written;
    EXPECT_EQ(WriteInLayout(layout, *second), written);
    switch (layout.Trees) {
    case Compare::Exact: EXPECT_EQ(ComparedShape(trees, *second), ComparedShape(trees, *first)); break;
    case Compare::ButLetterCase:
        EXPECT_EQ(WithoutLetterCase(ComparedShape(trees, *second)), WithoutLetterCase(ComparedShape(trees, *first)));
        break;
    case Compare::FixedPointOnly: break;
    }
    return written;
}

} // namespace velmar::test
