#include "ui/input/Keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "ui/input/ResultCopy.h"

namespace velmora::ui {
namespace {

// A letter key as a Latin and a Russian layout label it, and its keycode as
// X11 and Wayland deliver it (the evdev code plus 8), for other layouts.
struct LetterKey {
    int latin;
    int cyrillic;
    quint32 xkbKeycode;
};

constexpr LetterKey kKeyQ = {Qt::Key_Q, 0x0419, 24};  // Й
constexpr LetterKey kKeyR = {Qt::Key_R, 0x041A, 27};  // К
constexpr LetterKey kKeyT = {Qt::Key_T, 0x0415, 28};  // Е
constexpr LetterKey kKeyC = {Qt::Key_C, 0x0421, 54};  // С
constexpr LetterKey kKeyM = {Qt::Key_M, 0x042C, 58};  // Ь
constexpr LetterKey kKeyL = {Qt::Key_L, 0x0414, 46};  // Д

struct CtrlLetter {
    WindowCommand command;
    LetterKey letter;
};

constexpr CtrlLetter kCtrlLetters[] = {{WindowCommand::SwitchMode, kKeyR},
                                       {WindowCommand::StayOnTop, kKeyT},
                                       {WindowCommand::Minimise, kKeyM},
                                       {WindowCommand::Exit, kKeyQ},
                                       {WindowCommand::PositionSize, kKeyL}};

Qt::KeyboardModifiers modifiersOf(const QKeyEvent& key) {
    return key.modifiers() & ~Qt::KeypadModifier;
}

bool isLatinLetter(int key) {
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

bool isLetter(const QKeyEvent& key, const LetterKey& letter) {
    // Qt names a letter key by its capital; a lower case is taken as well.
    const int code = key.key() >= 0 && key.key() <= 0x10FFFF
                         ? int(QChar::toUpper(char32_t(key.key())))
                         : key.key();
    if (code == letter.latin || code == letter.cyrillic) return true;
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

std::optional<WindowCommand> windowCommandFor(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = modifiersOf(key);
    if (key.key() == Qt::Key_F1 && modifiers == Qt::NoModifier) return WindowCommand::About;
    if (modifiers != Qt::ControlModifier) return std::nullopt;
    for (const CtrlLetter& shortcut : kCtrlLetters) {
        if (isLetter(key, shortcut.letter)) return shortcut.command;
    }
    return std::nullopt;
}

QKeySequence shortcutOf(WindowCommand command) {
    if (command == WindowCommand::About) return QKeySequence(Qt::Key_F1);
    for (const CtrlLetter& shortcut : kCtrlLetters) {
        if (shortcut.command == command) {
            return QKeySequence(
                QKeyCombination(Qt::ControlModifier, Qt::Key(shortcut.letter.latin)));
        }
    }
    return {};
}

bool isEnterKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           modifiersOf(key) == Qt::NoModifier;
}

bool isCopyKey(const QKeyEvent& key) {
    return key.matches(QKeySequence::Copy) ||
           (modifiersOf(key) == Qt::ControlModifier && isLetter(key, kKeyC));
}

bool closesAbout(const QKeyEvent& key) {
    return (isEnterKey(key) || key.key() == Qt::Key_Escape || key.key() == Qt::Key_Space) &&
           modifiersOf(key) == Qt::NoModifier;
}

bool handleKey(const KeyBindings& bindings, QWidget* target, const QKeyEvent& key) {
    if (const std::optional<WindowCommand> command = windowCommandFor(key)) {
        if (const auto found = bindings.commands.find(*command); found != bindings.commands.end()) {
            found->second();
            return true;
        }
        return false;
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
