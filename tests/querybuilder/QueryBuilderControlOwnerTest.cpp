/*
 * Covers the tree of objects behind the query builder: how changes are marked, held back by locks
 * and delivered from child to parent, and how controls and dialogs follow from it. A change marks
 * its object and those above it, and the end of the last lock runs revalidate, after and event on
 * each marked object before its parent. Objects and fake views write to one shared log, so most
 * tests compare its order with the expected one. Controls are released in two stages, detached at
 * once and freed when the builder's posted messages are processed.
 */
#include "ModelFixture.h"

#include "rtl/Exception.h"
#include "sql/QBPropertiesForm.h"
#include "sql/SyntaxProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace velmar::test {
namespace {

using Log = std::vector<std::string>;

// The top query with a parent object and its child under it: top <- parent <- child.
class DeliveryTest : public ::testing::Test {
protected:
    // The order of these members matters: the objects keep a reference to the log, and the child
    // needs its parent to exist. The fixture holds plain references, since the objects belong to
    // the tree.
    Log log;
    TacQueryBuilder builder;
    UpdateCounter updates{builder};
    LoggingObject& parent = TacQueryBuilderControlOwner::New<LoggingObject>(builder.Query(), builder, "parent", log);
    LoggingObject& child = TacQueryBuilderControlOwner::New<LoggingObject>(parent, builder, "child", log);

