#pragma once
// The one main of the window tests:
//
//   VELMORA_WINDOW_TEST_MAIN(Unit1Test)
//
// The C locale, so that the tests type and read "." as the separator whatever
// the machine's; the settings in a temporary XDG_CONFIG_HOME, set before Qt
// reads it. The platform (offscreen) comes from the test's environment.

#include <QApplication>
#include <QtTest>

#include "tests/support/TemporaryConfigHome.h"

// A test that shows a user's own separator names that user's locale instead.
template <typename Test>
int runWindowTest(int argc, char** argv, const char* locale = "C") {
    qputenv("LC_ALL", locale);
    qputenv("LANG", locale);
    const TemporaryConfigHome configHome;
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

#define VELMORA_WINDOW_TEST_MAIN(Test)          \
    int main(int argc, char** argv) {           \
        return runWindowTest<Test>(argc, argv); \
    }
