#include "dialects/DeepTree.h"
#include "dialects/DialectTrees.h"
#include "dialects/db2/DB2Dialect.h"
#include "dialects/db2/DB2SyntaxProvider.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the DB2 provider every SELECT block, statement and FROM source carries its extender, cloned and freed with
// it; the expression builders reach each nesting shape through the descent that runs on fresh stacks.
TEST(DB2DeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    DialectTrees<TacDB2SyntaxProvider> trees;
    ExpectDeepestTreesOnASmallStack(kDB2Dialect, trees);
}

} // namespace
} // namespace velmar::test
