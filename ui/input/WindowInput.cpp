/*
 * Turns the main window's raw input into its menu, its key bindings and its drag. filter sees
 * every event of the application and takes right presses and releases, context-menu requests and
 * key presses bound for this window's widgets. press, move and release move the window by its bare
 * surface. A right press on a control is held in m_rightPressedOn until its release. openMenu is
 * called unchecked, so it must be set before events arrive.
 */
#include "ui/input/WindowInput.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace velmora::ui {

WindowInput::WindowInput(QWidget* window) : m_window(window) {}

bool WindowInput::owns(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->window() == m_window;
}

bool WindowInput::filter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Double clicks count too, so a quick second right click also opens the menu.
            if (mouse->button() != Qt::RightButton || !owns(watched)) break;
            // On the window's own surface the menu opens at once; anywhere
            // else it waits for the release.
            if (watched == m_window) {
                openMenu(mouse->globalPosition().toPoint(), nullptr);
            } else {
                // Held as a QPointer, a control destroyed before the release reads as null and
                // opens nothing.
                m_rightPressedOn = static_cast<QWidget*>(watched);
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton || !owns(watched)) break;
            if (QWidget* pressed = m_rightPressedOn) {
                m_rightPressedOn = nullptr;
                // A line edit takes the focus first, as a left click would give it.
                if (qobject_cast<QLineEdit*>(pressed)) pressed->setFocus(Qt::MouseFocusReason);
                openMenu(mouse->globalPosition().toPoint(), pressed);
            }
            return true;
        }
        case QEvent::ContextMenu: {
            if (!owns(watched)) break;
            // No control shows a menu of its own; from the keyboard the window's
            // menu opens at its top-left corner.
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
                openMenu(m_window->mapToGlobal(QPoint(0, 0)), static_cast<QWidget*>(watched));
            }
            // Requests made by the mouse are swallowed without opening, since the press or release
            // has already opened the menu.
            return true;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool shiftF10 =
                key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
            if (!owns(watched)) break;
            if (shiftF10 || key->key() == Qt::Key_Menu) {
                openMenu(m_window->mapToGlobal(QPoint(0, 0)), static_cast<QWidget*>(watched));
                return true;
            }
            // Keys that handleKey does not use fall through to the widget.
            if (handleKey(keys, static_cast<QWidget*>(watched), *key)) return true;
            break;
        }
        default:
            break;
    }
    return false;
}

void WindowInput::press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The window's own surface is its handle: let the window manager move it,
    // or follow the pointer where there is none.
    if (QWindow* window = m_window->windowHandle(); window && window->startSystemMove()) return;
    // Grabbing at (500, 300) a window at (450, 280) keeps (50, 20), so the pointer at (600, 350)
    // puts the window at (550, 330).
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - m_window->pos();
}

void WindowInput::move(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        m_window->move(event->globalPosition().toPoint() - m_dragOffset);
    }
}

void WindowInput::release(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_dragging = false;
}

}  // namespace velmora::ui
