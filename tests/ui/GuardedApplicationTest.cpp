#include "ui/GuardedApplication.h"

#include "rtl/Exception.h"
#include "ui/TestApplication.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmar {
namespace {

// A timer whose callback raises, of any kind of error: the application's net shows the message once the
// event is over, and the timers after it still run.
TEST(GuardedApplicationTest, AnErrorLeavingATimerIsShownAndTheProgramGoesOn) {
    GuardedApplication& application = test::TestApplication();
    const struct {
        const char* name;
        std::function<void()> raise;
        std::string shown;
    } cases[] = {
        {"the program's own error", [] { throw EDatabaseError("Lost connection to the server"); },
         "Lost connection to the server"},
        {"an error of no known kind", [] { throw 42; }, "An unexpected error ended the action."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown;
        application.SetErrorReport([&shown](const std::exception& error) { shown.push_back(error.what()); });
        QWidget window;
        bool later = false;
        QTimer::singleShot(0, &window, c.raise);
        QTimer::singleShot(0, &window, [&later] { later = true; });
        for (int turn = 0; turn < 5 && (shown.empty() || !later); ++turn) QApplication::processEvents();
        application.SetErrorReport(test::FailTheRunningTest);
        EXPECT_EQ(shown, std::vector<std::string>{c.shown});
        EXPECT_TRUE(later);
    }
}

} // namespace
} // namespace velmar
