#pragma once

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <span>

namespace velmar::test {

// A criterion as the user types it into the criteria cell of the one row of "SELECT a FROM t", what the cell
// shows of it once read, and the query's text, with every name quoted.
struct CriteriaCellCase {
    const char16_t* Typed;
    const char16_t* Cell;
    const char16_t* Query;
};

// The query builder with every name quoted keeps the built-ins of each typed criterion bare, in the cell and in
// the query, and the query's text loads back to itself.
inline void ExpectCriteriaCellsKeepBuiltinsBare(TacBaseSyntaxProvider& provider,
                                                std::span<const CriteriaCellCase> cases) {
    TacQueryBuilder builder;
    builder.SetSyntaxProvider(&provider);
    builder.SetQuoteAllIdentifiers(true);
    for (const CriteriaCellCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Typed));
        builder.SetQueryText(u"SELECT a FROM t");
        TacSelectItem& row =
            dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0)).SelectList().GetItem(0);
        row.SetCriterionText(0, c.Typed);
        EXPECT_EQ(Utf16ToUtf8(row.GetCriterionText(0)), Utf16ToUtf8(c.Cell));
        const std::u16string query = builder.QueryText();
        EXPECT_EQ(Utf16ToUtf8(query), Utf16ToUtf8(c.Query));
        builder.SetQueryText(query);
        EXPECT_EQ(Utf16ToUtf8(builder.QueryText()), Utf16ToUtf8(query));
    }
    builder.SetSyntaxProvider(nullptr);
}

} // namespace velmar::test
