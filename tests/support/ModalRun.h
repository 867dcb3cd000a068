#pragma once
// For window tests: runs `inside` from within the About window's modal loop,
// once it is shown; `inside` should close the window. A loop that does not
// end is closed after ten seconds and reported as hung, so that a key or a
// click that wrongly keeps the window open fails the test instead of hanging.
//
//   const ModalRun run = showModalRunning(about, [&] { about.Image1Click(); });
//   QVERIFY(run.ok());

#include <QTimer>
#include <QtTest>
#include <functional>

#include "ui/about/Unit2.h"

struct ModalRun {
    int result = -1;
    bool exposed = false;
    bool hung = false;
    bool ok() const { return exposed && !hung; }
};

inline ModalRun showModalRunning(velmora::ui::TForm2& form, std::function<void()> inside) {
    ModalRun run;
    QTimer::singleShot(0, &form, [&form, &run, inside] {
        run.exposed = QTest::qWaitForWindowExposed(&form);
        inside();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        run.hung = true;
        form.close();
    });
    watchdog.start(10000);
    run.result = form.showModal();
    return run;
}
