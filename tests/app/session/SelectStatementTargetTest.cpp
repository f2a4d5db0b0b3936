/*
 * Checks how a SELECT statement is reduced to the one table it reads and the columns it lists, and
 * how other statements are refused with an EDatabaseError. Accepted statements are flattened by a
 * helper into a line such as "orders: id" and compared as text; refused ones are matched on the
 * reason inside the message. The last test goes through the installable reader, a shared setting
 * that it leaves pointing at the SQL reader.
 */
#include "app/session/SelectStatementTarget.h"

#include "rtl/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace velmar {
namespace {

using ::testing::HasSubstr;

// The table and the listed columns in one line: "*" for all columns, a quoted
// name in double quotes.
std::string Shape(const TSelectTarget& target) {
    std::string shape = target.TableName + ":";
    // Quotes inside a name are not doubled again, so the name Say "hi" shows as "Say "hi"" in the
    // expected text.
    for (const TSelectTargetColumn& column : target.Columns)
        shape += " " + (column.AllColumns ? std::string("*") : column.Quoted ? "\"" + column.Name + "\"" : column.Name);
    return shape;
}

TEST(SelectTarget, AStatementReadingOneTableNamesItAndTheColumnsItLists) {
    struct Case {
        std::string statement;
        std::string shape;
    };
    // Qualifiers and aliases do not reach the result: o.total gives total, and o.id as number
    // gives id. A name in square brackets comes back as a quoted name. WHERE and ORDER BY, even
    // with a subquery on the same table, do not count against the statement.
    const Case cases[] = {
        {"SELECT * FROM orders", "orders: *"},
        {"select id, \"Full Name\", o.total from sales.\"Orders\" o", "sales.\"Orders\": id \"Full Name\" total"},
        {"select orders.id, orders.* from orders", "orders: id *"},
        {"select o.id as number from orders as o where o.total > (select avg(total) from orders) order by o.id",
         "orders: id"},
        {"select all id from orders", "orders: id"},
        {"select \"Say \"\"hi\"\"\" from [Order Lines]", "\"Order Lines\": \"Say \"hi\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Shape(ReadSelectStatementTarget(c.statement)), c.shape) << c.statement;
}

TEST(SelectTarget, AnyOtherStatementIsRefusedWithWhatStandsInTheWay) {
    struct Case {
        std::string statement;
        std::string reason;
    };
    const Case cases[] = {
        {"select from where", "does not parse: Invalid SELECT statement. Unexpected token \"EOF\" at line 1, pos 18"},
        {"select id from orders union select id from archive", "combines queries"},
        {"select distinct id from orders", "selects distinct rows"},
        {"select id from orders group by id", "groups its rows"},
        {"select count(*) from orders having count(*) > 1", "groups its rows"},
        {"select 1", "reads no table"},
        {"select * from orders, lines", "joins tables"},
        {"select * from orders o join lines l on l.id = o.id", "joins tables"},
        {"select * from (orders o join lines l on l.id = o.id)", "joins tables"},
        {"select * from (select id from orders) x", "reads a derived table"},
        {"select id + 1 from orders", "lists id + 1, not a column"},
        {"select count(*) from orders", "lists count(*), not a column"},
        {"select 'x' from orders", "lists 'x', not a column"},
        {"select id, ID from orders", "lists the column ID twice"},
        {"select x.id from orders", "lists x.id, which is not of the table it reads"},
        {"select orders.id from orders o", "lists orders.id, which is not of the table it reads"},
        {"select l.* from orders", "lists l.*, which is not of the table it reads"},
    };
    for (const Case& c : cases) {
        // A call that returns fails its case and shows the target it gave; an exception of another
        // type leaves the loop and ends the test.
        try {
            const TSelectTarget target = ReadSelectStatementTarget(c.statement);
            ADD_FAILURE() << c.statement << " gave " << Shape(target);
        } catch (const EDatabaseError& refused) {
            EXPECT_THAT(refused.what(), HasSubstr("this one " + c.reason)) << c.statement;
        }
    }
}

// The table writers, which do not reach the SQL core, read SELECT targets through the reader the program installs;
// without one a target is refused rather than taken for a table name.
TEST(SelectTarget, WithoutTheProgramsReaderATargetIsRefused) {
    SetSelectTargetReader(nullptr);
    EXPECT_THROW(ReadSelectTarget("select id from orders"), EDatabaseError);
    // The setting outlives this test, so the reader has to be put back for whatever runs
    // afterwards.
    SetSelectTargetReader(&ReadSelectStatementTarget);
    EXPECT_EQ(Shape(ReadSelectTarget("select id from orders")), "orders: id");
}

} // namespace
} // namespace velmar
