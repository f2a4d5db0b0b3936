#include "OracleCases.h"
#include "OracleTrees.h"

#include "dialects/ReadBackProbe.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Quoted function names that bare would be the built-in ones, and one of the user's.
const RoundTripText kTexts[] = {
    {u"SELECT \"COALESCE\"(a, b), \"NULLIF\"(a, b), \"f\"(a), \"COUNT\"(*) FROM t"},
};

TEST(OracleReadBackTest, EveryTextAndItsMutantsReadBackToTheirOwnTree) {
    ExpectReadBack<OracleTrees>(kTexts, {kOracleStatements, kOracleCriteria});
}

// A pseudo-column's word in quotes after a qualifier is a column of that name, which bare would be the
// pseudo-column.
const WrittenTexts kWritten[] = {
    {u"SELECT \"COALESCE\"(a, b), \"F\"(a) FROM t", u"Select \"COALESCE\"(a, b), \"F\"(a) From t",
     u"Select \"COALESCE\"(\"A\", \"B\"), \"F\"(\"A\") From \"T\""},
    {u"SELECT SEQ.\"NEXTVAL\", \"SEQ\".\"CURRVAL\", t.\"ROWID\" FROM dual t",
     u"Select SEQ.\"NEXTVAL\", SEQ.\"CURRVAL\", t.\"ROWID\" From dual t",
     u"Select \"SEQ\".\"NEXTVAL\", \"SEQ\".\"CURRVAL\", \"T\".\"ROWID\" From \"DUAL\" \"T\""},
};

TEST(OracleReadBackTest, QuotedNamesAreWrittenQuoted) { ExpectWrittenTexts<OracleTrees>(kWritten); }

} // namespace
} // namespace velmar::test
