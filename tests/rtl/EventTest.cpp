/*
 * Checks the order in which MulticastEvent calls its handlers and what happens when they change
 * the event, raise it again or throw while it is running. Handlers leave a trace, mostly letters
 * in a string, and comparing it after each raise shows who ran and when. Add returns a token,
 * which is the only handle the tests use for removal.
 */
#include "rtl/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace velmar {
namespace {

TEST(MulticastEventTest, CallsHandlersInOrderWithSharedReferenceArguments) {
    MulticastEvent<const std::string&, bool&> event;
    std::string log;
    event.Add([&](const std::string& text, bool&) { log += "1" + text; });
    event.Add([&](const std::string&, bool& cancel) { cancel = true; });
    // Logs "3cancelled" only if the flag set by the second handler reached this one, which proves
    // that the bool is passed on by reference and not copied for each handler.
    event.Add([&](const std::string& text, bool& cancel) { log += cancel ? "3cancelled" + text : "3" + text; });
    bool cancel = false;
    event("x", cancel);
    EXPECT_EQ(log, "1x3cancelledx");
    EXPECT_TRUE(cancel);
}

TEST(MulticastEventTest, RemovesByTokenAndNeverReusesTokens) {
    MulticastEvent<> event;
    std::string log;
    const EventToken a = event.Add([&] { log += "a"; });
    const EventToken b = event.Add([&] { log += "b"; });
    event.Remove(a);
    // Removing a token twice, or one that was not handed out here, does nothing. The new handler
    // must not get the freed token, or a late Remove(a) would take away c.
    event.Remove(a);
    event.Remove(12345);
    const EventToken c = event.Add([&] { log += "c"; });
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(event.Count(), 2);
    event();
    EXPECT_EQ(log, "bc");
}

// Handlers a, b and c log their letter; during the first raise one of them runs an action on the
// event. The second raise shows what is left.
struct ChangeWhileRunningCase {
    const char* Name;
    int Actor;
    void (*Action)(MulticastEvent<>& event, const std::vector<EventToken>& handlerTokens);
    const char* FirstRaise;
    const char* SecondRaise;
};

class ChangeWhileRunningTest : public testing::TestWithParam<ChangeWhileRunningCase> {};

TEST_P(ChangeWhileRunningTest, AffectsOnlyWhatHasNotRunYet) {
    MulticastEvent<> event;
    std::string log;
    std::vector<EventToken> tokens;
    // Limits the action to one run. It is set before the action is called because
    // RemoveCAndRaiseAgain enters this same handler again and would otherwise recurse without end.
    bool acted = false;
    for (int i = 0; i < 3; ++i) {
        // The index is copied since the loop variable changes, while the token list is captured by
        // reference so that the action sees all three tokens.
        tokens.push_back(event.Add([&, i] {
            log += static_cast<char>('a' + i);
            if (i == GetParam().Actor && !acted) {
                acted = true;
                GetParam().Action(event, tokens);
            }
        }));
    }
    event();
    EXPECT_EQ(log, GetParam().FirstRaise);
    log.clear();
    event();
    EXPECT_EQ(log, GetParam().SecondRaise);
}

void RemoveA(MulticastEvent<>& event, const std::vector<EventToken>& ids) { event.Remove(ids[0]); }

void RemoveB(MulticastEvent<>& event, const std::vector<EventToken>& ids) { event.Remove(ids[1]); }

void ClearAll(MulticastEvent<>& event, const std::vector<EventToken>&) { event.Clear(); }

// The added handler logs nothing, so this case shows only that adding during a raise leaves the
// three existing handlers undisturbed.
void AddOne(MulticastEvent<>& event, const std::vector<EventToken>&) {
    event.Add([] {});
}

void RemoveCAndRaiseAgain(MulticastEvent<>& event, const std::vector<EventToken>& ids) {
    event.Remove(ids[2]);
    event();
}

// In RaiseAgain, a logs, removes c and raises: the inner raise logs a and b, then the outer one
// goes on with b, giving "aabb". The removed c runs in neither.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeWhileRunningTest,
                         testing::Values(ChangeWhileRunningCase{"RemoveLater", 0, RemoveB, "ac", "ac"},
                                         ChangeWhileRunningCase{"RemoveItself", 1, RemoveB, "abc", "ac"},
                                         ChangeWhileRunningCase{"RemoveEarlier", 2, RemoveA, "abc", "bc"},
                                         ChangeWhileRunningCase{"ClearAll", 0, ClearAll, "a", ""},
                                         ChangeWhileRunningCase{"AddOne", 0, AddOne, "abc", "abc"},
                                         ChangeWhileRunningCase{"RaiseAgain", 0, RemoveCAndRaiseAgain, "aabb", "ab"}),
                         [](const auto& c) { return c.param.Name; });

TEST(MulticastEventTest, HandlerAddedWhileRunningIsCalledAsTheOrderSays) {
    for (const auto& [order, firstRaise, secondRaise] :
         {std::tuple{MulticastEventOrder::CallsHandlersFromNextRaise, "a", "aanew"},
          std::tuple{MulticastEventOrder::CallsHandlersAddedWhileRaising, "anew", "anewanew"}}) {
        MulticastEvent<> event(order);
        std::string log;
        event.Add([&] {
            log += "a";
            // The log equals "a" only during the first raise, so just one handler is added. By
            // default it waits for the next raise, "a" then "aanew"; with the other order it runs
            // at once, "anew".
            if (log == "a") event.Add([&] { log += "new"; });
        });
        event();
        EXPECT_EQ(log, firstRaise);
        event();
        EXPECT_EQ(log, secondRaise);
    }
}

TEST(MulticastEventTest, ThrowingHandlerLeavesEventUsable) {
    MulticastEvent<int> event;
    std::vector<int> seen;
    const EventToken thrower = event.Add([](int value) {
        if (value == 1) throw std::runtime_error("boom");
    });
    event.Add([&](int value) { seen.push_back(value); });
    // The exception reaches the caller and ends the raise before the second handler, so 1 is
    // missing from seen.
    EXPECT_THROW(event(1), std::runtime_error);
    event.Remove(thrower);
    event(2);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(event.Count(), 1);
}

} // namespace
} // namespace velmar
