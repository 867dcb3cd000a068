#include "ui/a11y/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>

#include "ui/widgets/TArrowLabel.h"
#include "ui/widgets/TGlyphButton.h"
#include "ui/widgets/TPanel.h"

namespace velmora::ui {
namespace {

constexpr char kCheckedProperty[] = "velmoraAccessibleChecked";
constexpr char kPressableProperty[] = "velmoraPressable";

// Presses arrive from the bus inside a call that waits for its reply; a press
// that opens a modal window must not hold that reply, so it runs afterwards.
template <typename Press>
void pressLater(QObject* context, Press press) {
    QMetaObject::invokeMethod(context, press, Qt::QueuedConnection);
}

// While a modal window is open the others take no clicks, from a screen reader either.
bool blockedByModal(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && widget->window() != modal;
}

// A left click in the middle of a widget, as the window system would deliver
// it, for widgets whose click is read from the mouse by their window.
void postClick(QWidget* widget) {
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(
            widget, new QMouseEvent(type, local, global, Qt::LeftButton, held, Qt::NoModifier));
    }
}

// The glyph buttons: push buttons, the pin a toggle; a press clicks without
// taking the focus, as the mouse does.
class GlyphButtonAccessible : public QAccessibleWidget {
  public:
    explicit GlyphButtonAccessible(TGlyphButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        if (button()->glyph() == Glyph::Pin) {
            state.checkable = true;
            state.checked = state.pressed = button()->bevelOuter() == BevelCut::Lowered;
        }
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || blockedByModal(widget())) return;
        TGlyphButton* pressed = button();
        pressLater(pressed, [pressed] { emit pressed->clicked(); });
    }

  private:
    TGlyphButton* button() const { return static_cast<TGlyphButton*>(widget()); }
};

// A panel that holds controls is a group; one that shows a result, and so is
// described, is a text; the empty frames are decoration.
class PanelAccessible : public QAccessibleWidget {
  public:
    explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel) {}

    QAccessible::Role role() const override {
        if (!widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            return QAccessible::Grouping;
        }
        if (!widget()->accessibleDescription().isEmpty()) return QAccessible::StaticText;
        return QAccessible::Client;
    }
    // A result reads what it shows, even while empty, never its label's text.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && role() == QAccessible::StaticText) {
            return static_cast<TPanel*>(widget())->caption();
        }
        return QAccessibleWidget::text(t);
    }
};

// The program's own windows; one with a pop-up menu offers to show it, as the
// menu key does, and holds it as its last child while it is open: Qt leaves
// pop-ups out of the application's windows, where nothing could reach them.
class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + (openMenu() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        if (QMenu* menu = openMenu(); menu && index == QAccessibleWidget::childCount()) {
            return QAccessible::queryAccessibleInterface(menu);
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (QMenu* menu = openMenu(); menu && child && child->object() == menu) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override {
        return menu() ? QStringList{showMenuAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (name != showMenuAction() || !menu() || blockedByModal(widget())) return;
        QWidget* window = widget();
        QCoreApplication::postEvent(window,
                                    new QContextMenuEvent(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                                          window->mapToGlobal(QPoint(0, 0))));
    }

  private:
    QMenu* menu() const {
        return widget()->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    }
    QMenu* openMenu() const {
        QMenu* shown = menu();
        return shown && shown->isVisible() ? shown : nullptr;
    }
};

// Something drawn that a click acts on: a button for a screen reader.
class PressableAccessible : public QAccessibleWidget {
  public:
    PressableAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && !blockedByModal(widget())) postClick(widget());
    }
};

// Qt's own menu items read QAction's check state, which the menu also draws;
// these read the state kept for assistive technology, and a press closes the
// menu before the item acts, as a click does.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItemAccessible(QMenu* menu, QAction* action) : m_menu(menu), m_action(action) {}

    bool isValid() const override { return m_menu && m_action; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override {
        QAccessibleInterface* menu = parent();
        return menu ? menu->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_menu.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
            case QAccessible::Name: {
                QString name = m_action->text();
                name.replace(QLatin1String("&&"), QString(QChar(0x1))).remove(QLatin1Char('&'));
                return name.replace(QChar(0x1), QLatin1Char('&'));
            }
            case QAccessible::Accelerator:
                return m_action->shortcut().toString(QKeySequence::NativeText);
            case QAccessible::Description:
                return m_action->statusTip();
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = m_menu->actionGeometry(m_action);
        return local.translated(m_menu->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.disabled = !m_action->isEnabled();
        state.invisible = !m_action->isVisible() || !m_menu->isVisible();
        state.focusable = !m_action->isSeparator() && m_action->isEnabled();
        state.focused = state.hotTracked = m_menu->activeAction() == m_action;
        const QVariant kept = m_action->property(kCheckedProperty);
        state.checkable = m_action->isCheckable() || kept.isValid();
        state.checked = m_action->isChecked() || kept.toBool();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }
    QStringList actionNames() const override {
        if (!isValid() || m_action->isSeparator() || !m_action->isEnabled()) return {};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (name != pressAction() || actionNames().isEmpty()) return;
        m_menu->hide();
        pressLater(m_action.data(), [action = m_action] {
            if (action && action->isEnabled()) action->trigger();
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

QMenu* menuOf(const QAction* action) {
    for (QObject* owner : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) return menu;
    }
    return nullptr;
}

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        QMenu* menu = menuOf(action);
        return menu ? new MenuItemAccessible(menu, action) : nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (auto* glyph = qobject_cast<TGlyphButton*>(widget)) return new GlyphButtonAccessible(glyph);
    if (auto* panel = qobject_cast<TPanel*>(widget)) return new PanelAccessible(panel);
    if (qobject_cast<TArrowLabel*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (const QVariant role = widget->property(kPressableProperty); role.isValid()) {
        return new PressableAccessible(widget, QAccessible::Role(role.toInt()));
    }
    // The forms derive from QWidget itself, which Qt would show as a filler.
    const Qt::WindowType type = widget->windowType();
    if ((type == Qt::Window || type == Qt::Dialog) &&
        widget->metaObject()->superClass() == &QWidget::staticMetaObject) {
        return new WindowAccessible(widget);
    }
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void makePressable(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kPressableProperty, int(role));
    // An interface made before this (a label's text sets one up) would be kept.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made && made->role() != role) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void setAccessibleChecked(QAction* item, bool checked) {
    const QVariant before = item->property(kCheckedProperty);
    item->setProperty(kCheckedProperty, checked);
    if (before.isValid() && before.toBool() == checked) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
}

bool accessibleChecked(const QAction* item) {
    return item->property(kCheckedProperty).toBool();
}

QString profitDescription(bool gain) {
    return gain ? QStringLiteral("Прибыль, прибыль") : QStringLiteral("Прибыль, убыток или ноль");
}

}  // namespace velmora::ui
