// The program block: the application object, the two windows, the loop.
#include <QApplication>
#include <memory>
#include <optional>

#include "ui/about/Unit2.h"
#include "ui/main/Unit1.h"
#include "ui/platform/ApplicationTitle.h"
#include "ui/platform/DisplayGuard.h"
#include "ui/platform/Startup.h"

int main(int argc, char* argv[]) {
    using namespace velmora::ui;
    if (!preparePlatform()) return 1;
    std::optional<DisplayGuard> guard(std::in_place);
    QApplication application(argc, argv);
    guard.reset();
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    setApplicationIcon();

    // One owner each: the program block owns the main window, and the main
    // window, as its Qt parent, the About window, which ends with it.
    const std::unique_ptr<TForm1> mainWindow(new TForm1());
    Form2 = new TForm2(mainWindow.get());
    mainWindow->show();
    return QApplication::exec();
}
