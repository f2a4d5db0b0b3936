/*
 * Checks the base of the syntax tree: how nodes list their child slots, how class objects describe
 * and create them, and how trees are copied, walked, written and freed. A node belongs to a
 * context, and the context's syntax provider decides which extender node it carries, so the
 * extender tests switch providers and look at the nodes still alive. Weak links are followed
 * through copying and freeing to see that they become null with their target. The largest test
 * frees a huge tree in a child process that has no memory left.
 */
#include "sql/tree/NodeBase.h"

#include "TestNodes.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/NodeWithList.h"
#include "support/AddressSpaceLimit.h"
#include "support/RaisedBy.h"
#include "support/SmallStackThread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace velmar {
namespace {

using test::Leaf;
using test::Pair;
using test::RaisedBy;
using test::RunOnStackOf;
using test::TestExtender;
using test::TestExtenderDerived;
using test::TestLeaf;
using test::TestPair;
using test::TestTriple;
using test::TestTwin;

// A fresh builder for each call keeps options and text of earlier writes out of the result. A pair
// is written as its two sides in brackets, a leaf as its value.
std::string Text(TastNode& node) {
    TSQLBuilderFast builder;
    return Utf16ToUtf8(node.GetSQLText(builder));
}

// GetDescendants leaves out the node it is called on, so that one is added here to make the set
// cover the whole tree.
std::set<const TastNodeBase*> SubtreeOf(const TastNodeBase& node) {
    TastNodeList list;
    node.GetDescendants(list);
    std::set<const TastNodeBase*> nodes(list.begin(), list.end());
    nodes.insert(&node);
    return nodes;
}

class NodeBaseTest : public ::testing::Test {
protected:
    TacBaseSQLContext context;
    // A second context to clone into, so a test can tell whether a copied node really belongs to
    // the new one.
    TacBaseSQLContext otherContext;

