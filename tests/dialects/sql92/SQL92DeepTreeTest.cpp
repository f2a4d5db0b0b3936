/*
 * Runs the shared check of the deepest accepted texts once for SQL-92, with one context of that
 * dialect.
 */
#include "SQL92Trees.h"

#include "dialects/DeepTree.h"
#include "dialects/sql92/SQL92Dialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(SQL92DeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    SQL92Trees trees;
    ExpectDeepestTreesOnASmallStack(kSQL92Dialect, trees);
}

} // namespace
} // namespace velmar::test
