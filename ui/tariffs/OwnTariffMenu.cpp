/*
 * Builds the own-tariff items of a popup and places them in it. rebuild() turns each settings
 * place that holds a usable tariff into three actions: a choice item, an edit entry and a removal
 * entry, each reporting its place through a signal. aboutToShow inserts the items before m_before,
 * and aboutToHide takes them out again, with m_attached guarding against a double insert or
 * removal. rebuild() detaches first and attaches again only if the menu was open, so a rebuild
 * while the menu shows leaves it whole.
 */
#include "ui/tariffs/OwnTariffMenu.h"

#include <QAction>
#include <QMenu>

#include "ui/roster/MenuRoster.h"

namespace velmora::ui {
namespace {

// A string_view need not end in a nul, so its length is passed along with the data.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

OwnTariffMenu::OwnTariffMenu(QMenu* popup, QAction* before, QObject* parent)
    : QObject(parent), m_popup(popup), m_before(before) {
    m_add = new QAction(fromUtf8(kOwnTariffAdd.caption), this);
    m_add->setObjectName(fromUtf8(kOwnTariffAdd.name));
    connect(m_add, &QAction::triggered, this, &OwnTariffMenu::addRequested);
    // A submenu each, its item named after it.
    for (auto [menu, row] :
         {std::pair{&m_edit, kOwnTariffEdit}, std::pair{&m_remove, kOwnTariffRemove}}) {
        *menu = new QMenu(fromUtf8(row.caption), popup);
        (*menu)->setObjectName(fromUtf8(row.name));
        (*menu)->menuAction()->setObjectName(fromUtf8(row.name) + QStringLiteral("Item"));
    }
    connect(popup, &QMenu::aboutToShow, this, &OwnTariffMenu::attach);
    connect(popup, &QMenu::aboutToHide, this, &OwnTariffMenu::detach);
}

// A linear search over the usable places; nullptr when the place is out of range, empty or holds
// an unusable tariff, since those get no item.
QAction* OwnTariffMenu::item(int place) const {
    for (const Item& item : m_items) {
        if (item.place == place) return item.action;
    }
    return nullptr;
}

void OwnTariffMenu::attach() {
    if (m_attached) return;
    m_attached = true;
    for (const Item& item : m_items) m_popup->insertAction(m_before, item.action);
    m_popup->insertAction(m_before, m_add);
    // With no own tariffs the edit and remove submenus stay out, leaving only the add item.
    if (m_items.empty()) return;
    m_popup->insertAction(m_before, m_edit->menuAction());
    m_popup->insertAction(m_before, m_remove->menuAction());
}

void OwnTariffMenu::detach() {
    if (!m_attached) return;
    m_attached = false;
    for (const Item& item : m_items) m_popup->removeAction(item.action);
    m_popup->removeAction(m_add);
    // The submenus are taken out even when attach() left them out for want of items;
    // QWidget::removeAction ignores an action the widget does not hold.
    m_popup->removeAction(m_edit->menuAction());
    m_popup->removeAction(m_remove->menuAction());
}

void OwnTariffMenu::rebuild(const Settings& settings) {
    // Kept before detach(), which clears the flag.
    const bool attached = m_attached;
    detach();
    // Later, not now: the removal item that asked for this rebuild is still emitting.
    for (const Item& item : m_items) item.action->deleteLater();
    m_items.clear();
    for (QMenu* submenu : {m_edit, m_remove}) {
        for (QAction* entry : submenu->actions()) {
            submenu->removeAction(entry);
            entry->deleteLater();
        }
    }
    // place counts every array entry from 1, unusable ones too, so an item's place matches the
    // settings' index across a gap: with entries bad, good, the one item is place 2, named Own2.
    int place = 0;
    for (const Settings::Place& entry : settings.places()) {
        ++place;
        if (!entry.tariff) continue;
        const QString caption = QString::fromStdString(OwnTariffCaption(*entry.tariff));
        auto* action = new QAction(caption, this);
        action->setObjectName(Settings::startupKeyText(place));
        connect(action, &QAction::triggered, this, [this, place] { emit chosen(place); });
        m_items.push_back({place, action});
        QAction* edit = m_edit->addAction(caption + QStringLiteral("…"));
        edit->setObjectName(QStringLiteral("Edit") + Settings::startupKeyText(place));
        connect(edit, &QAction::triggered, this, [this, place] { emit editRequested(place); });
        QAction* removal = m_remove->addAction(caption);
        removal->setObjectName(QStringLiteral("Remove") + Settings::startupKeyText(place));
        connect(removal, &QAction::triggered, this, [this, place] { emit removeRequested(place); });
    }
    // Add is greyed out once all places are taken; the items are rebuilt either way.
    m_add->setEnabled(settings.canAdd());
    if (attached) attach();
}

}  // namespace velmora::ui
