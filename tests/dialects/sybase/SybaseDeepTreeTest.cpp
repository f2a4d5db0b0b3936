#include "SybaseTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/sybase/SybaseDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the Sybase provider every SELECT block and statement carries its extender, cloned and freed with it.
TEST(SybaseDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    SybaseTrees trees;
    ExpectDeepestTreesOnASmallStack(kSybaseDialect, trees);
}

} // namespace
} // namespace velmar::test
