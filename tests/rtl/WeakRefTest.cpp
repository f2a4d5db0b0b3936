#include "rtl/WeakRef.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace velmar {
namespace {

struct Target : TacWeakTarget {
    int Value = 0;
};

// A target that lets its handles go before it is gone, as the syntax-tree nodes do.
struct EarlyTarget : TacWeakTarget {
    ~EarlyTarget() override { ReleaseWeakRefs(); }
};

TEST(WeakRefTest, EveryHandleReadsNullOnceTheTargetIsGoneWhateverWayItWasMade) {
    // The targets are ended in place, so the handles' pointers still point into live storage.
    std::optional<Target> target(std::in_place);
    TacWeakRef<Target> made(&*target);
    TacWeakRef<Target> copied(made);
    TacWeakRef<Target> assigned;
    assigned = copied;
    TacWeakRef<TacWeakTarget> converted(made);
    TacWeakRef<Target> moveSource(&*target);
    TacWeakRef<Target> moved(std::move(moveSource));
    EXPECT_EQ(moveSource.Get(), nullptr);
    for (const TacWeakRef<Target>* handle : {&made, &copied, &assigned, &moved}) EXPECT_EQ(handle->Get(), &*target);
    EXPECT_EQ(converted.Get(), &*target);

    target.reset();
    for (const TacWeakRef<Target>* handle : {&made, &copied, &assigned, &moved}) {
        EXPECT_EQ(handle->Get(), nullptr);
        EXPECT_FALSE(*handle);
    }
    EXPECT_EQ(converted.Get(), nullptr);
    // Handles made and copied after the target went still read null.
    TacWeakRef<Target> late(copied);
    EXPECT_EQ(late.Get(), nullptr);
}

TEST(WeakRefTest, HandlesFollowReassignmentAndResetAndTargetsLiveOnWithoutThem) {
    Target first;
    std::optional<Target> second(std::in_place);
    TacWeakRef<Target> handle(&first);
    {
        std::vector<TacWeakRef<Target>> copies(3, handle);
        handle = &*second;
        EXPECT_EQ(copies[2].Get(), &first);
    }
    EXPECT_EQ(handle.Get(), &*second);
    EXPECT_TRUE(handle == &*second);
    second.reset();
    EXPECT_EQ(handle.Get(), nullptr);
    handle = &first;
    handle.Reset();
    EXPECT_EQ(handle.Get(), nullptr);
    // A handle made after all others went gets a working lifeline again.
    TacWeakRef<Target> again(&first);
    EXPECT_EQ(again.Get(), &first);
}

TEST(WeakRefTest, ACopyIsANewTargetAndAnEarlyReleaseReadsNullBeforeTheTargetGoes) {
    Target original;
    original.Value = 1;
    TacWeakRef<Target> toOriginal(&original);
    std::optional<Target> copy(original);
    EXPECT_EQ(copy->Value, 1);
    *copy = original;
    TacWeakRef<Target> toCopy(&*copy);
    copy.reset();
    EXPECT_EQ(toCopy.Get(), nullptr);
    EXPECT_EQ(toOriginal.Get(), &original);

    std::optional<EarlyTarget> early(std::in_place);
    TacWeakRef<EarlyTarget> toEarly(&*early);
    early.reset();
    EXPECT_EQ(toEarly.Get(), nullptr);
}

} // namespace
} // namespace velmar
