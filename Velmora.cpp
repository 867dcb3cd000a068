// The program block: the application object, the two windows, the loop.
#include <QApplication>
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

    Form1 = new TForm1();
    Form2 = new TForm2(Form1);
    Form1->show();
    const int result = QApplication::exec();
    delete Form2;
    delete Form1;
    return result;
}