    // (a (b c))
    TastPtr<TestPair> SmallTree(TacBaseSQLContext& in) {
        return Pair(in, Leaf(in, u"a"), Pair(in, Leaf(in, u"b"), Leaf(in, u"c")));
    }
};

TEST_F(NodeBaseTest, FieldsAreRegisteredRootClassFirstWithTheirClasses) {
    TastPtr<TestTriple> triple = NewNode<TestTriple>(context);
    const TastFieldsList& fields = triple->ChildFields();
    ASSERT_EQ(fields.Count(), 4);
    // The expected order follows construction: the slot of TastNode, then the two of TestPair,
    // then the one of TestTriple.
    const TastChildSlot* addresses[] = {&triple->Extender, &triple->Left, &triple->Right, &triple->Third};
    const TastNodeClass* classes[] = {&TastNode::StaticClass(), &TestPair::StaticClass(), &TestPair::StaticClass(),
                                      &TestTriple::StaticClass()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(&fields.GetFieldAddress(i), addresses[i]) << i;
        EXPECT_EQ(&fields.GetFieldClass(i), classes[i]) << i;
    }
    // Valid indexes run from 0 to Count() - 1, here 3, and both getters raise instead of reading
    // past either end.
    EXPECT_EQ(RaisedBy<ERangeError>([&] { fields.GetFieldAddress(4); }), "Range check error");
    EXPECT_EQ(RaisedBy<ERangeError>([&] { fields.GetFieldClass(-1); }), "Range check error");
}

// Objects of classes that share their parents' fields, made in turn and on several threads at once, each list
// their own fields at their own addresses with the classes that declared them.
TEST_F(NodeBaseTest, FieldsOfRelatedClassesMadeInTurnOnSeveralThreadsStayTheirOwn) {
    struct Expected {
        std::vector<const TastChildSlot*> Addresses;
        std::vector<const TastNodeClass*> Classes;
    };
    // Returns the names of the classes whose lists were wrong, so that threads only collect faults
    // and the comparison happens on the main thread after they are joined.
    const auto check = [](TacBaseSQLContext& in) {
        std::vector<std::string> faults;
        for (int round = 0; round < 200; ++round) {
            // The four objects differ in their number of slots (4, 1, 3 and 3) and are made right
            // after one another, so a list carried over from the previous object would show up.
            TastPtr<TestTriple> triple = NewNode<TestTriple>(in);
            TastPtr<TestLeaf> leaf = NewNode<TestLeaf>(in);
            TastPtr<TestTwin> twin = NewNode<TestTwin>(in);
            TastPtr<TestPair> pair = NewNode<TestPair>(in);
            const std::pair<const TastNodeBase*, Expected> cases[] = {
                {triple.get(),
                 {{&triple->Extender, &triple->Left, &triple->Right, &triple->Third},
                  {&TastNode::StaticClass(), &TestPair::StaticClass(), &TestPair::StaticClass(),
                   &TestTriple::StaticClass()}}},
                {leaf.get(), {{&leaf->Extender}, {&TastNode::StaticClass()}}},
                {twin.get(),
                 {{&twin->Extender, &twin->First, &twin->Second},
                  {&TastNode::StaticClass(), &TestTwin::StaticClass(), &TestTwin::StaticClass()}}},
                {pair.get(),
                 {{&pair->Extender, &pair->Left, &pair->Right},
                  {&TastNode::StaticClass(), &TestPair::StaticClass(), &TestPair::StaticClass()}}},
            };
            for (const auto& [node, expected] : cases) {
                const TastFieldsList& fields = node->ChildFields();
                // The count is compared first; only if it matches does the loop run, which keeps
                // the index inside the expected vectors.
                bool same = fields.Count() == static_cast<int>(expected.Addresses.size());
                for (int i = 0; same && i < fields.Count(); ++i)
                    same = &fields.GetFieldAddress(i) == expected.Addresses[static_cast<std::size_t>(i)] &&
                           &fields.GetFieldClass(i) == expected.Classes[static_cast<std::size_t>(i)];
                if (!same) faults.push_back(node->ClassType().Name);
            }
        }
        return faults;
    };
    // Sized before the threads start, so the elements never move while threads write to them and
    // each thread has its own.
    std::vector<std::vector<std::string>> faults(4);
    std::vector<std::thread> threads;
    for (std::vector<std::string>& threadFaults : faults)
        threads.emplace_back([&] {
            // Each thread works in its own context, so what the threads have in common is data
            // kept per class.
            TacBaseSQLContext own;
            threadFaults = check(own);
        });
    for (std::thread& thread : threads) thread.join();
    for (const std::vector<std::string>& threadFaults : faults) EXPECT_EQ(threadFaults, std::vector<std::string>{});
    EXPECT_EQ(check(context), std::vector<std::string>{});
}

TEST_F(NodeBaseTest, ClassesKnowTheirParentsAndWhichCanBeMade) {
    EXPECT_STREQ(TestTriple::StaticClass().Name, "TestTriple");
    // Counts the steps up the chain of parents; -1 means that the other class is not among them.
    EXPECT_EQ(TestTriple::StaticClass().DistanceTo(TastNodeBase::StaticClass()), 4);
    EXPECT_EQ(TestTriple::StaticClass().DistanceTo(TestTwin::StaticClass()), -1);
    EXPECT_NE(TestTriple::StaticClass().Create, nullptr);
    // A class that cannot be made has a null Create, so code that holds only a class object has to
    // check it before the call.
    EXPECT_EQ(TastNodeBase::StaticClass().Create, nullptr);
    TastPtr<TastNodeBase> made = TestTriple::StaticClass().Create(context);
    EXPECT_EQ(&made->ClassType(), &TestTriple::StaticClass());
    EXPECT_EQ(RaisedBy<EInvalidCast>([&] { NodeCast<TestTwin>(*made); }),
              "Invalid class typecast: TestTriple is not a TestTwin");
}

TEST_F(NodeBaseTest, CloneEqualsItsSourceSharesNothingAndOutlivesIt) {
    TastPtr<TestPair> source = SmallTree(context);
    // The link does not own its target, so a tree may point to itself without keeping itself
    // alive.
    source->LinkedDatasource = source.get();
    TastPtr<TastNode> clone = source->Clone(otherContext);
    EXPECT_EQ(Text(*clone), "(a (b c))");
    EXPECT_EQ(&clone->Context(), &otherContext);
    const std::set<const TastNodeBase*> cloneNodes = SubtreeOf(*clone);
    for (const TastNodeBase* node : cloneNodes) {
        EXPECT_EQ(&node->Context(), &otherContext);
        // No node of the clone may also be part of the source, or freeing one tree would damage
        // the other.
        EXPECT_EQ(SubtreeOf(*source).count(node), 0u);
    }
    // The link is copied as it stands: it goes on pointing to the source and is not redirected to
    // the clone. Once the source is freed it reads null.
    EXPECT_EQ(clone->LinkedDatasource.Get(), source.get());
    source.reset();
    EXPECT_EQ(clone->LinkedDatasource.Get(), nullptr);
    EXPECT_EQ(Text(*clone), "(a (b c))");
}

TEST_F(NodeBaseTest, AssignTakesTheSourcesLinkOrDropsItsOwn) {
    TastPtr<TestPair> linked = SmallTree(context);
    linked->LinkedDatasource = linked.get();
    TastPtr<TestPair> target = SmallTree(context);
    target->Assign(*linked);
    EXPECT_EQ(target->LinkedDatasource.Get(), linked.get());
    const TastPtr<TestPair> unlinked = SmallTree(context);
    // A source without a link clears the target's link instead of leaving the old one in place.
    target->Assign(*unlinked);
    EXPECT_EQ(target->LinkedDatasource.Get(), nullptr);
}

// Fields registered by a common class carry over between classes; the others are cleared.
TEST_F(NodeBaseTest, AssignCopiesTheFieldsTheClassesShare) {
    TastPtr<TestTriple> triple = NewNode<TestTriple>(context);
    // Filled first, so that clearing becomes visible: the assigned pair has no such field.
    triple->Third.Reset(Leaf(context, u"t"));
    triple->Assign(*SmallTree(context));
    EXPECT_EQ(Text(*triple), "(a (b c))");
    EXPECT_FALSE(triple->Third);

    TastPtr<TestTwin> twin = NewNode<TestTwin>(context);
    twin->First.Reset(Leaf(context, u"x"));
    // Both classes have two slots of their own after Extender, but they were registered by
    // different classes. Matching goes by the registering class and not by position, so First is
    // cleared instead of receiving a copy of Left.
    twin->Assign(*triple);
    EXPECT_FALSE(twin->First);
    EXPECT_FALSE(twin->Second);

    TastPtr<TestPair> pair = Pair(context, Leaf(context, u"x"), nullptr);
    // A shared field that is empty in the source is carried over as empty, so the old Left goes.
    pair->Assign(*NewNode<TestTriple>(context));
    EXPECT_FALSE(pair->Left);
}

// A node assigned from itself or from a node inside it keeps a sound tree.
TEST_F(NodeBaseTest, AssignFromItselfOrItsOwnChild) {
    TastPtr<TestPair> tree = SmallTree(context);
    tree->Assign(*tree);
    EXPECT_EQ(Text(*tree), "(a (b c))");
    // The argument lies inside the tree being overwritten, so its fields must be taken before the
    // old children are freed.
    tree->Assign(*tree->Right);
    EXPECT_EQ(Text(*tree), "(b c)");
}

// Provides three dialects. An extender is a child node in the Extender slot, and the provider
// picks its class by the class of the node that carries it.
class ExtenderTest : public NodeBaseTest {
protected:
    TacBaseSyntaxProvider forPairs;
    TacBaseSyntaxProvider forNodes;
    // Gets no registration in SetUp, so switching to it takes extenders away.
    TacBaseSyntaxProvider forNone;

