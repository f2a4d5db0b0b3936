#include "OracleTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/oracle/OracleDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the Oracle provider every SELECT block, statement and FROM source carries its extender, cloned and freed
// with it; runs of signs, NOTs and PRIORs and nested brackets, calls and CASEs are among the shapes.
TEST(OracleDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    OracleTrees trees;
    ExpectDeepestTreesOnASmallStack(kOracleDialect, trees);
}

} // namespace
} // namespace velmar::test
