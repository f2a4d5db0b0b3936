#pragma once

#include "ui/GuardedApplication.h"

#include <gtest/gtest.h>

namespace velmar::test {

// What the test application does with an error that left an event handler: the test running then fails.
inline void FailTheRunningTest(const std::exception& error) {
    ADD_FAILURE() << "An error left an event handler: " << error.what();
}

// The one application object of a GUI test process, made on first use (not while tests are listed). It is
// never destroyed: destroying it among the static objects at exit crashes inside Qt. An error that leaves an
// event handler is caught by the application's net, as in the program, and fails the test running then.
inline GuardedApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "velmar-tests";
    static char* argv[] = {name, nullptr};
    static GuardedApplication* application = [] {
        auto* made = new GuardedApplication(argc, argv);
        made->SetErrorReport(FailTheRunningTest);
        return made;
    }();
    return *application;
}

} // namespace velmar::test
