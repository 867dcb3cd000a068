#pragma once
// "Свой тариф…": asks for every part of an own tariff, a row each as
// kOwnTariffParts gives them, and whether the tariff is the one in force at
// start-up. Bad input is answered here, beside the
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
    // A new tariff: each part at its default, the fields the roster leaves
    // blank for a new one empty.
    explicit OwnTariffDialog(QWidget* parent = nullptr);
    // An existing one, and whether it is the start-up tariff now.
    OwnTariffDialog(const OwnTariff& tariff, bool atStartup, QWidget* parent = nullptr);

    // What was entered; meaningful once the dialog is accepted.
    const OwnTariff& tariff() const { return m_tariff; }
    bool atStartup() const;

    QCheckBox* startup = nullptr;
    QLabel* message = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

    // The field of a part, one per row of kOwnTariffParts and named by it. A
    // part that follows another shows that one's text until typed into.
    QLineEdit* field(TariffField part) const;
    // Whether a field is marked as the one that did not read.
    static bool isMarked(const QLineEdit* field);

  public slots:
    void accept() override;

  private:
    // No tariff: a new one.
    OwnTariffDialog(const std::optional<OwnTariff>& tariff, bool atStartup, QWidget* parent);
    void fill(const OwnTariff& tariff);
    void mark(QLineEdit* field, bool bad);

    std::array<QLineEdit*, kOwnTariffParts.size()> m_fields{};
    // Whether a following part's field still copies the part it follows.
    std::array<bool, kOwnTariffParts.size()> m_following{};
    OwnTariff m_tariff;
};

}  // namespace velmora::ui
