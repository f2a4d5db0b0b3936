#include "SQLiteTrees.h"

#include "dialects/DeepTrees.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/sqlite/SQLiteTreeBuilder.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Under the SQLite provider every statement and sub-query carries its extender, cloned and freed with it.
TEST(SQLiteDeepTreeTest, DeepestAcceptedTextsBuildWriteCloneAndFreeOnASmallStack) {
    SQLiteTrees trees;
    CheckDeepestTrees<SQLiteTreeBuilder>(kSQLiteDialect, trees.Context);
}

} // namespace
} // namespace velmar::test
