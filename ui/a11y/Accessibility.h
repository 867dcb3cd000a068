#pragma once
// What a screen reader sees of the windows: the drawn controls as the buttons,
// texts and pictures they are, every press reachable through the accessibility
// bus, and the tariff in force checked without a check mark on the screen.

#include <QAccessible>
#include <QString>

class QAction;
class QWidget;

namespace velmora::ui {

// Installs the accessible interfaces of the program's own widgets; once is enough.
void installAccessibility();

// Exposes a widget whose click its window reads from the mouse as a button
// (or a link) whose press is that click: the About window's banner and address.
void makePressable(QWidget* widget, QAccessible::Role role = QAccessible::Button);

// A menu item's checked state as assistive technology reads it; the menu draws
// no check mark for it. setAccessibleChecked(N0051, true) -> N0051 reads "checked".
void setAccessibleChecked(QAction* item, bool checked);
bool accessibleChecked(const QAction* item);

// The profit display's description, by the rule that colours it:
// profitDescription(true) == "Прибыль, прибыль".
QString profitDescription(bool gain);

}  // namespace velmora::ui
