// The embedded Firebird engine's parser judges every text of the grammar tables: our Firebird driver prepares each
// one, and a syntax rejection (token unknown, unexpected end of command) is its "rejected". No InterBase server
// exists to ask, so Firebird stands in: its verdict must agree with the dialect's unless the list below says why not.
#include "IBCases.h"

#include "drivers/ZConnection.h"
#include "drivers/ZDriver.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "support/DriverPackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace velmar::test {
namespace {

// Texts of the tables on which Firebird and the InterBase grammar differ, and why.
struct Differing {
    const char16_t* Text;
    const char* Reason;
};

const Differing kDiffering[] = {
    // Firebird rejects, the InterBase grammar accepts.
    {u"?1", "InterBase numbers a '?' parameter; Firebird has no numbered parameters"},
    {u":1", "InterBase numbers a ':' parameter; Firebird has no numbered parameters"},
    {u"SELECT ?1 FROM t WHERE a = ?2", "numbered '?' parameters, InterBase's only"},
    {u"SELECT TRANSACTION T1 FIRST 5 SKIP 10 DISTINCT a FROM t", "SELECT TRANSACTION, InterBase's embedded form"},
    {u"SELECT FROM t", "a SELECT without items"},
    {u"SELECT DISTINCT FROM t", "a SELECT without items"},
    {u"SELECT a FROM WHERE a = 1", "a FROM without datasource"},
    {u"SELECT a FROM t FOR UPDATE OF a, t.b;", "Firebird names the columns after OF without their table"},
    {u"SELECT a FROM A CROSS JOIN B ON A.x = B.x", "CROSS is no keyword of InterBase: the alias of A"},
    {u"SELECT a FROM P()", "Firebird writes a procedure without arguments without brackets"},
    {u"SELECT a 'Total', COUNT FROM t", "string aliases, and COUNT as a name"},
    {u"SELECT \"Order\", MAX FROM t", "MAX is a reserved word of Firebird"},
    {u":max", "MAX is a reserved word of Firebird"},
    {u"SELECT SUBSTRING(s, 1, 2) FROM t", "SUBSTRING is a Firebird keyword with a form of its own"},
    {u"~a", "the '~' prefix"},
    {u"COUNT(DISTINCT)", "DISTINCT without an argument"},
    // Firebird accepts, the InterBase grammar rejects.
    {u"WITH x AS (SELECT 1 FROM t) SELECT * FROM x", "no WITH in InterBase"},
    {u"SELECT SKIP 5 a FROM t", "Firebird's SKIP stands without FIRST"},
    {u"SELECT a FROM t ORDER BY a DESCENDING", "DESCENDING is a reserved word InterBase's ORDER BY does not take"},
    {u"SELECT a FROM t ORDER BY a NULLS FIRST", "no NULLS FIRST or LAST in InterBase"},
    {u"SELECT a FROM (SELECT b FROM u)", "no derived tables in InterBase"},
    {u"SELECT a FROM S.T", "Firebird reads S.T as a packaged procedure; InterBase names have one part"},
    {u"SELECT a FROM A CROSS JOIN B", "no CROSS JOIN in InterBase"},
    {u"SELECT a FROM A NATURAL JOIN B", "no NATURAL JOIN in InterBase"},
    {u"SELECT TRIM(x) FROM t", "TRIM is a reserved word no InterBase rule takes"},
    {u"SELECT EXTRACT(YEAR FROM d) FROM t", "EXTRACT is a reserved word no InterBase rule takes"},
    {u"SELECT SUBSTRING(s FROM 1) FROM t", "Firebird's SUBSTRING form"},
    {u"SELECT CASE WHEN a = 1 THEN 2 END FROM t", "no CASE in InterBase"},
    {u"SELECT a FROM t ROWS 1", "no ROWS in InterBase"},
    {u"CAST(x AS INT)", "INT is no type of InterBase's CAST"},
    {u"CAST(x AS BLOB SUB_TYPE 1)", "InterBase's BLOB takes no SUB_TYPE in CAST"},
    {u"a IS TRUE", "Firebird 3's boolean IS TRUE"},
    {u"SELECT x'41' FROM t", "Firebird's binary string literal"},
    {u"SELECT q'{abc}', Q'!it's!' FROM t", "Firebird 3's quoted string literals"},
};

class IBServerVerdictTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        std::optional<ZConnectionSettings> settings = DriverPackServer("Firebird", folder_.Path(), whyNot);
        if (!settings) GTEST_SKIP() << whyNot;
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        connection_.Connect();
    }

    // Whether the server's parser accepts the statement. Unknown tables and columns and the like are found after
    // the parse and do not count; the texts of the statuses 335544634 (token unknown) and 335544851 (unexpected end
    // of command) do.
    bool ServerAccepts(const std::string& statement) {
        try {
            connection_.Driver().Prepare(statement, {});
        } catch (const Exception& e) {
            const std::string message = e.what();
            return message.find("Token unknown") == std::string::npos &&
                   message.find("Unexpected end of command") == std::string::npos;
        }
        return true;
    }

    // Judges the cases, each inside the statement the prefix and suffix make of it; criteria-cell forms have no
    // statement of their own and are left out.
    void CheckVerdicts(std::span<const GrammarCase> cases, const std::string& prefix, const std::string& suffix) {
        for (const GrammarCase& c : cases) {
            if (c.Modes == Mode::CriteriaOnly) continue;
            const std::string statement = prefix + Utf16ToUtf8(c.Text) + suffix;
            SCOPED_TRACE(statement);
            const bool server = ServerAccepts(statement);
            const Differing* listed = Listed(c.Text);
            if (listed != nullptr) {
                used_.insert(listed->Text);
                EXPECT_NE(server, c.Accepted) << "listed as differing (" << listed->Reason << ") but agrees";
                ++differing_;
            } else {
                EXPECT_EQ(server, c.Accepted) << (server ? "Firebird accepts" : "Firebird rejects");
                ++agreed_;
            }
        }
    }

    static const Differing* Listed(std::u16string_view text) {
        for (const Differing& d : kDiffering)
            if (text == d.Text) return &d;
        return nullptr;
    }

    TempFolder folder_;
    TZConnection connection_;
    std::set<std::u16string_view> used_;
    int agreed_ = 0;
    int differing_ = 0;
};

TEST_F(IBServerVerdictTest, VerdictsAgreeButForTheListedTexts) {
    CheckVerdicts(kIBStatements, "", "");
    CheckVerdicts(kIBExpressions, "SELECT ", " FROM t");
    CheckVerdicts(kIBConditions, "SELECT 1 FROM t WHERE ", "");
    for (const Differing& d : kDiffering)
        EXPECT_TRUE(used_.contains(d.Text)) << Utf16ToUtf8(d.Text) << " is in no table";
    RecordProperty("agreed", agreed_);
    RecordProperty("differing", differing_);
}

} // namespace
} // namespace velmar::test