    // Building the tree already causes entries and updates, so each test starts from a cleared log
    // and count.
    void SetUp() override {
        log.clear();
        updates.Count = 0;
    }
};

TEST_F(DeliveryTest, AChangeOutsideAnyLockIsDeliveredAtOnceChildFirstOncePerObject) {
    // With no lock held, the change is delivered before Changed returns.
    child.Changed();
    EXPECT_EQ(log, (Log{"child.revalidate", "child.after", "child.event", "parent.revalidate", "parent.after",
                        "parent.event"}));
    EXPECT_EQ(updates.Count, 1);
    EXPECT_FALSE(builder.Query().IsLocked());
}

TEST_F(DeliveryTest, ChangesInsideTheBuildersLockWaitForItsEndAndAreDeliveredOnce) {
    builder.BeginUpdate();
    // Twenty marks on two objects collapse into one delivery for each, with the child first.
    for (int i = 0; i < 10; ++i) {
        child.Changed();
        parent.Changed();
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(updates.Count, 0);
    builder.EndUpdate();
    EXPECT_EQ(log, (Log{"child.revalidate", "child.after", "child.event", "parent.revalidate", "parent.after",
                        "parent.event"}));
    EXPECT_EQ(updates.Count, 1);
}

// Locks taken on different objects of one tree, ended in every order: only the last end delivers.
TEST_F(DeliveryTest, NestedLocksOnAChildAndTheTopQueryDeliverOnlyAtTheLastEnd) {
    for (bool childEndsFirst : {true, false}) {
        SCOPED_TRACE(childEndsFirst);
        log.clear();
        updates.Count = 0;
        // Together with the next two calls this puts two locks on the child and one on the top
        // query. The first EndUpdate removes the inner child lock, and the loop then ends the
        // remaining two in either order.
        child.BeginUpdate();
        builder.Query().BeginUpdate();
        child.BeginUpdate();
        child.Changed();
        child.EndUpdate();
        if (childEndsFirst) {
            child.EndUpdate();
            EXPECT_TRUE(log.empty());
            builder.Query().EndUpdate();
        } else {
            builder.Query().EndUpdate();
            EXPECT_TRUE(log.empty());
            child.EndUpdate();
        }
        EXPECT_EQ(updates.Count, 1);
        // Three entries each for the child and its parent.
        EXPECT_EQ(log.size(), 6u);
        EXPECT_FALSE(child.IsLocked());
    }
}

TEST_F(DeliveryTest, AnAfterChangeThatMarksItsObjectAgainDeliversItTwiceInOneFlush) {
    bool again = true;
    child.OnAfterChange = [&] {
        // The exchange lets the handler mark the child just once; otherwise each delivery would
        // ask for another.
        if (std::exchange(again, false)) child.Changed();
    };
    child.Changed();
    // The child's second round comes before the parent, so the parent is delivered only once,
    // after the child has settled.
    EXPECT_EQ(log, (Log{"child.revalidate", "child.after", "child.event", "child.revalidate", "child.after",
                        "child.event", "parent.revalidate", "parent.after", "parent.event"}));
    EXPECT_EQ(updates.Count, 1);
}

TEST_F(DeliveryTest, AMarkSetByRevalidateAloneIsCleared) {
    // A mark made during revalidate belongs to the delivery already running and starts no second
    // round, unlike one made in the after-change step.
    child.OnRevalidate = [&] { child.Changed(); };
    child.Changed();
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.revalidate"), 1);
    EXPECT_FALSE(child.IsChanged());
}

TEST_F(DeliveryTest, ARevalidateThatRaisesLeavesTheTreeUnlockedAndTheMarkCleared) {
    child.OnRevalidate = [] { throw Exception("broken"); };
    // The exception reaches the caller of Changed, yet the lock taken for the delivery is released
    // on the way out.
    EXPECT_THROW(child.Changed(), Exception);
    EXPECT_FALSE(child.IsChanged());
    EXPECT_FALSE(builder.Query().IsLocked());
    // With the handler gone, a further change must be delivered normally, which shows that no lock
    // or mark was left over.
    child.OnRevalidate = nullptr;
    log.clear();
    child.Changed();
    EXPECT_EQ(log.front(), "child.revalidate");
}

TEST_F(DeliveryTest, ARevalidateThatRaisesLeavesItsSiblingsUnlockedAndDeliverable) {
    // Children are delivered last first: the failing one comes before the child.
    LoggingObject& other = TacQueryBuilderControlOwner::New<LoggingObject>(builder.Query(), builder, "other", log);
    other.OnRevalidate = [] { throw Exception("broken"); };
    // One lock around both changes puts them in the same flush, so the failure happens while the
    // child is still waiting for its turn.
    builder.Query().BeginUpdate();
    child.Changed();
    other.Changed();
    EXPECT_THROW(builder.Query().EndUpdate(), Exception);
    EXPECT_FALSE(child.IsLocked());
    EXPECT_FALSE(builder.Query().IsLocked());
    log.clear();
    // Had the failed flush left a lock on the child or above it, this change would be held back
    // and the log would stay empty.
    child.Changed();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "child.revalidate");
}

TEST_F(DeliveryTest, ChangedAllMarksEveryDescendant) {
    builder.Query().ChangedAll();
    EXPECT_NE(std::find(log.begin(), log.end(), "child.after"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "parent.after"), log.end());
    // Marking the whole tree still ends in a single update, not one per object.
    EXPECT_EQ(updates.Count, 1);
}

// The marks stay where they were made: the old ancestors deliver theirs, and the new ones hear of the next.
TEST_F(DeliveryTest, AnObjectMovedToAnotherParentUnderALockTakesItsLocksAlong) {
    LoggingObject& other = TacQueryBuilderControlOwner::New<LoggingObject>(builder.Query(), builder, "other", log);
    child.BeginUpdate();
    child.Changed();
    // Changes only the object the child reports to; its owner is still parent.
    child.SetParentObject(&other);
    EXPECT_TRUE(builder.Query().IsLocked());
    EXPECT_TRUE(log.empty());
    // This second change marks the new ancestor, while the mark on the old one stays from the
    // first. Both are therefore delivered, the child ahead of them through other, and other ahead
    // of parent because later children go first.
    child.Changed();
    child.EndUpdate();
    EXPECT_EQ(log, (Log{"child.revalidate", "child.after", "child.event", "other.revalidate", "other.after",
                        "other.event", "parent.revalidate", "parent.after", "parent.event"}));
    EXPECT_EQ(updates.Count, 1);
    EXPECT_FALSE(builder.Query().IsLocked());
    EXPECT_FALSE(other.IsLocked());

    // When the object it hears through goes, it hears through its owner again.
    other.Free();
    EXPECT_EQ(child.NotificationParent(), &parent);
    log.clear();
    child.Changed();
    EXPECT_EQ(log.back(), "parent.event");
    // One update for the move under the lock and one for the change just made.
    EXPECT_EQ(updates.Count, 2);
}

TEST_F(DeliveryTest, TheNodeIsKeptUntilTheNextDeliveredChange) {
    // The first request builds the node and later ones return the same pointer. A copy is a
    // separate node but is made without another build.
    TastNode* node = child.GetNode();
    EXPECT_EQ(child.GetNode(), node);
    EXPECT_EQ(child.Builds, 1);
    TastPtr<TastNode> copy = child.CreateNodeCopy();
    EXPECT_NE(copy.get(), node);
    EXPECT_EQ(child.Builds, 1);
    // Delivery makes the kept node out of date, so the next request builds once more. Don't hold a
    // node pointer across a change.
    child.Changed();
    child.GetNode();
    EXPECT_EQ(child.Builds, 2);
}

TEST_F(DeliveryTest, FreeingAnObjectFreesItsChildrenAndDeliversTheOwnersChange) {
    // Counts direct children only, so freeing parent lowers it by one even though the child goes
    // as well.
    const int before = builder.Query().GetChildObjectCount();
    bool childGone = false;
    child.DestroyNotification().Add([&](TacQueryBuilderControlOwner*) { childGone = true; });
    parent.Free();
    EXPECT_TRUE(childGone);
    EXPECT_EQ(builder.Query().GetChildObjectCount(), before - 1);
}

// Children that leave while their parent delivers are skipped; those left deliver once, also after many
// have gone.
TEST_F(DeliveryTest, ChildrenFreedWhileTheirParentDeliversAreSkippedAndTheRestDeliverOnce) {
    std::vector<LoggingObject*> siblings;
    for (int i = 0; i < 20; ++i)
        siblings.push_back(
            &TacQueryBuilderControlOwner::New<LoggingObject>(parent, builder, "s" + std::to_string(i), log));
    // Delivery walks the children last first: s19 frees s18 and s0 before they are reached.
    siblings[19]->OnAfterChange = [&] {
        siblings[19]->OnAfterChange = nullptr;
        siblings[18]->Free();
        siblings[0]->Free();
    };
    // All twenty siblings are marked under one lock, so a single flush walks them and the frees
    // happen in the middle of it.
    builder.BeginUpdate();
    for (LoggingObject* sibling : siblings) sibling->Changed();
    builder.EndUpdate();
    // Counts the ".after" entries of one object, which stand for its completed deliveries.
    const auto delivered = [&](const std::string& name) { return std::count(log.begin(), log.end(), name + ".after"); };
    EXPECT_EQ(delivered("s19"), 1);
    EXPECT_EQ(delivered("s18"), 0);
    EXPECT_EQ(delivered("s0"), 0);
    for (int i = 1; i < 18; ++i) EXPECT_EQ(delivered("s" + std::to_string(i)), 1) << i;

    // Frees s1 to s11, leaving child, s12 to s17 and s19. The next flush must still find each
    // remaining marked child once.
    for (int i = 1; i < 12; ++i) siblings[static_cast<std::size_t>(i)]->Free();
    log.clear();
    builder.BeginUpdate();
    for (int i = 12; i < 18; ++i) siblings[static_cast<std::size_t>(i)]->Changed();
    child.Changed();
    builder.EndUpdate();
    for (int i = 12; i < 18; ++i) EXPECT_EQ(delivered("s" + std::to_string(i)), 1) << i;
    EXPECT_EQ(delivered("child"), 1);
    // Seven changed children still give the parent a single delivery.
    EXPECT_EQ(delivered("parent"), 1);
}

// A reference owner answers for the datasource; its owner frees it and is marked changed.
class Referrer : public LoggingObject {
public:
    using LoggingObject::LoggingObject;
    // Null by default, so a Referrer answers no for any datasource until a target is set.
    TacQueryBuilderControlOwner* Target = nullptr;
    bool ReferencesDatasource(TacQueryBuilderControlOwner& datasource) override { return &datasource == Target; }
};

TEST_F(DeliveryTest, RemoveReferencesToFreesTheChildrenThatUseTheDatasource) {
    Referrer& user = TacQueryBuilderControlOwner::New<Referrer>(parent, builder, "user", log);
    user.Target = &child;
    Referrer& bystander = TacQueryBuilderControlOwner::New<Referrer>(parent, builder, "bystander", log);
    // Only user goes: it names the child as its target, while bystander has none. The child itself
    // stays, as the call removes users of the datasource and not the datasource.
    EXPECT_FALSE(parent.RemoveReferencesTo(child));
    ASSERT_EQ(parent.GetChildObjectCount(), 2);
    EXPECT_EQ(&parent.GetChildObject(0), &child);
    EXPECT_EQ(&parent.GetChildObject(1), &bystander);
    // Losing a child counts as a change of the parent, and with no lock held it is delivered at
    // once.
    EXPECT_NE(std::find(log.begin(), log.end(), "parent.after"), log.end());
}

// Controls through fake views.
class ControlsTest : public DeliveryTest {
protected:
    // Writes to the same log as the objects, so control entries and deliveries appear in their
    // real order.
    FakeViews views{log};

