#include "SQLiteTrees.h"

#include "dialects/DeepTree.h"
#include "dialects/sqlite/SQLiteDialect.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the SQLite provider every statement and sub-query carries its extender, cloned and freed with it.
TEST(SQLiteDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    SQLiteTrees trees;
    ExpectDeepestTreesOnASmallStack(kSQLiteDialect, trees);
}

} // namespace
} // namespace velmar::test
