#include "MySQLTrees.h"
#include "dialects/ServerMeaningTest.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

// Every main-road text and the text the tree writes back give the same rows on the MariaDB test server, in
// every layout.
class MySQLMeaningTest : public ServerMeaningTest {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!Connect("MariaDB", whyNot)) GTEST_SKIP() << whyNot;
        metadata_.OpenSQL(u"select get_lock('velmar_mysql_meaning_tests', 120)");
        Drop();
        for (const char16_t* statement : {
                 u"create table mymeaning_customer (id integer primary key, name varchar(20), city varchar(20), "
                 u"score decimal(6,2))",
                 u"create table `mymeaning order line` (id integer primary key, customer integer, amount "
                 u"decimal(8,2))",
                 u"insert into mymeaning_customer values (1, 'alice', 'Oslo', 3.5), (2, 'Bob', 'oslo', null), "
                 u"(3, 'carol', 'Rome', 7), (4, 'dave', null, 1.25), (5, 'Eve', 'Paris', 7)",
                 u"insert into `mymeaning order line` values (1, 1, 10), (2, 1, 25.5), (3, 3, 7), (4, 5, 100), "
                 u"(5, 9, 1)",
             })
            metadata_.ExecSQLChecked(statement);
    }
    void TearDown() override {
        if (!connection_.Connected()) return;
        Drop();
        metadata_.OpenSQL(u"select release_lock('velmar_mysql_meaning_tests')");
    }
    void Drop() {
        for (const char16_t* statement :
             {u"drop table if exists mymeaning_customer", u"drop table if exists `mymeaning order line`"})
            metadata_.ExecSQLChecked(statement);
    }

    MySQLTrees trees_;
};

TEST_F(MySQLMeaningTest, RoundTrippedTextsGiveTheSameRows) { ExpectSameRowsInEveryLayout(trees_, kMySQLMainRoadTexts); }

} // namespace
} // namespace velmar::test
