#include "InformixTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/informix/InformixDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the Informix provider every SELECT block and statement carries its extender, cloned and freed with it.
TEST(InformixDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    InformixTrees trees;
    ExpectDeepestTreesOnASmallStack(kInformixDialect, trees);
}

} // namespace
} // namespace velmar::test
