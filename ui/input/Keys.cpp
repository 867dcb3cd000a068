#include "ui/input/Keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "ui/input/ResultCopy.h"
#include "ui/roster/KeyRoster.h"

namespace velmora::ui {
namespace {

Qt::KeyboardModifiers modifiersOf(const QKeyEvent& key) {
    return key.modifiers() & ~Qt::KeypadModifier;
}

int functionKey(const KeyRow& row) {
    return Qt::Key_F1 + row.function - 1;
}

bool isLatinLetter(int key) {
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

bool isLetter(const QKeyEvent& key, const LetterKey& letter) {
    // Qt names a letter key by its capital; a lower case is taken as well.
    const int code = key.key() >= 0 && key.key() <= 0x10FFFF
                         ? int(QChar::toUpper(char32_t(key.key())))
                         : key.key();
    if (code == letter.latin || code == int(letter.cyrillic)) return true;
    // Only on a layout of another script does the physical key decide, so
    // that a Latin layout's own letters keep their meaning.
    return !isLatinLetter(code) && key.nativeScanCode() != 0 &&
           key.nativeScanCode() == letter.xkbKeycode;
}

// An error box that a press opens takes the focus; it comes back to the
// control the key was pressed on, ready for the next Enter.
void pressKeepingFocus(QWidget* target, const std::function<void()>& press) {
    press();
    if (target->isVisible() && QApplication::focusWidget() != target) {
        target->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace

std::optional<Handler> windowCommandFor(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = modifiersOf(key);
    for (const KeyRow& row : kKeyRoster) {
        const bool found = row.letter.latin
                               ? modifiers == Qt::ControlModifier && isLetter(key, row.letter)
                               : modifiers == Qt::NoModifier && key.key() == functionKey(row);
        if (found) return row.handler;
    }
    return std::nullopt;
}

QKeySequence shortcutOf(Handler handler) {
    const KeyRow* row = keyRow(handler);
    if (!row) return {};
    if (!row->letter.latin) return QKeySequence(functionKey(*row));
    return QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(row->letter.latin)));
}

bool isEnterKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           modifiersOf(key) == Qt::NoModifier;
}

bool isCopyKey(const QKeyEvent& key) {
    return key.matches(QKeySequence::Copy) ||
           (modifiersOf(key) == Qt::ControlModifier && isLetter(key, kCopyKey));
}

bool closesAbout(const QKeyEvent& key) {
    return (isEnterKey(key) || key.key() == Qt::Key_Escape || key.key() == Qt::Key_Space) &&
           modifiersOf(key) == Qt::NoModifier;
}

bool handleKey(const KeyBindings& bindings, QWidget* target, const QKeyEvent& key) {
    if (const std::optional<Handler> command = windowCommandFor(key)) {
        if (!bindings.command) return false;
        bindings.command(*command);
        return true;
    }
    const bool space = key.key() == Qt::Key_Space && modifiersOf(key) == Qt::NoModifier;
    if (isEnterKey(key) || space) {
        // Pressed here rather than on the release, so that the focus comes back
        // after an error box as it does for Return; a held Space presses once.
        for (QAbstractButton* button : bindings.buttons) {
            if (button != target) continue;
            if (!key.isAutoRepeat()) pressKeepingFocus(button, [button] { button->click(); });
            return true;
        }
    }
    if (isEnterKey(key)) {
        for (const auto& [control, press] : bindings.enterPresses) {
            if (control != target) continue;
            if (press) pressKeepingFocus(target, press);
            return true;
        }
        return false;
    }
    const auto& copyable = bindings.copyable;
    if (isCopyKey(key) && std::find(copyable.begin(), copyable.end(), target) != copyable.end()) {
        const QString text = bindings.shownText(target);
        if (!text.isEmpty()) copyToClipboard(text);
        return true;
    }
    return false;
}

}  // namespace velmora::ui
