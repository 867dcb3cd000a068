#pragma once
// "Свой тариф…": asks for the broker's and the exchange's percentage and
// whether the tariff is the one in force at start-up. Bad input is answered
// here, beside the field, and OK does nothing until both fields read.

#include <QDialog>

#include "calc/OwnTariff.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::ui {

class OwnTariffDialog : public QDialog {
    Q_OBJECT
  public:
    explicit OwnTariffDialog(QWidget* parent = nullptr);

    // What was entered; meaningful once the dialog is accepted.
    const OwnTariff& tariff() const { return m_tariff; }
    bool atStartup() const;

    QLineEdit* broker = nullptr;
    QLineEdit* exchange = nullptr;
    QCheckBox* startup = nullptr;
    QLabel* message = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

    // Whether a field is marked as the one that did not read.
    static bool isMarked(const QLineEdit* field);

  public slots:
    void accept() override;

  private:
    void mark(QLineEdit* field, bool bad);

    OwnTariff m_tariff;
};

}  // namespace velmora::ui
