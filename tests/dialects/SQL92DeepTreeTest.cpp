/*
 * Runs the shared deepest-tree checks with the SQL-92 dialect, its tree builder and the context of
 * a fresh SQL92Trees.
 */
#include "DeepTrees.h"
#include "SQL92Trees.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92TreeBuilder.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(SQL92DeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    SQL92Trees trees;
    CheckDeepestTrees<SQL92TreeBuilder>(kSQL92Dialect, trees.Context);
}

} // namespace
} // namespace velmar::test
