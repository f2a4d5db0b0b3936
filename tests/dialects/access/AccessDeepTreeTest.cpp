#include "AccessTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/access/AccessDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the Access provider every SELECT block carries its extender, cloned and freed with it.
TEST(AccessDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    AccessTrees trees;
    ExpectDeepestTreesOnASmallStack(kAccessDialect, trees);
}

} // namespace
} // namespace velmar::test
