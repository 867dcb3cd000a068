// TForm1 as the calculator's TradeFields: each field is the control of its
// row in the control table, an edit, a level button or a display panel.

#include <QLineEdit>
#include <QPushButton>

#include "ui/a11y/Accessibility.h"
#include "ui/main/Layout.h"
#include "ui/main/Unit1.h"
#include "ui/roster/FixedTexts.h"

namespace velmora::ui {
namespace {

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Every field is an edit, a button or a display panel; anything else is a
// table row gone wrong.
TPanel* displayOf(QWidget* widget) {
    auto* panel = qobject_cast<TPanel*>(widget);
    Q_ASSERT_X(panel, "displayOf", "a field that is no edit, button or panel");
    return panel;
}

}  // namespace

QString TForm1::shownResult(const QWidget* over) const {
    for (const ControlSpec& row : mainWindowLayout()) {
        if (row.result && over && over == control(row.name)) {
            return QString::fromStdString(text(*row.field));
        }
    }
    return {};
}

QWidget* TForm1::fieldWidget(Field field) const {
    for (const ControlSpec& row : mainWindowLayout()) {
        if (row.field == field) return control(row.name);
    }
    Q_ASSERT_X(false, "fieldWidget", "a field without its row in the control table");
    return nullptr;
}

std::string TForm1::text(Field field) const {
    QWidget* widget = fieldWidget(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return toUtf8(edit->text());
    if (auto* button = qobject_cast<QPushButton*>(widget)) return toUtf8(button->text());
    if (TPanel* panel = displayOf(widget)) return toUtf8(panel->caption());
    return {};
}

void TForm1::setText(Field field, const std::string& text) {
    const QString value = QString::fromStdString(text);
    QWidget* widget = fieldWidget(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        return;
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(value);
    } else if (TPanel* panel = displayOf(widget)) {
        panel->setCaption(value);
    } else {
        return;
    }
    // Displays and level buttons are named by what they show.
    widget->setAccessibleName(value);
}

void TForm1::setProfitColor(velmora::ProfitColor color) {
    const bool gain = color == velmora::ProfitColor::Green;
    my_profit->setFontColor(QColor(gain ? kGreen : kRed));
    my_profit->setAccessibleDescription(profitDescription(gain));
}

void TForm1::setLossColor(velmora::ProfitColor color) {
    loss3->setFontColor(QColor(color == velmora::ProfitColor::Green ? kGreen : kRed));
}

void TForm1::setRewardColor(velmora::ProfitColor color) {
    reward3->setFontColor(QColor(color == velmora::ProfitColor::Green ? kGreen : kRed));
}

void TForm1::setLossNote(const std::string& note) {
    const QString text = QString::fromStdString(note);
    // loss3's meaning and Label19's caption as the table gives them.
    const QString meaning = QString::fromUtf8(controlNamed("loss3")->accessibleDescription);
    loss3->setAccessibleDescription(text.isEmpty() ? meaning
                                                   : meaning + QStringLiteral(". ") + text);
    loss3->setToolTip(text);
    Label19->setToolTip(text);
    Label19->setText(
        QString::fromUtf8(text.isEmpty() ? controlNamed("Label19")->caption : kOneLotCaption));
}

}  // namespace velmora::ui
