#include "FirebirdTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/firebird/FirebirdDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the Firebird provider every statement and SELECT block carries its extender, cloned and freed with it.
TEST(FirebirdDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    FirebirdTrees trees;
    ExpectDeepestTreesOnASmallStack(kFirebirdDialect, trees);
}

} // namespace
} // namespace velmar::test
