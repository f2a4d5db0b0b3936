// Every text of the recognition tables is also judged by PostgreSQL's own parser (libpg_query, parse only),
// and the verdicts must agree except where a case names the construct the grammar reads otherwise.
#include "PGSQLCases.h"

#include "rtl/Unicode.h"

#include <iostream>

#ifdef VELMAR_HAVE_PG_QUERY
extern "C" {
#include <pg_query.h>
}
#endif

namespace velmar::test {
namespace {

// The case's text as a whole statement for the server.
std::string AsStatement(const GrammarCase& c) {
    const std::string text = Utf16ToUtf8(c.Text);
    switch (c.Entry) {
    case TacParseEntry::SelectStatement: return text;
    case TacParseEntry::SubSelectStatement: return "SELECT * FROM (" + text + ") AS s";
    case TacParseEntry::DatabaseObject:
    case TacParseEntry::FromObject: return "SELECT * FROM " + text;
    default: return "SELECT " + text;
    }
}

TEST(PGSQLServerVerdictTest, ServerAgreesWithTheGrammar) {
#ifndef VELMAR_HAVE_PG_QUERY
    GTEST_SKIP() << "PostgreSQL's parser library (libpg-query-dev) is not installed";
#else
    int agreed = 0;
    int listed = 0;
    for (std::span<const PGSQLCase> table :
         {std::span<const PGSQLCase>(kPGSQLStatements), std::span<const PGSQLCase>(kPGSQLConditions)}) {
        for (const PGSQLCase& c : table) {
            // A criteria cell's text is no statement of its own.
            if (c.Case.Modes == Mode::CriteriaOnly) continue;
            const std::string statement = AsStatement(c.Case);
            SCOPED_TRACE(statement);
            PgQueryParseResult result = pg_query_parse(statement.c_str());
            const bool serverAccepts = result.error == nullptr;
            pg_query_free_parse_result(result);
            if (c.ServerDiffers) {
                EXPECT_NE(serverAccepts, c.Case.Accepted) << "listed as read otherwise: " << c.ServerDiffers;
                ++listed;
            } else {
                EXPECT_EQ(serverAccepts, c.Case.Accepted);
                ++agreed;
            }
        }
    }
    std::cout << "PostgreSQL's parser agrees on " << agreed << " texts; " << listed
              << " texts hold constructs the grammar reads otherwise\n";
#endif
}

} // namespace
} // namespace velmar::test
