// The MariaDB test server's own parser judges every text of the grammar tables: it prepares each one, and a
// syntax error is its "rejected". Its verdict must agree with the dialect's unless the table says why not.
#include "MySQLCases.h"

#include "dialects/mysql/MySQLDialect.h"
#include "drivers/ZConnection.h"
#include "drivers/ZDriver.h"
#include "rtl/Exception.h"
#include "support/DriverPackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmar::test {
namespace {

class MySQLServerVerdictTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        std::optional<ZConnectionSettings> settings = DriverPackServer("MariaDB", folder_.Path(), whyNot);
        if (!settings) GTEST_SKIP() << whyNot;
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        connection_.Connect();
    }

    // Whether the server's parser accepts the statement. Unknown tables and columns, missing privileges and
    // the like are found after the parse and do not count.
    bool ServerAccepts(const std::string& statement) {
        try {
            connection_.Driver().Prepare(statement);
        } catch (const Exception& e) {
            const std::string message = e.what();
            return message.find("You have an error in your SQL syntax") == std::string::npos;
        }
        return true;
    }

    // Checks the cases; an expression is judged as the select list of a statement. Criteria-cell forms have
    // no statement of their own and are left out.
    void CheckVerdicts(std::span<const MySQLCase> cases, const std::string& prefix) {
        int agreed = 0, listed = 0;
        for (const MySQLCase& c : cases) {
            if (c.Grammar.Modes == Mode::CriteriaOnly) continue;
            const std::string statement = prefix + Utf16ToUtf8(c.Grammar.Text);
            SCOPED_TRACE(statement);
            const bool server = ServerAccepts(statement);
            if (c.ServerDiffers) {
                EXPECT_NE(server, c.Grammar.Accepted) << "listed as differing (" << c.ServerDiffers << ") but agrees";
                ++listed;
            } else {
                EXPECT_EQ(server, c.Grammar.Accepted);
                ++agreed;
            }
        }
        RecordProperty("agreed", agreed);
        RecordProperty("listed", listed);
    }

    TempFolder folder_;
    TZConnection connection_;
};

TEST_F(MySQLServerVerdictTest, Statements) { CheckVerdicts(kMySQLStatements, ""); }

TEST_F(MySQLServerVerdictTest, Expressions) { CheckVerdicts(kMySQLExpressions, "SELECT "); }

} // namespace
} // namespace velmar::test
