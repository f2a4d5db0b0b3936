/*
 * Runs texts and their rewritten forms against a live PostgreSQL server and compares the rows.
 * Each test gets its own schema, filled before it and dropped after it, and is skipped when no
 * connection can be made.
 */
#include "PGSQLTrees.h"
#include "dialects/ServerMeaningTest.h"

#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace velmar::test {
namespace {

// Every main-road text and the text the tree writes back give the same rows on the server, in every layout.
class PGSQLMeaningTest : public ServerMeaningTest {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!Connect("PostgreSQL", whyNot)) GTEST_SKIP() << whyNot;
        // The process id keeps test processes that run side by side on one machine out of each
        // other's schema; the drop that comes first clears what an earlier process with the same
        // id left.
        schema_ = "pgtree_meaning_" + std::to_string(::getpid());
        for (const std::string& statement : std::vector<std::string>{
                 "drop schema if exists " + schema_ + " cascade",
                 "create schema " + schema_,
                 "set search_path to " + schema_,
                 "create table customer (id integer primary key, name text, city text, score numeric)",
                 "create table \"order line\" (id integer primary key, customer integer, amount numeric)",
                 "insert into customer values (1, 'alice', 'Oslo', 3.5), (2, 'Bob', 'oslo', null), "
                 "(3, 'carol', 'Rome', 7), (4, 'dave', null, 1.25), (5, 'Eve', 'Paris', 7)",
                 "insert into \"order line\" values (1, 1, 10), (2, 1, 25.5), (3, 3, 7), (4, 5, 100), (5, 9, 1)",
             })
            metadata_.ExecSQLChecked(Utf8ToUtf16(statement));
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp. The name is still empty then, so nothing is
        // sent without a connection.
        if (!schema_.empty()) metadata_.ExecSQLChecked(Utf8ToUtf16("drop schema if exists " + schema_ + " cascade"));
    }

    std::string schema_;
    PGSQLTrees trees_;
};

TEST_F(PGSQLMeaningTest, RoundTrippedTextsGiveTheSameRows) { ExpectSameRowsInEveryLayout(trees_, kPGSQLMainRoadTexts); }

} // namespace
} // namespace velmar::test
