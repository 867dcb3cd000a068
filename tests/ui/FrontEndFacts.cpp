// What the desktop window shows and does, for the page's tests to hold the
// page against (tests/web/page/frontends.test.js): Popup1's items in order at
// rest and over a result, and for each edit of the control table the results
// that Return in it fills.
// usage: desktop_facts COPY_FROM NAME=TEXT...   (QT_QPA_PLATFORM=offscreen)
//   COPY_FROM: the result the second menu is opened over, after Return in the
//   first edit; NAME=TEXT: what each edit holds before its Return.

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <cstdio>
#include <map>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/TemporaryConfigHome.h"
#include "ui/main/Layout.h"
#include "ui/roster/KeyRoster.h"
#include "ui/roster/ModeRoster.h"

namespace {

using namespace velmora::ui;

void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

QWidget* control(TForm1& form, const char* name) {
    return form.findChild<QWidget*>(QString::fromLatin1(name));
}

// The menu as it opens, over a control or over nothing.
QJsonArray menuItems(TForm1& form, QWidget* over) {
    form.openPopup(form.mapToGlobal(QPoint(0, 0)), over);
    QJsonArray items;
    for (QAction* action : form.Popup1->actions()) {
        if (!action->isVisible()) continue;
        items.append(QJsonObject{
            {"name", action->objectName()},
            {"separator", action->isSeparator()},
            {"caption", action->text()},
            {"keys", action->shortcut().toString(QKeySequence::PortableText)},
            {"enabled", action->isEnabled()},
            {"marked", action->font().bold()},
        });
    }
    form.Popup1->close();
    return items;
}

// Shows the mode the edit lies in by the key of the handler that shows it.
void showModeOf(TForm1& form, const ControlSpec& edit) {
    for (const ModeRow& mode : kModeRoster) {
        if (mode.panel != modeOf(edit) || mode.plus == PlusRole::Home) continue;
        const KeyRow* key = keyRow(mode.show);
        pressKey(&form, key->letter.latin, Qt::ControlModifier);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A Russian user's, as the page's tests open it: the copy item shows "100,2002".
    qputenv("LC_ALL", "ru_RU.UTF-8");
    const TemporaryConfigHome configHome;
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: desktop_facts COPY_FROM NAME=TEXT...\n", stderr);
        return 2;
    }
    const QString copyFrom = QString::fromUtf8(argv[1]);
    std::map<QString, QString> texts;
    for (int i = 2; i < argc; ++i) {
        const QString pair = QString::fromUtf8(argv[i]);
        texts[pair.section('=', 0, 0)] = pair.section('=', 1);
    }

    QJsonObject facts;
    QJsonObject enter;
    bool firstEdit = true;
    for (const ControlSpec& row : mainWindowLayout()) {
        if (row.kind != Kind::Edit) continue;
        MainWindowFixture form;
        form.make();
        if (!form.show()) return 1;
        if (firstEdit) facts["menu"] = menuItems(*form, nullptr);
        showModeOf(*form, row);
        for (const auto& [name, text] : texts) {
            if (auto* edit = form->findChild<QLineEdit*>(name)) edit->setText(text);
        }
        QWidget* edit = control(*form, row.name);
        edit->setFocus(Qt::OtherFocusReason);
        pressKey(edit, Qt::Key_Return);
        QJsonArray filled;
        for (const ControlSpec& result : mainWindowLayout()) {
            if (result.result && !form->text(*result.field).empty()) filled.append(result.name);
        }
        enter[QString::fromLatin1(row.name)] = filled;
        if (firstEdit) {
            facts["menuOverResult"] = menuItems(*form, form->findChild<QWidget*>(copyFrom));
        }
        firstEdit = false;
    }
    facts["enter"] = enter;
    std::fputs(QJsonDocument(facts).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}
