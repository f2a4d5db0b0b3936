#include "MySQLTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/mysql/MySQLDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the MySQL provider every SELECT block, GROUP BY list and string carries its extender, cloned and freed
// with it.
TEST(MySQLDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    MySQLTrees trees;
    ExpectDeepestTreesOnASmallStack(kMySQLDialect, trees);
}

} // namespace
} // namespace velmar::test
