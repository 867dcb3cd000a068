// Popup1, made from the menu roster: the items in its order with their
// captions, the keys of the key roster shown beside them, the four options and
// the own tariffs from the tariff choice, and the copy item over a result.

#include <QAction>
#include <QMenu>

#include "ui/input/Keys.h"
#include "ui/input/ResultCopy.h"
#include "ui/main/Unit1.h"
#include "ui/roster/MenuRoster.h"
#include "ui/tariffs/OwnTariffMenu.h"
#include "ui/tariffs/TariffChoice.h"

namespace velmora::ui {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

void TForm1::createMenu() {
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("Popup1"));
    // The own tariffs join before the row that follows theirs, each time the menu opens.
    bool ownTariffsNext = false;
    for (const MenuRow& row : kMenuRoster) {
        QAction* action = nullptr;
        switch (row.entry) {
            case MenuEntry::CopyResult:
                m_copy = new ResultCopy(popup);
                break;
            case MenuEntry::TariffOptions:
                m_tariffs->addOptions(popup);
                break;
            case MenuEntry::OwnTariffs:
                ownTariffsNext = true;
                break;
            case MenuEntry::Separator:
                action = popup->addSeparator();
                break;
            case MenuEntry::Heading:
            case MenuEntry::Item:
                action = popup->addAction(fromUtf8(row.caption));
                action->setEnabled(row.entry == MenuEntry::Item);
                break;
        }
        if (!action) continue;
        action->setObjectName(fromUtf8(row.name));
        if (ownTariffsNext) {
            m_tariffs->addOwnTariffs(action);
            ownTariffsNext = false;
        }
        if (const Handler handler = row.click; handler != Handler::None) {
            connect(action, &QAction::triggered, this, [this, handler] { run(handler); });
            // Shown only: the window's key handling runs them, on any layout.
            if (const QKeySequence keys = shortcutOf(handler); !keys.isEmpty()) {
                action->setShortcut(keys);
                action->setShortcutVisibleInContextMenu(true);
            }
        }
    }
    bindMenu(popup);
    ownTariffs = m_tariffs->ownTariffs();
}

void TForm1::openPopup(const QPoint& globalPos, const QWidget* over) {
    m_copy->offer(shownResult(over));
    Popup1->popup(globalPos);
}

}  // namespace velmora::ui