    // Detaches the views before this fixture's members are destroyed, since the builder in the
    // base class lives longer.
    void TearDown() override { builder.SetViews(nullptr); }
    // Other objects in the tree have controls too, logged under "model.", so tests about the child
    // filter by its prefix.
    Log ChildsPart() const {
        Log part;
        std::copy_if(log.begin(), log.end(), std::back_inserter(part),
                     [](const std::string& entry) { return entry.starts_with("child."); });
        return part;
    }
};

TEST_F(ControlsTest, ControlsAreMadeByTheViewsAndFreedOnlyWhenThePostedWorkRuns) {
    // Has to be set before CreateControls, which makes that many controls for the child.
    child.Controls = 2;
    int created = 0;
    builder.OnAfterCreateControl = [&](TacQueryBuilder&, TacQueryBuilderControlOwner& owner, TControl&) {
        if (&owner == &child) ++created;
    };
    builder.SetViews(&views);
    builder.CreateControls();
    EXPECT_EQ(created, 2);
    EXPECT_TRUE(child.ControlsCreated());
    EXPECT_NE(child.GetControl(1), nullptr);
    // Two controls have the indexes 0 and 1; asking for one past the last gives null.
    EXPECT_EQ(child.GetControl(2), nullptr);
    // Each control is finished before the next begins: its state is restored, its content updated
    // and only then is it shown.
    EXPECT_EQ(ChildsPart(), (Log{"child.c0.restored", "child.c0.updated", "child.c0.shown", "child.c1.restored",
                                 "child.c1.updated", "child.c1.shown"}));
    // The top query's tab sheet is made before the objects inside it, and is not shown by the model; the
    // criteria grid of the union sub-query is.
    EXPECT_EQ(log.front(), "model.c0.restored");
    EXPECT_EQ(std::count(log.begin(), log.end(), "model.c0.shown"), 1);

    log.clear();
    builder.DestroyControls();
    // The owner lets go of the control at once, although the control itself still exists until the
    // posted work runs.
    EXPECT_EQ(child.GetControl(0), nullptr);
    // Every control is marked before the first one goes.
    const Log part = ChildsPart();
    // Splits the entries at the first one that isn't a ".destroying" mark. Finding the mark for c1
    // before that point shows that marking is a full pass of its own.
    const auto firstGone =
        std::find_if(part.begin(), part.end(), [](const std::string& e) { return !e.ends_with(".destroying"); });
    EXPECT_NE(std::find(part.begin(), firstGone, "child.c1.destroying"), firstGone);
    // State is stored while the control is still visible and has its parent; hiding and
    // unparenting come after.
    EXPECT_EQ(Log(firstGone, part.end()), (Log{"child.c0.stored", "child.c0.hidden", "child.c0.unparented",
                                               "child.c1.stored", "child.c1.hidden", "child.c1.unparented"}));
    // The top query's tab sheet, the empty union sub-query's panel, button, glyph and grid, and the child's two.
    EXPECT_EQ(builder.ReleasedControlCount(), 7);
    // The release must have posted a message, as freeing waits for it.
    EXPECT_GT(views.Posts, 0);
    log.clear();
    builder.ProcessPostedMessages();
    EXPECT_EQ(ChildsPart(), (Log{"child.c0.freed", "child.c1.freed"}));
    EXPECT_EQ(builder.ReleasedControlCount(), 0);
}

TEST_F(ControlsTest, AnObjectFreedWithItsControlsDoesNotStoreTheirState) {
    child.Controls = 1;
    builder.SetViews(&views);
    builder.CreateControls();
    log.clear();
    child.Free();
    // There is no ".stored" entry here, in contrast to DestroyControls, which keeps the state of
    // an object that lives on.
    EXPECT_EQ(ChildsPart(), (Log{"child.c0.destroying", "child.c0.hidden", "child.c0.unparented"}));
    // The control outlives its owner here and waits among the released ones for the posted work.
    EXPECT_EQ(builder.ReleasedControlCount(), 1);
}

TEST_F(ControlsTest, WithoutViewsNoControlsAreMade) {
    child.Controls = 1;
    // No views were set in this test, so the call does nothing and raises no error.
    builder.CreateControls();
    EXPECT_FALSE(child.ControlsCreated());
    EXPECT_EQ(child.GetControl(0), nullptr);
}

// The properties dialog: a form whose modal result the test chooses.
class ChosenResultForm : public TacQBPropertiesForm {
public:
    // The factory below captures nothing and makes the form itself, so the chosen result and the
    // count are static. They outlast each form and are reset for every case.
    static inline TModalResult Result = TModalResult::mrOk;
    static inline int Made = 0;

protected:
    TModalResult ShowModal() override { return Result; }
};

class DialogProvider : public TacBaseSyntaxProvider {
public:
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner&) const override {
        return [](TacQueryBuilderControlOwner&) -> std::unique_ptr<TacQBPropertiesForm> {
            // Counted when the factory runs, not when the provider hands it out, so a refused
            // dialog leaves it at zero.
            ++ChosenResultForm::Made;
            return std::make_unique<ChosenResultForm>();
        };
    }
};

