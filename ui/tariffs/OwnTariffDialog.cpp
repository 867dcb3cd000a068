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

}  // namespace

OwnTariffDialog::OwnTariffDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OwnTariffDialog"));
    setWindowTitle(QStringLiteral("Свой тариф"));
    // The main window's font and colours, not the desktop's.
    setAttribute(Qt::WA_WindowPropagation);

    broker = new QLineEdit(this);
    broker->setObjectName(QStringLiteral("broker"));
    exchange = new QLineEdit(QString::fromStdString(ShareText(kUsualExchangeShare, ',')), this);
    exchange->setObjectName(QStringLiteral("exchange"));
    startup = new QCheckBox(QStringLiteral("При запуске"), this);
    startup->setObjectName(QStringLiteral("startup"));
    startup->setToolTip(QStringLiteral("Выбирать этот тариф при запуске программы"));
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
    form->addRow(QStringLiteral("Комиссия биржи, %:"), exchange);
    form->addRow(startup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* field : {broker, exchange}) {
        connect(field, &QLineEdit::textEdited, this, [this, field] { mark(field, false); });
    }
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
    if (!bad && !isMarked(broker) && !isMarked(exchange)) message->hide();
}

void OwnTariffDialog::accept() {
    const auto parsed = ParseOwnTariff(toUtf8(broker->text()), toUtf8(exchange->text()));
    if (const auto* error = std::get_if<OwnTariffError>(&parsed)) {
        QLineEdit* field = error->field == TariffField::Broker ? broker : exchange;
        QLineEdit* other = field == broker ? exchange : broker;
        mark(other, false);
        mark(field, true);
        message->setText(QString::fromStdString(error->message));
        message->show();
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return;
    }
    m_tariff = std::get<OwnTariff>(parsed);
    QDialog::accept();
}

}  // namespace velmora::ui
