/*
 * A dialog that edits an own tariff. It has one line edit per part in kOwnTariffParts, a startup
 * check box, a hidden error label, and OK and Cancel buttons. The constructor fills the fields
 * from the given tariff, or from OwnTariff{} for a new one. It then wires two behaviours: typing
 * in a field clears that field's mark, and a field whose part follows another copies that one's
 * text until the user edits it. accept parses every text with ParseOwnTariff. On an error it marks
 * the named field, shows the message and stays open; on success it stores the tariff and closes.
 * mark keeps the message visible only while some field is marked.
 */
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

// A dynamic property, so isMarked reads the state from the widget itself.
const char* const kMarkProperty = "velmoraBadInput";
constexpr QRgb kMarkedBase = 0xFFD8D8;
constexpr QRgb kMessageColor = 0xC00000;

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// m_fields is indexed by the part's field value, the same mapping field() uses, so texts, fields
// and parse errors line up.
std::size_t indexOf(const OwnTariffPart& part) {
    return std::size_t(part.field);
}

}  // namespace

// The new-tariff form, with the startup box unchecked.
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

    for (const OwnTariffPart& part : kOwnTariffParts) {
        auto* field = new QLineEdit(this);
        field->setObjectName(fromUtf8(part.name));
        field->setToolTip(fromUtf8(part.tooltip));
        m_fields[indexOf(part)] = field;
    }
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
    for (const OwnTariffPart& part : kOwnTariffParts) {
        form->addRow(fromUtf8(part.label), m_fields[indexOf(part)]);
    }
    form->addRow(startup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fill(tariff.value_or(OwnTariff{}));
    for (const OwnTariffPart& part : kOwnTariffParts) {
        // For a new tariff, the parts flagged blankWhenNew drop the default text and start empty.
        if (!tariff && part.blankWhenNew) m_fields[indexOf(part)]->clear();
    }
    // These are connected only after fill, so filling neither unmarks a field nor starts any
    // copying.
    for (QLineEdit* field : m_fields) {
        connect(field, &QLineEdit::textEdited, this, [this, field] { mark(field, false); });
    }
    // Most trades pay alike both ways: a following part copies the one it
    // follows until the user gives it a text of its own.
    for (const OwnTariffPart& part : kOwnTariffParts) {
        if (!part.follows) continue;
        const std::size_t i = indexOf(part);
        // textChanged fires on setText as well as on typing, so a follower tracks its leader
        // whichever way the leader's text changes.
        connect(field(*part.follows), &QLineEdit::textChanged, this,
                [this, i](const QString& text) {
                    if (m_following[i]) m_fields[i]->setText(text);
                });
        // textEdited fires only on the user's typing, so the copying by setText above never stops
        // the following.
        connect(m_fields[i], &QLineEdit::textEdited, this, [this, i] { m_following[i] = false; });
    }
}

void OwnTariffDialog::fill(const OwnTariff& tariff) {
    for (const OwnTariffPart& part : kOwnTariffParts) {
        m_fields[indexOf(part)]->setText(QString::fromStdString(PartText(tariff, part, ',')));
        // A part starts out following only when its units equal those of the part it follows; a
        // tariff whose two parts differ keeps each one's own text.
        m_following[indexOf(part)] =
            part.follows &&
            PartUnits(tariff, part) == PartUnits(tariff, OwnTariffPartOf(*part.follows));
    }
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
    // Nothing changes when the field is already in that state, so the palette is not reset and the
    // message is not hidden again.
    if (isMarked(field) == bad) return;
    field->setProperty(kMarkProperty, bad);
    QPalette palette;  // resolves nothing: the field goes back to what it inherits
    if (bad) {
        palette = field->palette();
        palette.setColor(QPalette::Base, QColor(kMarkedBase));
    }
    field->setPalette(palette);
    // After a field is unmarked, the message hides only once no field is still marked.
    if (bad) return;
    for (const QLineEdit* other : m_fields) {
        if (isMarked(other)) return;
    }
    message->hide();
}

void OwnTariffDialog::accept() {
    OwnTariffTexts texts;
    // texts uses the same index as m_fields, so the error's field maps straight back to its
    // widget.
    for (std::size_t i = 0; i < m_fields.size(); ++i) texts[i] = toUtf8(m_fields[i]->text());
    const auto parsed = ParseOwnTariff(texts);
    if (const auto* error = std::get_if<OwnTariffError>(&parsed)) {
        QLineEdit* bad = field(error->field);
        // Every other field is unmarked first, so only the bad one is coloured; this may hide the
        // message, and the lines below show it again.
        for (QLineEdit* other : m_fields) {
            if (other != bad) mark(other, false);
        }
        mark(bad, true);
        message->setText(QString::fromStdString(error->message));
        message->show();
        // Focusing the field and selecting its text lets the next keystroke replace the bad text.
        bad->setFocus(Qt::OtherFocusReason);
        bad->selectAll();
        return;
    }
    // Stored only on success; QDialog::accept then closes the dialog with Accepted.
    m_tariff = std::get<OwnTariff>(parsed);
    QDialog::accept();
}

}  // namespace velmora::ui