TEST_F(DeliveryTest, APropertiesDialogMarksTheObjectChangedOnlyWhenConfirmedAndDeliversAfterItsClosingEvent) {
    DialogProvider provider;
    builder.SetSyntaxProvider(&provider);
    struct Case {
        TModalResult Result;
        bool Allow;
        bool Delivered;
        bool AfterFired;
        int Made;
    };
    // Confirming delivers a change, and cancelling fires only the closing event. The third case
    // would confirm but is refused beforehand, so neither a form nor a closing event follows.
    for (const Case& c :
         {Case{TModalResult::mrOk, true, true, true, 1}, Case{TModalResult::mrCancel, true, false, true, 1},
          Case{TModalResult::mrOk, false, false, false, 0}}) {
        log.clear();
        ChosenResultForm::Result = c.Result;
        ChosenResultForm::Made = 0;
        bool afterFired = false;
        builder.OnBeforePropertiesDialog = [&](TacQueryBuilder&, TacQueryBuilderControlOwner&, bool& allow) {
            // The event gets the flag by reference; setting it to false stops the dialog before a
            // form is made.
            allow = c.Allow;
        };
        builder.OnAfterPropertiesDialog = [&](TacQueryBuilder&, TacQueryBuilderControlOwner&) {
            afterFired = true;
            // The log is still empty when the closing event fires, even after a confirmed dialog,
            // so a handler runs before the change is delivered.
            EXPECT_TRUE(log.empty());
        };
        child.ShowPropertiesDialog();
        EXPECT_EQ(ChosenResultForm::Made, c.Made);
        EXPECT_EQ(afterFired, c.AfterFired);
        EXPECT_EQ(!log.empty(), c.Delivered);
    }
    // Detaches the local provider before it is destroyed, as the builder outlives this test body.
    builder.SetSyntaxProvider(nullptr);
}

} // namespace
} // namespace velmar::test
