#include "sql/tree/NodeChunks.h"

#include "TestNodes.h"
#include "sql/SQLContext.h"
#include "support/MinorFaults.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace velmar {
namespace {

using test::Leaf;
using test::TestLeaf;

// More leaves than a few chunks hold, so that those kept from them lie in several chunks.
constexpr int kLeaves = 20000;

std::vector<TastPtr<TestLeaf>> Leaves(TacBaseSQLContext& context, const std::u16string& prefix) {
    std::vector<TastPtr<TestLeaf>> leaves;
    for (int i = 0; i < kLeaves; ++i) {
        const std::string number = std::to_string(i);
        leaves.push_back(Leaf(context, prefix + std::u16string(number.begin(), number.end())));
    }
    return leaves;
}

// Every hundredth leaf, its number and whether it still holds its own value.
std::vector<std::pair<int, bool>> Kept(const std::vector<TastPtr<TestLeaf>>& leaves, const std::u16string& prefix) {
    std::vector<std::pair<int, bool>> kept;
    for (int i = 0; i < kLeaves; i += 100) {
        const std::string number = std::to_string(i);
        kept.emplace_back(i, leaves[static_cast<std::size_t>(i)]->Value ==
                                 prefix + std::u16string(number.begin(), number.end()));
    }
    return kept;
}

std::vector<std::pair<int, bool>> AllKept() {
    std::vector<std::pair<int, bool>> kept;
    for (int i = 0; i < kLeaves; i += 100) kept.emplace_back(i, true);
    return kept;
}

// Frees all leaves but every hundredth.
void FreeAllButKept(std::vector<TastPtr<TestLeaf>>& leaves) {
    for (int i = 0; i < kLeaves; ++i)
        if (i % 100 != 0) leaves[static_cast<std::size_t>(i)].reset();
}

// The nodes kept from a freed tree keep their chunks: later trees, which take their memory from new chunks and
// from the heap the freed chunks went back to, never overwrite them.
TEST(NodeChunksTest, NodesKeptFromAFreedTreeStayWhileLaterTreesAreMadeAndFreed) {
    TacBaseSQLContext context;
    std::vector<TastPtr<TestLeaf>> leaves = Leaves(context, u"kept");
    FreeAllButKept(leaves);
    for (int round = 0; round < 3; ++round) {
        std::vector<TastPtr<TestLeaf>> later = Leaves(context, u"later");
        EXPECT_EQ(Kept(later, u"later"), AllKept());
    }
    // Blocks of a node's size from the general heap, which takes back what freed chunks gave it.
    std::vector<std::string> unrelated(kLeaves, std::string(40, 'x'));
    EXPECT_EQ(Kept(leaves, u"kept"), AllKept());
}

// A chunk is counted off by every thread that frees one of its nodes, and outlives the thread that filled it.
TEST(NodeChunksTest, NodesAreFreedOnOtherThreadsThanTheirOwnAndOutliveIt) {
    TacBaseSQLContext context;
    std::vector<TastPtr<TestLeaf>> first;
    std::vector<TastPtr<TestLeaf>> second;
    std::thread([&] { first = Leaves(context, u"first"); }).join();
    std::thread([&] { second = Leaves(context, u"second"); }).join();
    // Each thread frees most of the other's leaves while making leaves of its own.
    std::thread one([&] {
        FreeAllButKept(second);
        std::vector<TastPtr<TestLeaf>> own = Leaves(context, u"one");
        EXPECT_EQ(Kept(own, u"one"), AllKept());
    });
    std::thread two([&] {
        FreeAllButKept(first);
        std::vector<TastPtr<TestLeaf>> own = Leaves(context, u"two");
        EXPECT_EQ(Kept(own, u"two"), AllKept());
    });
    one.join();
    two.join();
    std::vector<TastPtr<TestLeaf>> later = Leaves(context, u"later");
    EXPECT_EQ(Kept(first, u"first"), AllKept());
    EXPECT_EQ(Kept(second, u"second"), AllKept());
}

// A tree made again after the last one was freed, as the query builder does at every edit, writes into the chunks
// that one left, whose pages stay with them: handed back to the system, they would be faulted in afresh by every
// tree.
TEST(NodeChunksTest, ATreeMadeAgainWritesIntoThePagesTheLastOneLeft) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the sanitizer nodes come from its heap";
#endif
    // Some 10 MB of nodes, each with a value short enough to need no memory of its own.
    constexpr int kTreeLeaves = 100000;
    TacBaseSQLContext context;
    std::vector<TastPtr<TestLeaf>> leaves;
    leaves.reserve(kTreeLeaves);
    const auto makeTree = [&] {
        for (int i = 0; i < kTreeLeaves; ++i) {
            const std::string number = std::to_string(i);
            leaves.push_back(Leaf(context, u"r" + std::u16string(number.begin(), number.end())));
        }
    };
    makeTree();
    leaves.clear();
    const long before = test::MinorFaultsOfThisThread();
    makeTree();
    const long faults = test::MinorFaultsOfThisThread() - before;
    leaves.clear();
    const long treePages = static_cast<long>(kTreeLeaves * sizeof(TestLeaf) / 4096);
    EXPECT_LT(faults, treePages / 10) << "of " << treePages << " pages of nodes";
}

} // namespace
} // namespace velmar
