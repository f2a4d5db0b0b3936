#include "PGSQLTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/postgresql/PostgreSQLDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the PostgreSQL provider every statement and SELECT block carries its extender, cloned and freed with it.
TEST(PGSQLDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    PGSQLTrees trees;
    ExpectDeepestTreesOnASmallStack(kPostgreSQLDialect, trees);
}

} // namespace
} // namespace velmar::test
