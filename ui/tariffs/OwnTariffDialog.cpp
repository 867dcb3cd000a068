#include "ui/tariffs/OwnTariffDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {
namespace {

const char* const kMarkProperty = "velmoraBadInput";
constexpr QRgb kMarkedBase = 0xFFD8D8;
constexpr QRgb kMessageColor = 0xC00000;

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QString shareText(PercentShare share) {
    return QString::fromStdString(ShareText(share, ','));
}

QString roublesText(Kopecks amount) {
    return QString::fromStdString(RoublesText(amount, ','));
}

}  // namespace

OwnTariffDialog::OwnTariffDialog(QWidget* parent) : OwnTariffDialog(std::nullopt, false, parent) {}

OwnTariffDialog::OwnTariffDialog(const OwnTariff& tariff, bool atStartup, QWidget* parent)
    : OwnTariffDialog(std::optional(tariff), atStartup, parent) {}

OwnTariffDialog::OwnTariffDialog(const std::optional<OwnTariff>& tariff, bool atStartup,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("OwnTariffDialog"));
    setWindowTitle(QStringLiteral("Свой тариф"));
    // The main window's font and colours, not the desktop's.
    setAttribute(Qt::WA_WindowPropagation);

    const auto makeField = [this](const char* name, const QString& tip) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setToolTip(tip);
        return field;
    };
    broker = makeField("broker", QStringLiteral("Доля брокера от суммы каждой сделки"));
    exchange = makeField("exchange", QStringLiteral("Доля биржи при входе в позицию; для "
                                                    "лимитной заявки в стакане часто 0%"));
    exchangeExit = makeField("exchangeExit", QStringLiteral("Доля биржи при выходе из позиции; "
                                                            "для рыночной заявки часто 0,03%"));
    minimumPerOrder = makeField(
        "minimumPerOrder", QStringLiteral("Комиссия брокера за поручение не меньше этой суммы"));
    fixedPerOrder = makeField("fixedPerOrder",
                              QStringLiteral("Сумма, которая добавляется к каждому поручению"));
    m_fields = {broker, exchange, exchangeExit, minimumPerOrder, fixedPerOrder};
    startup = new QCheckBox(QStringLiteral("При запуске"), this);
    startup->setObjectName(QStringLiteral("startup"));
    startup->setToolTip(QStringLiteral("Выбирать этот тариф при запуске программы"));
    startup->setChecked(atStartup);
    message = new QLabel(this);
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    QPalette messagePalette = message->palette();
    messagePalette.setColor(QPalette::WindowText, QColor(kMessageColor));
    message->setPalette(messagePalette);
    message->hide();

    auto* buttons = new QDialogButtonBox(this);
    ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &OwnTariffDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OwnTariffDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Комиссия брокера, %:"), broker);
    form->addRow(QStringLiteral("Комиссия биржи при входе, %:"), exchange);
    form->addRow(QStringLiteral("Комиссия биржи при выходе, %:"), exchangeExit);
    form->addRow(QStringLiteral("Минимум за поручение, ₽:"), minimumPerOrder);
    form->addRow(QStringLiteral("Плата за поручение, ₽:"), fixedPerOrder);
    form->addRow(startup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fill(tariff.value_or(OwnTariff{}));
    if (!tariff) broker->clear();
    for (QLineEdit* field : m_fields) {
        connect(field, &QLineEdit::textEdited, this, [this, field] { mark(field, false); });
    }
    // Most trades pay the exchange alike both ways: the exit's share goes
    // with the entry's until the user gives it one of its own.
    connect(exchange, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_exitFollows) exchangeExit->setText(text);
    });
    connect(exchangeExit, &QLineEdit::textEdited, this, [this] { m_exitFollows = false; });
}

void OwnTariffDialog::fill(const OwnTariff& tariff) {
    broker->setText(shareText(tariff.broker));
    exchange->setText(shareText(tariff.exchange));
    exchangeExit->setText(shareText(tariff.exchangeExit));
    minimumPerOrder->setText(roublesText(tariff.minimumPerOrder));
    fixedPerOrder->setText(roublesText(tariff.fixedPerOrder));
    m_exitFollows = tariff.exchangeExit == tariff.exchange;
}

QLineEdit* OwnTariffDialog::field(TariffField part) const {
    return m_fields[std::size_t(part)];
}

bool OwnTariffDialog::atStartup() const {
    return startup->isChecked();
}

bool OwnTariffDialog::isMarked(const QLineEdit* field) {
    return field->property(kMarkProperty).toBool();
}

void OwnTariffDialog::mark(QLineEdit* field, bool bad) {
    if (isMarked(field) == bad) return;
    field->setProperty(kMarkProperty, bad);
    QPalette palette;  // resolves nothing: the field goes back to what it inherits
    if (bad) {
        palette = field->palette();
        palette.setColor(QPalette::Base, QColor(kMarkedBase));
    }
    field->setPalette(palette);
    if (bad) return;
    for (const QLineEdit* other : m_fields) {
        if (isMarked(other)) return;
    }
    message->hide();
}

void OwnTariffDialog::accept() {
    const auto parsed = ParseOwnTariff(
        toUtf8(broker->text()), toUtf8(exchange->text()), toUtf8(exchangeExit->text()),
        toUtf8(minimumPerOrder->text()), toUtf8(fixedPerOrder->text()));
    if (const auto* error = std::get_if<OwnTariffError>(&parsed)) {
        QLineEdit* bad = field(error->field);
        for (QLineEdit* other : m_fields) {
            if (other != bad) mark(other, false);
        }
        mark(bad, true);
        message->setText(QString::fromStdString(error->message));
        message->show();
        bad->setFocus(Qt::OtherFocusReason);
        bad->selectAll();
        return;
    }
    m_tariff = std::get<OwnTariff>(parsed);
    QDialog::accept();
}

}  // namespace velmora::ui
