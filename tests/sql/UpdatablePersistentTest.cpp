/*
 * Pins down when a format object tells its listeners about a change. Setters, update brackets and
 * Assign lead to the same notification, which reaches both the handlers added with
 * AddChangeHandler and the function in OnChange. The tests count these calls around nested
 * updates, changes of nested formats, changes made from inside a handler and handlers that throw.
 * Others look at the destroy handlers and at what Assign copies or refuses.
 */
#include "sql/SQLBuilderSelectFormat.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmar {
namespace {

// Counts every notification an object gives, through both of its notification paths.
struct NotificationCounter {
    int changes = 0;
    int onChange = 0;
    // Both lambdas hold this, so the counter has to stay at its address, and the object must not
    // notify once the counter is gone. A copy of the counter would not receive the counts.
    explicit NotificationCounter(TacUpdatablePersistent& object) {
        object.AddChangeHandler([this](TacUpdatablePersistent*) { ++changes; });
        object.OnChange = [this](TacUpdatablePersistent*) { ++onChange; };
    }
};

TEST(UpdatablePersistentTest, NotifiesOncePerOutermostUpdate) {
    struct Case {
        const char* name;
        void (*run)(TSQLBuilderSelectFormat&);
        int expected;
    };
    // The first case relies on 2 being the indent a new format starts with; with another default
    // it would count one change. Captureless lambdas convert to the plain function pointer in
    // Case.
    const Case cases[] = {
        {"a value equal to the stored one", [](TSQLBuilderSelectFormat& f) { f.SetIndentInPart(2); }, 0},
        {"one change outside an update", [](TSQLBuilderSelectFormat& f) { f.SetIndentInPart(4); }, 1},
        {"two changes outside an update",
         [](TSQLBuilderSelectFormat& f) {
             f.SetIndentInPart(4);
             f.SetIndentGlobal(1);
         },
         2},
        {"three changes inside one update",
         [](TSQLBuilderSelectFormat& f) {
             f.BeginUpdate();
             f.SetIndentInPart(4);
             f.SetIndentGlobal(1);
             f.SetMainPartsFromNewLine(false);
             f.EndUpdate();
         },
         1},
        {"nested updates notify at the outermost end",
         [](TSQLBuilderSelectFormat& f) {
             f.BeginUpdate();
             f.BeginUpdate();
             f.SetIndentInPart(4);
             // The depth falls from two to one here, so the change stays pending and nothing is
             // sent yet.
             f.EndUpdate();
             f.BeginUpdate();
             f.SetIndentGlobal(1);
             f.EndUpdate();
             // The depth has run 1, 2, 1, 2, 1 and now reaches 0, which sends one notification for
             // both changes.
             f.EndUpdate();
         },
         1},
        {"an update without a change",
         [](TSQLBuilderSelectFormat& f) {
             f.BeginUpdate();
             f.BeginUpdate();
             f.EndUpdate();
             f.EndUpdate();
         },
         0},
        {"changes of nested formats inside the owner's update",
         [](TSQLBuilderSelectFormat& f) {
             f.BeginUpdate();
             // Only the owner is in an update, yet changes in three nested formats, one of them
             // two levels down, are held back and reported as one by the owner.
             f.WhereFormat().SetNewLineAfter(TSQLBuilderConditionFormatNL::nlNone);
             f.FromClauseFormat().JoinConditionFormat().SetIndentNestedConditions(0);
             f.OrderByFormat().SetNewLineAfterItem(true);
             f.EndUpdate();
         },
         1},
        {"a change of a nested format outside an update",
         [](TSQLBuilderSelectFormat& f) { f.HavingFormat().SetIndentNestedConditions(5); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSQLBuilderSelectFormat format(nullptr);
        NotificationCounter counter(format);
        c.run(format);
        EXPECT_EQ(counter.changes, c.expected);
        EXPECT_EQ(counter.onChange, c.expected);
        // Holds for each case because each BeginUpdate has its EndUpdate; a lost one would leave
        // the format silent for good.
        EXPECT_FALSE(format.IsUpdating());
    }
}

TEST(UpdatablePersistentTest, AChangeMadeDuringTheNotificationIsAbsorbed) {
    TSQLBuilderSelectFormat format(nullptr);
    int notifications = 0;
    format.OnChange = [&](TacUpdatablePersistent*) {
        ++notifications;
        // The first call moves the value to 7, and that change is kept without calling the handler
        // again, which would otherwise recurse. In the second round the value is 7 already, so the
        // setter changes nothing.
        format.SetIndentGlobal(7);
    };
    format.SetIndentInPart(3);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(format.IndentGlobal(), 7);
    format.SetIndentInPart(4);
    EXPECT_EQ(notifications, 2);
}

TEST(UpdatablePersistentTest, AHandlerThatRaisesDoesNotLeaveTheObjectUpdating) {
    TSQLBuilderItemsListFormat format(nullptr);
    bool raise = true;
    int notifications = 0;
    format.OnChange = [&](TacUpdatablePersistent*) {
        ++notifications;
        if (raise) {
            throw std::runtime_error("handler failed");
        }
    };
    // The exception leaves through the setter, so the update state has to be restored while the
    // stack unwinds; otherwise later changes would wait for an end that never comes.
    EXPECT_THROW(format.SetNewLineAfterItem(true), std::runtime_error);
    EXPECT_FALSE(format.IsUpdating());
    raise = false;
    // This counts as a change because the value true was stored before the handler threw. The
    // counter rises ahead of the throw, so the total is two.
    format.SetNewLineAfterItem(false);
    EXPECT_EQ(notifications, 2);
}

TEST(UpdatablePersistentTest, HandlersCanBeRemoved) {
    TSQLBuilderItemsListFormat format(nullptr);
    int first = 0;
    int second = 0;
    const EventToken token = format.AddChangeHandler([&](TacUpdatablePersistent*) { ++first; });
    format.AddChangeHandler([&](TacUpdatablePersistent*) { ++second; });
    format.SetNewLineAfterItem(true);
    // The token picks out one handler. The second handler stays registered and sees both changes,
    // while the first sees just the one before its removal.
    format.RemoveChangeHandler(token);
    format.SetNewLineAfterItem(false);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(UpdatablePersistentTest, DestroyFiresOnceAndDoesNotNotifyTheOwner) {
    TSQLBuilderSelectFormat owner(nullptr);
    NotificationCounter ownerCounter(owner);
    int destroyed = 0;
    TacUpdatablePersistent* sender = nullptr;
    const TacUpdatablePersistent* address = nullptr;
    {
        // The inner block ends the child's life while the owner and its counter still exist, so a
        // notification sent to the owner by mistake would be counted.
        TSQLBuilderConditionFormat child(&owner);
        address = &child;
        child.AddDestroyHandler([&](TacUpdatablePersistent* s) {
            ++destroyed;
            sender = s;
        });
    }
    EXPECT_EQ(destroyed, 1);
    // The child is already gone here, so the two pointers are only compared and must not be
    // dereferenced.
    EXPECT_EQ(sender, address);
    EXPECT_EQ(ownerCounter.changes, 0);
}

TEST(UpdatablePersistentTest, AssignCopiesInOneNotification) {
    TSQLBuilderSelectFormat source(nullptr);
    source.SetIndentGlobal(3);
    source.SetMainPartsFromNewLine(false);
    source.SetNewLineAfterPartKeywords(true);
    // Nested formats are changed as well, so the single notification expected below has to cover
    // the whole tree of formats and not just the owner's own values.
    source.WhereFormat().SetNewLineAfter(TSQLBuilderConditionFormatNL::nlAllLogical);
    source.SelectListFormat().SetNewLineAfterItem(true);
    source.FromClauseFormat().SetNewLineAfterJoin(false);

    TSQLBuilderSelectFormat target(nullptr);
    NotificationCounter counter(target);
    target.Assign(source);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(target.IndentGlobal(), 3);
    EXPECT_FALSE(target.MainPartsFromNewLine());
    EXPECT_TRUE(target.NewLineAfterPartKeywords());
    EXPECT_EQ(target.WhereFormat().NewLineAfter(), TSQLBuilderConditionFormatNL::nlAllLogical);
    EXPECT_TRUE(target.SelectListFormat().NewLineAfterItem());
    EXPECT_FALSE(target.FromClauseFormat().NewLineAfterJoin());

    target.Assign(source);
    EXPECT_EQ(counter.changes, 1) << "an Assign that changes nothing notifies nothing";
}

TEST(UpdatablePersistentTest, FromClauseAssignLeavesTheJoinConditionFormat) {
    TSQLBuilderFromClauseFormat source(nullptr);
    source.SetNewLineAfterDatasource(true);
    source.SetNewLineAfterJoin(false);
    source.JoinConditionFormat().SetIndentNestedConditions(6);
    source.JoinConditionFormat().SetNewLineAfter(TSQLBuilderConditionFormatNL::nlNone);

    TSQLBuilderFromClauseFormat target(nullptr);
    target.Assign(source);
    EXPECT_TRUE(target.NewLineAfterDatasource());
    EXPECT_FALSE(target.NewLineAfterJoin());
    // The target keeps 2 and nlTopmostOr, the values of a fresh condition format, instead of the
    // source's 6 and nlNone. Code that needs the join condition copied must assign it separately.
    EXPECT_EQ(target.JoinConditionFormat().IndentNestedConditions(), 2);
    EXPECT_EQ(target.JoinConditionFormat().NewLineAfter(), TSQLBuilderConditionFormatNL::nlTopmostOr);
}

TEST(UpdatablePersistentTest, AssignFromAnotherClassRaisesAndChangesNothing) {
    TSQLBuilderItemsListFormat source(nullptr);
    source.SetNewLineAfterItem(true);
    TSQLBuilderConditionFormat target(nullptr);
    NotificationCounter counter(target);
    try {
        target.Assign(source);
        FAIL() << "Assign accepted a source of another class";
    } catch (const EConvertError& e) {
        // The message names the class of the source first and that of the target second.
        EXPECT_STREQ(e.what(), "Cannot assign a TSQLBuilderItemsListFormat to a TSQLBuilderConditionFormat");
    }
    EXPECT_EQ(target.NewLineAfter(), TSQLBuilderConditionFormatNL::nlTopmostOr);
    EXPECT_EQ(target.IndentNestedConditions(), 2);
    EXPECT_EQ(counter.changes, 0);
    EXPECT_FALSE(target.IsUpdating());
}

} // namespace
} // namespace velmar
