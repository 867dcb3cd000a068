/*
 * Ties the calculator's tariff to the popup. addOptions() adds one action per commission option,
 * and addOwnTariffs() hangs an OwnTariffMenu before a given action and routes its four signals
 * here. choose() and chooseOwn() change the calculator, and showMark() then bolds and checks
 * whatever is in force, reading the calculator for the options. Own-tariff changes go to Settings
 * first, and the menu is then rebuilt from it. addOptions() must run before addOwnTariffs(), which
 * uses m_popup, and both before chooseAtStartup().
 */
#include "ui/tariffs/TariffChoice.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <variant>

#include "ui/a11y/Accessibility.h"
#include "ui/roster/FixedTexts.h"
#include "ui/tariffs/OwnTariffDialog.h"
#include "ui/tariffs/OwnTariffMenu.h"
#include "ui/tariffs/TariffRoster.h"

namespace velmora::ui {
namespace {

// Bold is for the eye and the checked state for assistive tools; only a chosen action becomes the
// popup's default.
void mark(QMenu* popup, QAction* action, bool chosen) {
    QFont font = action->font();
    font.setBold(chosen);
    action->setFont(font);
    setAccessibleChecked(action, chosen);
    if (chosen) popup->setDefaultAction(action);
}

}  // namespace

TariffChoice::TariffChoice(TradeCalculator& calc, QWidget* window)
    : QObject(window), m_calc(calc), m_window(window) {}

void TariffChoice::addOptions(QMenu* popup) {
    m_popup = popup;
    for (const CommissionOption& option : kCommissionOptions) {
        const TariffRow& row = tariffRow(option.item);
        QAction* action = popup->addAction(
            QString::fromUtf8(option.caption.data(), qsizetype(option.caption.size())));
        action->setObjectName(QString::fromLatin1(row.key));
        // The item is copied into the lambda, so each action chooses its own option.
        connect(action, &QAction::triggered, this, [this, item = row.item] { choose(item); });
        m_options.push_back({row.item, action});
    }
}

void TariffChoice::addOwnTariffs(QAction* before) {
    m_own = new OwnTariffMenu(m_popup, before, m_window);
    connect(m_own, &OwnTariffMenu::chosen, this, &TariffChoice::chooseOwn);
    connect(m_own, &OwnTariffMenu::addRequested, this, &TariffChoice::addOwn);
    connect(m_own, &OwnTariffMenu::editRequested, this, &TariffChoice::editOwn);
    connect(m_own, &OwnTariffMenu::removeRequested, this, &TariffChoice::removeOwn);
    // Fills the items from settings that load() must already have read.
    m_own->rebuild(m_settings);
}

QAction* TariffChoice::action(CommissionItem item) const {
    for (const auto& [option, action] : m_options) {
        if (option == item) return action;
    }
    return nullptr;
}

void TariffChoice::chooseAtStartup() {
    // The start option goes first, so some tariff is in force and marked even if the saved own
    // item cannot be found.
    action(kStartCommission)->trigger();
    const StartupChoice choice = m_settings.startup();
    if (const int* place = std::get_if<int>(&choice)) {
        if (QAction* own = m_own->item(*place)) own->trigger();
        return;
    }
    const CommissionItem item = std::get<CommissionItem>(choice);
    // Avoids triggering the start option a second time.
    if (item != kStartCommission) action(item)->trigger();
}

void TariffChoice::choose(CommissionItem item) {
    (m_calc.*tariffRow(item).choose)();
    showMark();
}

void TariffChoice::showMark() {
    for (const auto& [item, action] : m_options) {
        mark(m_popup, action, m_calc.DefaultItem() == item);
    }
    const auto& inForce = m_calc.TariffInForce();
    const bool own = inForce && std::holds_alternative<OwnTariff>(*inForce);
    // Once an option replaces an own tariff, the remembered place is dropped so no own item stays
    // marked.
    if (!own) m_ownInForce.reset();
    for (const auto& [place, action] : m_own->items()) {
        // The calculator holds only the tariff, not its place, so the place recorded by
        // chooseOwn() decides which own item is marked.
        mark(m_popup, action, own && m_ownInForce == place);
    }
}

void TariffChoice::chooseOwn(int place) {
    const auto& places = m_settings.places();
    // Ignores out-of-range and unusable places, including a 0 from a full add().
    if (place < 1 || place > int(places.size()) || !places[std::size_t(place - 1)].tariff) return;
    m_calc.SelectOwnTariff(*places[std::size_t(place - 1)].tariff);
    m_ownInForce = place;
    showMark();
}

bool TariffChoice::ask(OwnTariffDialog& dialog) {
    // The dialog follows the window's stay-on-top flag, else it could open behind the window.
    if (m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    return dialog.exec() == QDialog::Accepted;
}

void TariffChoice::addOwn() {
    if (!m_settings.canAdd()) return;
    OwnTariffDialog dialog(m_window);
    if (!ask(dialog)) return;
    // add() also writes the file; the new tariff is then put in force at once.
    const int place = m_settings.add(dialog.tariff(), dialog.atStartup());
    m_own->rebuild(m_settings);
    chooseOwn(place);
}

void TariffChoice::editOwn(int place) {
    const auto& places = m_settings.places();
    if (place < 1 || place > int(places.size()) || !places[std::size_t(place - 1)].tariff) return;
    OwnTariffDialog dialog(*places[std::size_t(place - 1)].tariff,
                           m_settings.startupPlace() == place, m_window);
    if (!ask(dialog)) return;
    m_settings.replace(place, dialog.tariff(), dialog.atStartup());
    m_own->rebuild(m_settings);
    // The tariff in force is the one the user sees in the menu: an edit of it
    // takes effect at once.
    if (m_ownInForce == place) {
        chooseOwn(place);
    } else {
        showMark();
    }
}

void TariffChoice::removeOwn(int place) {
    // Taken before remove() so the comparison uses the old numbering.
    const bool wasInForce = m_ownInForce == place;
    m_settings.remove(place);
    // Shifts the in-force place with the settings. An empty optional compares less than any int,
    // so nothing changes when no own tariff is in force.
    if (m_ownInForce > place) m_ownInForce = *m_ownInForce - 1;
    m_own->rebuild(m_settings);
    if (wasInForce) {
        m_ownInForce.reset();
        // If the removed tariff was in force, the start option takes over, which also redraws the
        // marks.
        action(kStartCommission)->trigger();
    } else {
        showMark();
    }
}

}  // namespace velmora::ui
