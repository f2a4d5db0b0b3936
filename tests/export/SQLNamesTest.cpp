#include "export/SQLNames.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(SQLNamesTest, QuotesWhatSQLWouldReadOtherwise) {
    const struct {
        const char* name;
        bool always;
        const char* identifier; // one name
        const char* table; // the same as a table name
    } cases[] = {
        {"orders", false, "orders", "orders"},
        {"orders", true, "\"orders\"", "\"orders\""},
        {"order", false, "\"order\"", "\"order\""},
        {"Date", false, "\"Date\"", "\"Date\""},
        {"Unit Price", false, "\"Unit Price\"", "\"Unit Price\""},
        {"a\"b", false, "\"a\"\"b\"", "\"a\"\"b\""},
        {"dbo.orders", false, "\"dbo.orders\"", "dbo.orders"},
        {"dbo.orders", true, "\"dbo.orders\"", "\"dbo\".\"orders\""},
        {"my db.dbo.order lines", false, "\"my db.dbo.order lines\"", "\"my db\".dbo.\"order lines\""},
        {"sales..orders", false, "\"sales..orders\"", "sales..orders"},
        // Dots a name starts or ends with are characters of it.
        {"..", false, "\"..\"", "\"..\""},
        {".hidden", false, "\".hidden\"", "\".hidden\""},
        {"../../x", false, "\"../../x\"", "\"../../x\""},
        {"orders.", true, "\"orders.\"", "\"orders.\""},
        {"[my db].\"dbo\".`t`", true, "\"[my db].\"\"dbo\"\".`t`\"", "[my db].\"dbo\".`t`"},
        {"\"a.b\".c", false, "\"\"\"a.b\"\".c\"", "\"a.b\".c"},
        {"\"a\"\"b\"", false, "\"\"\"a\"\"\"\"b\"\"\"", "\"a\"\"b\""},
        // A quote that does not close the part is a character of the name.
        {"\"a\"b.c", false, "\"\"\"a\"\"b.c\"", "\"\"\"a\"\"b.c\""},
        {"[open.t", false, "\"[open.t\"", "\"[open\".t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteSQLIdentifier(c.name, c.always), c.identifier) << c.name;
        EXPECT_EQ(QuoteSQLTableName(c.name, c.always), c.table) << c.name;
    }
}

} // namespace
} // namespace velmar::test
