#pragma once
// The tariff in force and how the user chooses it: the four options of the
// window's menu and the own tariffs below them, the bold and checked mark on
// the one in force, the choice at start-up, and the settings that keep the
// own tariffs and that choice.

#include <QObject>
#include <optional>

#include "calc/Commission.h"
#include "calc/TradeCalculator.h"
#include "ui/tariffs/Settings.h"

class QAction;
class QMenu;
class QWidget;

namespace velmora::ui {

class OwnTariffDialog;
class OwnTariffMenu;

class TariffChoice : public QObject {
    Q_OBJECT
  public:
    // window: the owner of the own-tariff dialog, on top when it is.
    TariffChoice(TradeCalculator& calc, QWidget* window);

    // Reads the settings; before the menu is made.
    void load() { m_settings.load(); }
    // Adds the four options at the end of popup, one action each, named by its key.
    void addOptions(QMenu* popup);
    // The own tariffs go into the popup before `before` each time it opens.
    void addOwnTariffs(QAction* before);

    QAction* action(CommissionItem item) const;
    OwnTariffMenu* ownTariffs() const { return m_own; }
    const Settings& settings() const { return m_settings; }

    // The start option, then what the settings chose for the start.
    void chooseAtStartup();
    void choose(CommissionItem item);
    // An own tariff by its place in the settings; adding and editing ask in a dialog.
    void chooseOwn(int place);
    void addOwn();
    // Opens the dialog filled with the tariff; OK puts what it holds in its place.
    void editOwn(int place);
    void removeOwn(int place);

  private:
    // Runs the dialog over the window; true when the user pressed OK.
    bool ask(OwnTariffDialog& dialog);
    void showMark();

    TradeCalculator& m_calc;
    QWidget* m_window;
    QMenu* m_popup = nullptr;
    std::vector<std::pair<CommissionItem, QAction*>> m_options;
    OwnTariffMenu* m_own = nullptr;
    Settings m_settings;
    // The own tariff's place while one is in force.
    std::optional<int> m_ownInForce;
};

}  // namespace velmora::ui
