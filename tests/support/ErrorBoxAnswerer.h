#pragma once
// For window tests: presses OK on each error box the moment it is shown, and
// keeps what it showed, so that a press that fails can be driven like any other.

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <exception>
#include <vector>

class ErrorBoxAnswerer : public QObject {
  public:
    ErrorBoxAnswerer() { qApp->installEventFilter(this); }
    ~ErrorBoxAnswerer() override { qApp->removeEventFilter(this); }

    // Every box's text, in order; the other fields describe the last box.
    std::vector<QString> texts;
    int shown = 0;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    qsizetype buttons = 0;
    bool onTop = false;
    // A box was shown while the error it tells of was still being handled.
    bool shownInsideCatch = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() != QEvent::Show || !box ||
            box->objectName() != QLatin1String("ErrorBox")) {
            return false;
        }
        texts.push_back(box->text());
        ++shown;
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        format = box->textFormat();
        buttons = box->buttons().size();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        shownInsideCatch |= std::current_exception() != nullptr;
        QPointer<QMessageBox> guard(box);
        QMetaObject::invokeMethod(
            box,
            [guard] {
                if (guard) guard->button(QMessageBox::Ok)->click();
            },
            Qt::QueuedConnection);
        return false;
    }
};