    void SetUp() override {
        forPairs.RegisterExtender(TestPair::StaticClass(), TestExtenderDerived::StaticClass());
        forNodes.RegisterExtender(TastNode::StaticClass(), TestExtender::StaticClass());
    }
};

TEST_F(ExtenderTest, NodesTakeTheExtenderOfTheirNearestRegisteredClass) {
    context.SetSyntaxProvider(&forNodes);
    // Nothing is registered for TestTriple or TestPair here, so the search goes up the parents and
    // ends at TastNode; the leaf gets its extender the same way.
    TastPtr<TestTriple> triple = NewNode<TestTriple>(context);
    TastPtr<TestLeaf> leaf = Leaf(context, u"x");
    ASSERT_TRUE(triple->Extender);
    EXPECT_EQ(&triple->Extender->ClassType(), &TestExtender::StaticClass());
    EXPECT_EQ(&leaf->Extender->ClassType(), &TestExtender::StaticClass());
    EXPECT_EQ(Text(*leaf), "x Extended");
}

// Switching the dialect re-equips every live node: a nearer registration replaces the extender and keeps
// the fields the two extender classes share; a dialect without registrations drops it.
TEST_F(ExtenderTest, ASyntaxChangeReequipsEveryLiveNode) {
    context.SetSyntaxProvider(&forNodes);
    TastPtr<TestTriple> triple = NewNode<TestTriple>(context);
    auto& first = static_cast<TestExtender&>(*triple->Extender);
    first.Clause.Reset(Leaf(context, u"clause"));
    first.Option = true;
    TastPtr<TestLeaf> leaf = Leaf(context, u"x");

    // From here on the slot holds a different extender, so the reference first must not be used
    // any more.
    context.SetSyntaxProvider(&forPairs);
    ASSERT_TRUE(triple->Extender);
    ASSERT_EQ(&triple->Extender->ClassType(), &TestExtenderDerived::StaticClass());
    auto& second = static_cast<TestExtenderDerived&>(*triple->Extender);
    EXPECT_TRUE(second.Option);
    EXPECT_EQ(static_cast<TestLeaf&>(*second.Clause).Value, u"clause");
    // This dialect knows only pairs and the leaf is none, so it loses the extender that the
    // previous dialect gave it.
    EXPECT_FALSE(leaf->Extender);

    context.SetSyntaxProvider(&forNodes);
    EXPECT_EQ(&triple->Extender->ClassType(), &TestExtender::StaticClass());
    EXPECT_TRUE(leaf->Extender);

    context.SetSyntaxProvider(&forNone);
    EXPECT_FALSE(triple->Extender);
}

// The context keeps the provider's answers per class; a registration made later counts from then on.
TEST_F(ExtenderTest, ALaterRegistrationEquipsNewNodesAndLiveOnesOnTheNextChange) {
    context.SetSyntaxProvider(&forNone);
    // Makes the context ask for TestLeaf while there is no registration. That answer must not
    // outlive the registration below, or the next leaf would get no extender either.
    TastPtr<TestLeaf> before = Leaf(context, u"x");
    EXPECT_FALSE(before->Extender);
    forNone.RegisterExtender(TestLeaf::StaticClass(), TestExtender::StaticClass());
    TastPtr<TestLeaf> after = Leaf(context, u"y");
    EXPECT_TRUE(after->Extender);
    EXPECT_FALSE(before->Extender);
    // Registering alone leaves live nodes as they are; this call announces the change to them.
    forNone.Changed();
    EXPECT_TRUE(before->Extender);
}

// A clone carries a copy of its source's extender until its own context announces a change.
TEST_F(ExtenderTest, CloneKeepsTheSourcesExtenderUntilItsContextChanges) {
    context.SetSyntaxProvider(&forNodes);
    TastPtr<TestLeaf> leaf = Leaf(context, u"x");
    static_cast<TestExtender&>(*leaf->Extender).Clause.Reset(Leaf(context, u"c"));
    // A leaf made in this context would get no extender, so the one found on the clone can only be
    // a copy.
    otherContext.SetSyntaxProvider(&forNone);
    TastPtr<TastNode> clone = leaf->Clone(otherContext);
    ASSERT_TRUE(clone->Extender);
    EXPECT_NE(clone->Extender.Get(), leaf->Extender.Get());
    EXPECT_EQ(&clone->Extender->Context(), &otherContext);
    // The clause c is a leaf with an extender of its own. So x writes "Extended", then its clause
    // c, and c adds the second "Extended".
    EXPECT_EQ(Text(*clone), "x Extended c Extended");
    forNone.Changed();
    EXPECT_FALSE(clone->Extender);
    EXPECT_EQ(Text(*clone), "x");

    // The absence of an extender is copied as well: the target context would equip a new leaf, but
    // the clone stays without one like its source.
    TastPtr<TastNode> bare = clone->Clone(context);
    EXPECT_FALSE(bare->Extender);
}

// Counts the syntax changes that reach it; on the first it makes a node or frees one, as set.
class ChangeWatchingLeaf : public TestLeaf {
    VELMAR_NODE_CLASS(ChangeWatchingLeaf, TestLeaf)
    int Changes = 0;
    bool MakesANode = false;
    // Owned by the node that made it, so it is still alive when the test inspects it.
    TastPtr<ChangeWatchingLeaf> Made;
    // Points to the test's own handle, so freeing through it leaves that handle empty instead of
    // dangling.
    TastPtr<ChangeWatchingLeaf>* ToFree = nullptr;
    void ContextChanged(TacBaseSQLContext* sender) override {
        // The base class runs first, so the extender is already updated when this node makes or
        // frees another one.
        TestLeaf::ContextChanged(sender);
        if (++Changes > 1) return;
        if (MakesANode) Made = NewNode<ChangeWatchingLeaf>(Context());
        if (ToFree != nullptr) ToFree->reset();
    }

protected:
    explicit ChangeWatchingLeaf(TacBaseSQLContext& context) : TestLeaf(context) {}
};

// One syntax change reaches every live node once: also a node made while the nodes are told, and never one
// freed before its turn.
TEST_F(ExtenderTest, ASyntaxChangeReachesNodesMadeDuringItAndSkipsNodesFreedBeforeTheirTurn) {
    // Set before the nodes are made, so that this change does not count towards theirs.
    context.SetSyntaxProvider(&forNone);
    TastPtr<ChangeWatchingLeaf> maker = NewNode<ChangeWatchingLeaf>(context);
    maker->MakesANode = true;
    TastPtr<ChangeWatchingLeaf> freer = NewNode<ChangeWatchingLeaf>(context);
    TastPtr<ChangeWatchingLeaf> freed = NewNode<ChangeWatchingLeaf>(context);
    TastPtr<ChangeWatchingLeaf> last = NewNode<ChangeWatchingLeaf>(context);
    freer->ToFree = &freed;

    context.SetSyntaxProvider(&forNodes);
    EXPECT_FALSE(freed);
    ASSERT_TRUE(maker->Made);
    // The handle of freed is empty by now, so it is left out. The node made during the change must
    // count one as well, neither zero for being missed nor two for being told again.
    for (const ChangeWatchingLeaf* node : {maker.get(), maker->Made.get(), freer.get(), last.get()}) {
        EXPECT_EQ(node->Changes, 1);
        EXPECT_TRUE(node->Extender);
    }
}

// Writes its value before it raises, so the builder holds a partial text that the test can look
// for.
class ThrowingLeaf : public TestLeaf {
    VELMAR_NODE_CLASS(ThrowingLeaf, TestLeaf)
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override {
        TestLeaf::DoBuildSQL(builder, format);
        throw EInvalidOperation("cannot write");
    }

protected:
    explicit ThrowingLeaf(TacBaseSQLContext& context) : TestLeaf(context) {}
};

// Every begin notification has its end, also when writing raises, and GetSQLText leaves the builder flushed.
TEST_F(NodeBaseTest, WritingNotifiesTheBuilderAroundEveryNode) {
    TastPtr<TestPair> tree = Pair(context, Leaf(context, u"a"), Leaf<ThrowingLeaf>(context, u"x"));
    TSQLBuilderFast builder;
    std::string events;
    builder.OnBeginBuildSQLForNode = [&](TacUpdatablePersistent*, TastNode* node) {
        events += std::string("<") + node->ClassType().Name;
    };
    builder.OnEndBuildSQLForNode = [&](TacUpdatablePersistent*, TastNode* node) {
        events += std::string(">") + node->ClassType().Name;
    };
    EXPECT_EQ(RaisedBy<EInvalidOperation>([&] { tree->GetSQLText(builder); }), "cannot write");
    // The last two end events arrive while the exception is on its way out: first the throwing
    // leaf ends, then the pair around it.
    EXPECT_EQ(events, "<TestPair<TestLeaf>TestLeaf<ThrowingLeaf>ThrowingLeaf>TestPair");
    // The closing bracket is missing because the exception left the pair before it could write
    // one.
    EXPECT_EQ(Utf16ToUtf8(builder.Text()), "(a x");
}

TEST_F(NodeBaseTest, DescendantsListChildrenBeforeTheirSubtrees) {
    // (p (q (r s)) t) written with named leaves so the order reads in the test.
    TastPtr<TestPair> tree =
        Pair(context, Pair(context, Leaf(context, u"q"), Pair(context, Leaf(context, u"r"), Leaf(context, u"s"))),
             Pair(context, Leaf(context, u"t"), nullptr));
    // Pairs have no value to show, so each appears as a star.
    const auto name = [](const TastNodeBase* node) {
        return node->ClassType().InheritsFrom(TestLeaf::StaticClass())
                   ? Utf16ToUtf8(static_cast<const TestLeaf*>(node)->Value)
                   : std::string("*");
    };
    TastNodeList descendants;
    tree->GetDescendants(descendants);
    std::string order;
    for (const TastNodeBase* node : descendants) order += name(node);
    // Both pairs under the root come first, then the subtree of the left one (q, its inner pair,
    // r, s), and last t from the right one.
    EXPECT_EQ(order, "**q*rst");
    order.clear();
    // This walk goes down at once: each node is followed by its own subtree before its next
    // sibling, so t comes after r and s together with its pair.
    tree->ForEachDescendant([&](TastNodeBase& node) { order += name(&node); });
    EXPECT_EQ(order, "*q*rs*t");
}

// A leaf that counts the leaves of its class freed.
class CountedLeaf : public TastNode {
    VELMAR_NODE_CLASS(CountedLeaf, TastNode)
    static inline std::size_t freed = 0;
    ~CountedLeaf() override { ++freed; }

protected:
    explicit CountedLeaf(TacBaseSQLContext& context) : TastNode(context) {}
};

// The blocks UseUpMemory took, linked; never given back, as the process ends soon after.
struct UsedBlock {
    UsedBlock* Next;
};
// Volatile, so the stores have to take place and the allocations cannot be left out as unused.
UsedBlock* volatile usedBlocks = nullptr;

// Caps the address space a little above what is mapped, then takes every block the heap can still give, so that
// whatever asks for memory from then on fails.
void UseUpMemory() {
    // Leaves room for 64 MiB more, so the loop below ends soon instead of consuming the machine's
    // memory.
    test::LimitAddressSpaceTo(64u << 20);
    // Starts with blocks of 1 MiB to use up the bulk quickly, then halves the size to fill the
    // gaps that remain. It stops before a block would be too small to hold the link written into
    // it.
    for (std::size_t size = std::size_t{1} << 20; size >= sizeof(UsedBlock); size /= 2)
        while (void* block = std::malloc(size)) usedBlocks = ::new (block) UsedBlock{usedBlocks};
}

// A list of more items than the thread's disposal queue keeps room for, whose pairs carry extenders that own
// leaves, and a deep chain among them: freed where no memory is left, every node goes, on a small stack, without
// the process ending on a failed allocation.
TEST_F(ExtenderTest, AHugeTreeIsFreedWhenNoMemoryIsLeft) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#else
    // Set before the tree is built, as pairs receive their extender when they are made.
    context.SetSyntaxProvider(&forPairs);
    // The statement runs in a child process, so the memory limit and the exhausted heap do not
    // reach the other tests. The result comes back as the exit code: 0 if as many leaves were
    // freed as were made.
    EXPECT_EXIT(
        {
            constexpr int kItems = 100000;
            constexpr int kDepth = 20000;
            TastPtr<TastNodeWithList> list = NewNode<TastNodeWithList>(context);
            std::size_t made = 0;
            auto counted = [&] {
                // Counted while building, so the expected number follows the tree: 4 leaves for
                // each of the 100000 items and 1 at the end of the chain make 400001.
                ++made;
                return NewNode<CountedLeaf>(context);
            };
            for (int i = 0; i < kItems; ++i) {
                TastPtr<TestPair> item = Pair(context, counted(), Pair(context, counted(), counted()));
                // A leaf owned by the extender, so the count also shows whether what hangs below
                // an extender is freed.
                static_cast<TestExtender&>(*item->Extender).Clause.Reset(counted());
                list->Add(std::move(item));
            }
            TastPtr<TastNode> chain = counted();
            for (int i = 0; i < kDepth; ++i) chain = Pair(context, nullptr, std::move(chain));
            list->Add(std::move(chain));
            RunOnStackOf(64 * 1024, [&] {
                // The thread's queue and node lists are made while there is memory, as on a thread that freed
                // a tree before.
                Pair(context, Leaf(context, u"a"), Leaf(context, u"b")).reset();
                // Has to run inside the thread and after the small tree, because starting the
                // thread and filling its queue need memory themselves.
                UseUpMemory();
                // The stack of 65536 bytes has about 3 bytes for each of the chain's 20000 levels,
                // so freeing that recursed once per level would overflow it.
                list.reset();
            });
            _exit(CountedLeaf::freed == made ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

TEST(WeakRefTest, AHandleReadsNullOnceItsTargetIsFreed) {
    TacBaseSQLContext context;
    TastPtr<TestLeaf> leaf = Leaf(context, u"a");
    // Kept as a raw pointer because leaf gives up its node in the next line.
    TastNode* child = leaf.get();
    TastPtr<TestPair> tree = Pair(context, std::move(leaf), nullptr);
    TacWeakRef<TastNode> toChild = child;
    // A handle to the base type made from a narrower one follows the same target and turns null
    // together with it.
    TacWeakRef<TastNodeBase> widened = toChild;
    TacWeakRef<TastNode> toTree = tree.get();
    EXPECT_EQ(toChild.Get(), child);
    // Assigning an empty pair frees the child but leaves the tree itself alive, so toTree must
    // still answer while the two handles to the child read null.
    tree->Assign(*NewNode<TestPair>(context));
    EXPECT_EQ(toChild.Get(), nullptr);
    EXPECT_EQ(widened.Get(), nullptr);
    EXPECT_EQ(toTree.Get(), tree.get());
    tree.reset();
    EXPECT_FALSE(toTree);
}

} // namespace
} // namespace velmar
