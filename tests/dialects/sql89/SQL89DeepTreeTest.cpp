/*
 * Runs the SQL-89 grammar and its tree builders through the shared check for the deepest accepted
 * texts.
 */
#include "SQL89Trees.h"

#include "dialects/DeepTree.h"
#include "dialects/sql89/SQL89Dialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(SQL89DeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    SQL89Trees trees;
    ExpectDeepestTreesOnASmallStack(kSQL89Dialect, trees);
}

} // namespace
} // namespace velmar::test
