#pragma once

#include "DialectTrees.h"
#include "GrammarCase.h"

#include "sql/engine/BaseParser.h"
#include "sql/engine/BaseScanner.h"
#include "sql/engine/Dialect.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

namespace velmar::test {

// The levels a grammar marks %passthrough leave no record where they hold one operand alone; the tree builders
// must read the records a replay keeps for them too. Each accepted statement or condition, in each mode it is
// accepted in, makes the same tree from the full records as from the records with the levels left out.
template <class Trees>
void ExpectTheSameTreesFromFullRecords(Trees& trees, const TacDialect& dialect, std::span<const GrammarCase> cases) {
    for (const GrammarCase& c : cases) {
        if (!c.Accepted || (c.Entry != TacParseEntry::SelectStatement && c.Entry != TacParseEntry::SearchCondition))
            continue;
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        for (bool full : {true, false}) {
            if ((c.Modes == Mode::FullOnly && !full) || (c.Modes == Mode::CriteriaOnly && full)) continue;
            if (!full && c.Entry == TacParseEntry::SelectStatement) continue;
            std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
            scanner->Tokenize(c.Text);
            std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
            parser->FullCondition = full;
            ASSERT_TRUE(parser->Recognize(c.Entry));
            const auto build = [&] {
                return c.Entry == TacParseEntry::SelectStatement
                           ? trees.Provider.BuildSelectStatement(trees.Context, parser->BuildRecords())
                           : trees.Provider.BuildSearchCondition(trees.Context, parser->BuildRecords());
            };
            const TastNodeHandle passed = build();
            parser->Tuning.PassThrough = false;
            const TastNodeHandle kept = build();
            ASSERT_TRUE(passed);
            ASSERT_TRUE(kept);
            EXPECT_EQ(NodeShape(*kept), NodeShape(*passed));
        }
    }
}

} // namespace velmar::test
