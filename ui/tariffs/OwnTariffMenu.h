#pragma once
// The own tariffs' part of Popup1, between the four options and "О программе":
// one item per usable place of the settings, named "Own1" … "Own8" after its
// place, then "Свой тариф…" and, when there are any, the submenus that edit
// one and remove one. The items join the menu while it is open, so that at rest it
// holds the window's own items only.

#include <QObject>
#include <vector>

#include "ui/tariffs/Settings.h"

class QAction;
class QMenu;

namespace velmora::ui {

class OwnTariffMenu : public QObject {
    Q_OBJECT
  public:
    // The items go into popup before `before` each time it opens.
    OwnTariffMenu(QMenu* popup, QAction* before, QObject* parent = nullptr);

    // Makes the items anew from the settings' places.
    void rebuild(const Settings& settings);

    struct Item {
        int place;
        QAction* action;
    };
    const std::vector<Item>& items() const { return m_items; }
    QAction* item(int place) const;
    QAction* addItem() const { return m_add; }
    QMenu* editMenu() const { return m_edit; }
    QMenu* removeMenu() const { return m_remove; }

  signals:
    void chosen(int place);
    void addRequested();
    void editRequested(int place);
    void removeRequested(int place);

  private:
    void attach();
    void detach();

    QMenu* m_popup;
    QAction* m_before;
    bool m_attached = false;
    QAction* m_add;
    QMenu* m_edit;
    QMenu* m_remove;
    std::vector<Item> m_items;
};

}  // namespace velmora::ui
