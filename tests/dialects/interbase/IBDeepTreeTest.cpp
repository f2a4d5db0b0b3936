#include "IBTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/interbase/IBDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the InterBase provider every statement and query block carries its extender, cloned and freed with it.
TEST(IBDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    IBTrees trees;
    ExpectDeepestTreesOnASmallStack(kIBDialect, trees);
}

} // namespace
} // namespace velmar::test
