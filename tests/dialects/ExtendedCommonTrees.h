#pragma once

#include "DialectTrees.h"
#include "RoundTrip.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <span>
#include <string>

namespace velmar::test {

// Trees read by SQL-92 with a dialect's extenders on their nodes, none of whose parts is set, are written in each
// layout as SQL-92 alone writes them: the extenders write the common parts of a query as the common writer does.
template <class Trees>
void ExpectWrittenAsTheCommonWriterWritesThem(Trees& trees) {
    DialectTrees<TacSQL92SyntaxProvider> common;
    const char16_t* texts[] = {
        u"select distinct a, b as c from t x inner join u on x.a = u.a where a = 1 and b like 'x%' group by a, b "
        u"having count(*) > 1 order by a desc",
        u"select a from t union all select b from (select b from u) v order by 1",
        u"select * from t where a in (select a from u where u.b = t.b)",
    };
    for (const Layout& layout : kLayouts) {
        for (const char16_t* text : texts) {
            SCOPED_TRACE(std::string(layout.Name) + ": " + Utf16ToUtf8(text));
            const TastNodeHandle ours = trees.Parse(TacParseEntry::SelectStatement, text);
            const TastNodeHandle theirs = common.Parse(TacParseEntry::SelectStatement, text);
            EXPECT_EQ(WriteInLayout(layout, *ours), WriteInLayout(layout, *theirs));
        }
    }
}

// A statement read from the text, the dialect parts the case sets by hand, and its text.
template <class Fixture>
struct WrittenCase {
    const char* Name;
    const char16_t* Text;
    std::function<void(Fixture&, TSQLSelectStatement&)> Set;
    const char* Written; // in the builder's default layout, on one line
    // With the main parts on lines of their own, the piped builder's default; not checked when null.
    const char* Piped = nullptr;
};

// Each case's statement, read by the fixture's trees and given its parts, is written as the case says.
template <class Fixture>
void ExpectWrittenCases(Fixture& fixture, std::span<const WrittenCase<Fixture>> cases) {
    for (const WrittenCase<Fixture>& c : cases) {
        SCOPED_TRACE(c.Name);
        const TastPtr<TSQLSelectStatement> statement = fixture.trees.Statement(c.Text);
        c.Set(fixture, *statement);
        TSQLBuilderFast builder;
        EXPECT_EQ(Utf16ToUtf8(statement->GetSQLText(builder)), c.Written);
        if (c.Piped == nullptr) continue;
        TSQLBuilderPiped piped;
        EXPECT_EQ(Utf16ToUtf8(statement->GetSQLText(piped)), c.Piped);
    }
}

// The text without blanks, line breaks and double quotes, in lower case.
inline std::string Squeezed(const std::u16string& text) {
    std::string squeezed;
    for (const char c : Utf16ToUtf8(text))
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '"')
            squeezed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return squeezed;
}

// Every layout writes every part of the node: its texts differ from the one-line text only in spaces, line breaks,
// letter case and quotes.
inline void ExpectEveryLayoutWritesEveryPart(TastNode& node, const char* oneLine) {
    const std::string expected = Squeezed(Utf8ToUtf16(oneLine));
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.Name);
        const std::u16string written = WriteInLayout(layout, node);
        EXPECT_EQ(Squeezed(written), expected) << Utf16ToUtf8(written);
    }
}

} // namespace velmar::test
