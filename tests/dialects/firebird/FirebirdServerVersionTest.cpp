#include "FirebirdTrees.h"

#include "sql/SQLError.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

using Version = TacFirebirdSyntaxProvider::TacFirebirdServerVersion;

struct VersionCase {
    const char16_t* Text;
    Version Oldest; // the oldest server that reads it
};

const VersionCase kCases[] = {
    {u"SELECT a FROM t", Version::svFirebird1},
    {u"SELECT CASE WHEN a > 1 THEN 1 END FROM t", Version::svFirebird1_5},
    {u"SELECT a FROM (SELECT a FROM t) d", Version::svFirebird2},
    {u"SELECT a FROM t WHERE a SIMILAR TO 'x%'", Version::svFirebird2_5},
};

// The provider hands its server version to every parser it configures, Firebird 2 unless set; a change makes
// the context read for the new server.
TEST(FirebirdServerVersionTest, TheProvidersServerDecidesWhatIsRead) {
    FirebirdTrees trees;
    EXPECT_EQ(TacFirebirdSyntaxProvider().ServerVersion(), Version::svFirebird2);
    for (const Version version :
         {Version::svFirebird1, Version::svFirebird1_5, Version::svFirebird2, Version::svFirebird2_5}) {
        trees.Provider.SetServerVersion(version);
        for (const VersionCase& c : kCases) {
            SCOPED_TRACE(Utf16ToUtf8(c.Text));
            if (version >= c.Oldest)
                EXPECT_TRUE(trees.Parse(TacParseEntry::SelectStatement, c.Text));
            else
                EXPECT_THROW(trees.Parse(TacParseEntry::SelectStatement, c.Text), EacSQLError);
        }
    }
}

} // namespace
} // namespace velmar::test
