/*
 * Adds a copy item and a separator to the top of a menu for a given result, and removes them again
 * once the menu hides. offer() always withdraws first, so the pair never appears twice. Empty text
 * leaves the menu without them. The item copies the text it was last offered, which is kept in
 * m_text.
 */
#include "ui/input/ResultCopy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "ui/roster/MenuRoster.h"

namespace velmora::ui {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

ResultCopy::ResultCopy(QMenu* menu)
    : QObject(menu), m_menu(menu), m_item(new QAction(this)), m_separator(new QAction(this)) {
    m_item->setObjectName(fromUtf8(menuRow(MenuEntry::CopyResult).name));
    m_separator->setObjectName(fromUtf8(kCopySeparatorName));
    m_separator->setSeparator(true);
    connect(m_item, &QAction::triggered, this, [this] { copyToClipboard(m_text); });
    // Queued, so that a chosen item is triggered before it leaves the menu; a
    // menu opened again meanwhile keeps what its own offer gave it.
    connect(
        m_menu, &QMenu::aboutToHide, this,
        [this] {
            if (!m_menu->isVisible()) withdraw();
        },
        Qt::QueuedConnection);
}

void ResultCopy::offer(const QString& text) {
    // Removes an earlier offer, including one made while the menu was open.
    withdraw();
    if (text.isEmpty()) return;
    m_text = text;
    m_item->setText(fromUtf8(menuRow(MenuEntry::CopyResult).caption) + QLatin1Char(' ') + text);
    // On an empty menu value(0) is null, and inserting before null appends.
    QAction* first = m_menu->actions().value(0);
    m_menu->insertAction(first, m_item);
    m_menu->insertAction(first, m_separator);
}

void ResultCopy::withdraw() {
    m_menu->removeAction(m_item);
    m_menu->removeAction(m_separator);
}

void copyToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    // Also fills the primary selection where there is one, so a middle-click pastes the same text.
    if (clipboard->supportsSelection()) clipboard->setText(text, QClipboard::Selection);
}

}  // namespace velmora::ui
