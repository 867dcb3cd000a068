#pragma once
// The main window's input beyond its controls' own: the right button and the
// menu keys open the window's menu, the window's keys run through Keys, and
// the window's bare surface is its handle for dragging.

#include <QPoint>
#include <QPointer>
#include <functional>

#include "ui/input/Keys.h"

class QEvent;
class QMouseEvent;
class QObject;
class QWidget;

namespace velmora::ui {

class WindowInput {
  public:
    explicit WindowInput(QWidget* window);

    // What the window's keys reach.
    KeyBindings keys;
    // Opens the window's menu at a screen point; over: the control it was asked
    // for, none on the window's own surface.
    std::function<void(const QPoint& globalPos, const QWidget* over)> openMenu;

    // An event of the whole application, as its event filter sees it; true
    // when it was the window's and used.
    bool filter(QObject* watched, QEvent* event);

    // The window's own mouse events.
    void press(QMouseEvent* event);
    void move(QMouseEvent* event);
    void release(QMouseEvent* event);

  private:
    bool owns(const QObject* object) const;

    QWidget* m_window;
    QPointer<QWidget> m_rightPressedOn;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

}  // namespace velmora::ui
