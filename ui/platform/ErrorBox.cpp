#include "ui/platform/ErrorBox.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include "calc/Errors.h"
#include "ui/platform/ApplicationTitle.h"

namespace velmora::ui {

void showErrorBox(QWidget* owner, const std::string& message, bool stayOnTop) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    QString text = QString::fromStdString(velmora::ErrorBoxText(message));
    // Laying out a pasted megabyte takes the box seconds: show the two ends.
    constexpr qsizetype kShownHead = 200;
    constexpr qsizetype kShownTail = 60;
    if (text.size() > kShownHead + 1 + kShownTail) {
        text = text.left(kShownHead) + QChar(0x2026) + text.right(kShownTail);
    }
    // Plain text always: the message may quote whatever the user typed.
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text,
                    QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    if (stayOnTop) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

}  // namespace velmora::ui
