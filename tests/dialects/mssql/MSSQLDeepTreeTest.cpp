#include "MSSQLTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/mssql/MSSQLDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the SQL Server provider every expression, FROM source, SELECT block and statement carries its extender,
// cloned and freed with it.
TEST(MSSQLDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    MSSQLTrees trees;
    ExpectDeepestTreesOnASmallStack(kMSSQLDialect, trees);
}

} // namespace
} // namespace velmar::test
