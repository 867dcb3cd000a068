#include "ui/main/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <optional>
#include <string_view>

#include "calc/Errors.h"
#include "ui/a11y/Accessibility.h"
#include "ui/about/Unit2.h"
#include "ui/input/ResultCopy.h"
#include "ui/main/FormBuilder.h"
#include "ui/main/Layout.h"
#include "ui/main/Placement.h"
#include "ui/platform/ApplicationTitle.h"
#include "ui/platform/ErrorBox.h"
#include "ui/platform/WindowSystem.h"
#include "ui/tariffs/OwnTariffMenu.h"
#include "ui/tariffs/TariffChoice.h"
#include "ui/widgets/QtLook.h"

namespace velmora::ui {

TForm1* Form1 = nullptr;

namespace {

// The window's controls by member and name, and the calculator's field each
// one is. A new control is its row in the control table and one row here.
struct ControlRow {
    const char* name;
    void (*bind)(TForm1& form, QWidget* control);
    QWidget* (*widget)(const TForm1& form);
    std::optional<Field> field;
};

template <auto member>
constexpr ControlRow control(const char* name, std::optional<Field> field = std::nullopt) {
    using Pointer = std::remove_reference_t<decltype(std::declval<TForm1&>().*member)>;
    return {name,
            [](TForm1& form, QWidget* widget) {
                form.*member = qobject_cast<Pointer>(widget);
                Q_ASSERT(form.*member);
            },
            [](const TForm1& form) -> QWidget* { return form.*member; }, field};
}

using F = Field;

const ControlRow kControls[] = {
    control<&TForm1::Bevel4>("Bevel4"),
    control<&TForm1::Bevel5>("Bevel5"),
    control<&TForm1::Bevel6>("Bevel6"),
    control<&TForm1::Bevel8>("Bevel8"),
    control<&TForm1::Label6>("Label6"),
    control<&TForm1::Image1>("Image1"),
    control<&TForm1::ontop_button>("ontop_button"),
    control<&TForm1::close_button>("close_button"),
    control<&TForm1::minimize_button>("minimize_button"),
    control<&TForm1::switch_button>("switch_button"),
    control<&TForm1::direct>("direct"),
    control<&TForm1::reverse>("reverse"),
    control<&TForm1::Bevel13>("Bevel13"),
    control<&TForm1::Bevel16>("Bevel16"),
    control<&TForm1::block1_1>("block1_1"),
    control<&TForm1::Bevel3>("Bevel3"),
    control<&TForm1::Label10>("Label10"),
    control<&TForm1::Label9>("Label9"),
    control<&TForm1::calc_button>("calc_button"),
    control<&TForm1::vol>("vol", F::vol),
    control<&TForm1::price>("price", F::price),
    control<&TForm1::block3_1>("block3_1"),
    control<&TForm1::Label4>("Label4"),
    control<&TForm1::Label5>("Label5"),
    control<&TForm1::my_target>("my_target", F::my_target),
    control<&TForm1::my_profit>("my_profit", F::my_profit),
    control<&TForm1::block2_1>("block2_1"),
    control<&TForm1::Label2>("Label2"),
    control<&TForm1::Label1>("Label1"),
    control<&TForm1::Bevel15>("Bevel15"),
    control<&TForm1::Bevel20>("Bevel20"),
    control<&TForm1::long_>("long", F::long_),
    control<&TForm1::short_>("short", F::short_),
    control<&TForm1::Bevel1>("Bevel1"),
    control<&TForm1::Bevel2>("Bevel2"),
    control<&TForm1::block1_2>("block1_2"),
    control<&TForm1::Label3>("Label3"),
    control<&TForm1::Label7>("Label7"),
    control<&TForm1::vol2>("vol2", F::vol2),
    control<&TForm1::price2>("price2", F::price2),
    control<&TForm1::block2_2>("block2_2"),
    control<&TForm1::Label11>("Label11"),
    control<&TForm1::Bevel7>("Bevel7"),
    control<&TForm1::my_profit2>("my_profit2", F::my_profit2),
    control<&TForm1::calc2_button>("calc2_button"),
    control<&TForm1::block3_2>("block3_2"),
    control<&TForm1::Label12>("Label12"),
    control<&TForm1::Label13>("Label13"),
    control<&TForm1::target_short2>("target_short2", F::target_short2),
    control<&TForm1::target_long2>("target_long2", F::target_long2),
};

// What each handler of the control table runs.
const std::pair<Handler, void (TForm1::*)()> kHandlers[] = {
    {Handler::ontop_buttonClick, &TForm1::ontop_buttonClick},
    {Handler::close_buttonClick, &TForm1::close_buttonClick},
    {Handler::minimize_buttonClick, &TForm1::minimize_buttonClick},
    {Handler::switch_buttonClick, &TForm1::switch_buttonClick},
    {Handler::calc_buttonClick, &TForm1::calc_buttonClick},
    {Handler::longClick, &TForm1::longClick},
    {Handler::shortClick, &TForm1::shortClick},
    {Handler::calc2_buttonClick, &TForm1::calc2_buttonClick},
};

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Every field is an edit, a button or a display panel; anything else is a
// roster row gone wrong.
TPanel* displayOf(QWidget* widget) {
    auto* panel = qobject_cast<TPanel*>(widget);
    Q_ASSERT_X(panel, "displayOf", "a field that is no edit, button or panel");
    return panel;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // Set before the creation code runs, so that FormCreate and what it triggers may use it.
    Form1 = this;
    // Before anything here asks for an interface, which Qt then keeps.
    installAccessibility();
    loadFontsOnce();
    setObjectName(QString::fromLatin1(kMainWindowName));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setFont(makeFont(kWindowFont));
    setPalette(windowPalette());
    setAutoFillBackground(true);
    resize(QSize(kLayoutSize));
    move(QPoint(kWindowPlace));

    const ControlMap controls = buildControls(this, mainWindowLayout(), [this](Handler handler) {
        for (const auto& [row, click] : kHandlers) {
            if (row == handler) (this->*click)();
        }
    });
    for (const ControlRow& row : kControls) row.bind(*this, controls.at(row.name));
    m_tariffs = new TariffChoice(m_calc, this);
    m_tariffs->load();
    createMenu();
    Label5->setBuddy(my_profit);
    // Told once, where the pin can be seen and read, rather than silently doing nothing.
    if (const QString advice = stayOnTopAdvice(queryStayOnTop()); !advice.isEmpty()) {
        ontop_button->setToolTip(advice);
        ontop_button->setAccessibleDescription(advice);
    }
    bindKeys();
    readDecimalSeparator();
    qApp->installEventFilter(this);
    FormCreate();
    // Fixed size hints, so that no window manager offers to resize or maximise the strip.
    setFixedSize(size());
    // At a large scale factor the start place may leave part of the strip off the screen.
    move(placeOnScreen(pos(), size()));
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::createMenu() {
    Popup1 = new QMenu(this);
    Popup1->setObjectName(QStringLiteral("Popup1"));
    const auto item = [this](const char* name, std::string_view caption) {
        QAction* action =
            Popup1->addAction(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto separator = [this](const char* name) {
        QAction* action = Popup1->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    N0011 = item("N0011", velmora::kExchangeHeading);
    N0011->setEnabled(false);
    N1 = separator("N1");
    m_tariffs->addOptions(Popup1);
    N0091 = m_tariffs->action(CommissionItem::N0091);
    N0051 = m_tariffs->action(CommissionItem::N0051);
    N0031 = m_tariffs->action(CommissionItem::N0031);
    N0001 = m_tariffs->action(CommissionItem::N0001);
    N2 = separator("N2");
    N4 = item("N4", "О программе");
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    N3 = separator("N3");
    N5 = item("N5", "Выход");
    connect(N5, &QAction::triggered, this, &TForm1::close_buttonClick);
    // Shown only: the window's key handling runs them, on any layout.
    for (const auto& [action, command] :
         {std::pair{N4, WindowCommand::About}, std::pair{N5, WindowCommand::Exit}}) {
        action->setShortcut(shortcutOf(command));
        action->setShortcutVisibleInContextMenu(true);
    }
    m_copy = new ResultCopy(Popup1);
    m_tariffs->addOwnTariffs(N2);
    ownTariffs = m_tariffs->ownTariffs();
}

void TForm1::bindKeys() {
    const auto run = [this](void (TForm1::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    KeyBindings& keys = m_input.keys;
    keys.commands = {{WindowCommand::SwitchMode, run(&TForm1::switch_buttonClick)},
                     {WindowCommand::StayOnTop, run(&TForm1::ontop_buttonClick)},
                     {WindowCommand::Minimise, run(&TForm1::minimize_buttonClick)},
                     {WindowCommand::Exit, run(&TForm1::close_buttonClick)},
                     {WindowCommand::About, run(&TForm1::N4Click)}};
    // The current price has no press of its own: the user picks long or short.
    keys.enterPresses = {{price, run(&TForm1::calc_buttonClick)},
                         {vol, run(&TForm1::calc_buttonClick)},
                         {my_target, {}},
                         {price2, run(&TForm1::calc2_buttonClick)},
                         {vol2, run(&TForm1::calc2_buttonClick)},
                         {my_profit2, run(&TForm1::calc2_buttonClick)}};
    keys.buttons = {calc_button, long_, short_, calc2_button};
    keys.copyable = {long_, short_};
    keys.shownText = [this](const QWidget* control) { return shownResult(control); };
    m_input.openMenu = [this](const QPoint& globalPos, const QWidget* over) {
        openPopup(globalPos, over);
    };
}

void TForm1::FormCreate() {
    resize(width(), kWindowSize.height);
    resize(kWindowSize.width, height());
    m_tariffs->chooseAtStartup();
}

const Settings& TForm1::settings() const {
    return m_tariffs->settings();
}

template <typename Step>
void TForm1::guarded(Step step) {
    std::optional<std::string> failure;
    try {
        step();
    } catch (const velmora::Exception& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Shown once the catch is left: the box runs an event loop of its own,
    // which must not dispatch the next events with this error still in hand.
    if (failure) showError(*failure);
}

void TForm1::showError(const std::string& message) {
    showErrorBox(this, message, stayOnTop());
}

void TForm1::calc_buttonClick() {
    guarded([this] { m_calc.calc_buttonClick(*this); });
}

void TForm1::longClick() {
    guarded([this] { m_calc.longClick(*this); });
}

void TForm1::shortClick() {
    guarded([this] { m_calc.shortClick(*this); });
}

void TForm1::calc2_buttonClick() {
    guarded([this] { m_calc.calc2_buttonClick(*this); });
}

void TForm1::N0091Click() {
    m_tariffs->choose(CommissionItem::N0091);
}

void TForm1::N0051Click() {
    m_tariffs->choose(CommissionItem::N0051);
}

void TForm1::N0031Click() {
    m_tariffs->choose(CommissionItem::N0031);
}

void TForm1::N0001Click() {
    m_tariffs->choose(CommissionItem::N0001);
}

void TForm1::ownTariffClick(int place) {
    m_tariffs->chooseOwn(place);
}

void TForm1::ownTariffAddClick() {
    m_tariffs->addOwn();
}

void TForm1::ownTariffRemoveClick(int place) {
    m_tariffs->removeOwn(place);
}

void TForm1::N4Click() {
    if (Form2) Form2->showModal();
}

void TForm1::close_buttonClick() {
    QCoreApplication::exit(0);
}

void TForm1::minimize_buttonClick() {
    showMinimized();
}

bool TForm1::stayOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TForm1::ontop_buttonClick() {
    const bool onTop = !stayOnTop();
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Switched on the live window, so that it is not unmapped and made anew.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) window->setFlags(flags);
    ontop_button->setBevelOuter(onTop ? BevelCut::Lowered : BevelCut::Raised);
}

void TForm1::switch_buttonClick() {
    const bool toReverse = switch_button->bevelOuter() == BevelCut::Raised;
    TPanel* shown = toReverse ? reverse : direct;
    TPanel* hidden = toReverse ? direct : reverse;
    switch_button->setCaption(toReverse ? QStringLiteral("-") : QStringLiteral("+"));
    switch_button->setBevelOuter(toReverse ? BevelCut::Lowered : BevelCut::Raised);
    // The focus is not moved into the shown mode: it is left on no control.
    QWidget* focus = QApplication::focusWidget();
    if (focus && hidden->isAncestorOf(focus)) focus->clearFocus();
    shown->show();
    hidden->hide();
}

void TForm1::readDecimalSeparator() {
    m_calc.SetDecimalSeparator(toUtf8(QLocale::system().decimalPoint()));
}

void TForm1::openPopup(const QPoint& globalPos, const QWidget* over) {
    m_copy->offer(shownResult(over));
    Popup1->popup(globalPos);
}

QString TForm1::shownResult(const QWidget* control) const {
    for (const Field field : {Field::long_, Field::short_, Field::my_profit, Field::target_long2,
                              Field::target_short2}) {
        if (control && control == fieldWidget(field)) return QString::fromStdString(text(field));
    }
    return {};
}

QWidget* TForm1::fieldWidget(Field field) const {
    for (const ControlRow& row : kControls) {
        if (row.field == field) return row.widget(*this);
    }
    Q_ASSERT_X(false, "fieldWidget", "a field without its row in the control roster");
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

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (m_input.filter(watched, event)) return true;
    return QWidget::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
    // The one place: Qt hands the application's locale change on to each
    // window, and a change of the window's own comes here too.
    if (event->type() == QEvent::LocaleChange) readDecimalSeparator();
    QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::exit(0);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    m_input.press(event);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    m_input.move(event);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    m_input.release(event);
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace velmora::ui
