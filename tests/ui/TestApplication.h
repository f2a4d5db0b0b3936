#pragma once

#include <QApplication>

namespace velmar::test {

// The one application object of a GUI test process, made on first use (not while tests are listed). It is
// never destroyed: destroying it among the static objects at exit crashes inside Qt.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "velmar-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

} // namespace velmar::test
