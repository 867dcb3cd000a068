#pragma once
// "Свой тариф…": asks for the broker's share, the exchange's share on the way
// in and out, the minimum and the fixed fee per order, and whether the tariff
// is the one in force at start-up. Bad input is answered here, beside the
// field, and OK does nothing until every field reads. The same dialog edits a
// tariff: made with one, it opens filled with it.

#include <QDialog>
#include <array>
#include <optional>

#include "calc/OwnTariff.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::ui {

class OwnTariffDialog : public QDialog {
    Q_OBJECT
  public:
    // A new tariff: the exchange's usual share, nothing per order.
    explicit OwnTariffDialog(QWidget* parent = nullptr);
    // An existing one, and whether it is the start-up tariff now.
    OwnTariffDialog(const OwnTariff& tariff, bool atStartup, QWidget* parent = nullptr);

    // What was entered; meaningful once the dialog is accepted.
    const OwnTariff& tariff() const { return m_tariff; }
    bool atStartup() const;

    QLineEdit* broker = nullptr;
    QLineEdit* exchange = nullptr;
    // Shows the entry's share until the user types into it.
    QLineEdit* exchangeExit = nullptr;
    QLineEdit* minimumPerOrder = nullptr;
    QLineEdit* fixedPerOrder = nullptr;
    QCheckBox* startup = nullptr;
    QLabel* message = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

    // The field of a part, in the order the parts are checked.
    QLineEdit* field(TariffField part) const;
    // Whether a field is marked as the one that did not read.
    static bool isMarked(const QLineEdit* field);

  public slots:
    void accept() override;

  private:
    // No tariff: a new one, with an empty broker's field.
    OwnTariffDialog(const std::optional<OwnTariff>& tariff, bool atStartup, QWidget* parent);
    void fill(const OwnTariff& tariff);
    void mark(QLineEdit* field, bool bad);

    std::array<QLineEdit*, 5> m_fields{};
    // Whether the exit's share still follows the entry's.
    bool m_exitFollows = true;
    OwnTariff m_tariff;
};

}  // namespace velmora::ui
