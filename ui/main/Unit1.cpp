/*
 * Builds the main window and carries out its handlers. The constructor creates every control from
 * the layout table through buildControls. It stores each control in its typed member through
 * kControls, which also maps calculator fields to widgets, and it turns Handler values into member
 * calls through kHandlers. The window is the calculator's TradeFields: the calculator reads and
 * writes through text and setText, which find a field's widget and treat edits, push buttons and
 * display panels each in their own way. The constructor's order matters: Form1 is set first, the
 * members are bound before tariffs, the menu and the keys use them, and FormCreate runs before the
 * size is fixed and the strip is fitted to the screen.
 */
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
#include "calc/PositionSize.h"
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

// The one main window; set first in the constructor and cleared by the destructor only while it
// still points at that window.
TForm1* Form1 = nullptr;

namespace {

// The window's controls by member and name, and the calculator's field each
// one is. A new control is its row in the control table and one row here.
struct ControlRow {
    // The object name from the layout table, looked up in the map that buildControls returns.
    const char* name;
    // Stores the created widget into its typed member.
    void (*bind)(TForm1& form, QWidget* control);
    // Reads the member back as a plain widget, for fieldWidget.
    QWidget* (*widget)(const TForm1& form);
    // The calculator field the control holds; nullopt for every control that holds none.
    std::optional<Field> field;
};

// Makes one row from a pointer to member. Pointer is the member's declared type, such as
// QLineEdit*, so bind casts to exactly that type. Both lambdas capture nothing and so convert to
// ControlRow's plain function pointers.
template <auto member>
constexpr ControlRow control(const char* name, std::optional<Field> field = std::nullopt) {
    using Pointer = std::remove_reference_t<decltype(std::declval<TForm1&>().*member)>;
    return {name,
            [](TForm1& form, QWidget* widget) {
                // qobject_cast yields null when the widget the layout made is not of the member's
                // type, for example a Panel row bound to a QLineEdit member.
                form.*member = qobject_cast<Pointer>(widget);
                // Catches that mismatch in debug builds; in release builds Q_ASSERT does nothing
                // and the member stays null.
                Q_ASSERT(form.*member);
            },
            [](const TForm1& form) -> QWidget* { return form.*member; }, field};
}

using F = Field;

// fieldWidget takes the first row with a given field, so each field must appear on one row only.
// The members long_ and short_ are bound under the layout's names "long" and "short".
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
    control<&TForm1::risk>("risk"),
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
    control<&TForm1::Bevel9>("Bevel9"),
    control<&TForm1::Bevel10>("Bevel10"),
    control<&TForm1::block1_3>("block1_3"),
    control<&TForm1::Label14>("Label14"),
    control<&TForm1::Label15>("Label15"),
    control<&TForm1::Label22>("Label22"),
    control<&TForm1::price3>("price3", F::price3),
    control<&TForm1::stop3>("stop3", F::stop3),
    control<&TForm1::target3>("target3", F::target3),
    control<&TForm1::block2_3>("block2_3"),
    control<&TForm1::Label16>("Label16"),
    control<&TForm1::Label17>("Label17"),
    control<&TForm1::Bevel11>("Bevel11"),
    control<&TForm1::Bevel12>("Bevel12"),
    control<&TForm1::risk3>("risk3", F::risk3),
    control<&TForm1::lot3>("lot3", F::lot3),
    control<&TForm1::calc3_button>("calc3_button"),
    control<&TForm1::levels3_button>("levels3_button"),
    control<&TForm1::block3_3>("block3_3"),
    control<&TForm1::Label18>("Label18"),
    control<&TForm1::Label19>("Label19"),
    control<&TForm1::Label23>("Label23"),
    control<&TForm1::Label24>("Label24"),
    control<&TForm1::Label20>("Label20"),
    control<&TForm1::Label21>("Label21"),
    control<&TForm1::volume3>("volume3", F::volume3),
    control<&TForm1::loss3>("loss3", F::loss3),
    control<&TForm1::reward3>("reward3", F::reward3),
    control<&TForm1::ratio3>("ratio3", F::ratio3),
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
    {Handler::calc3_buttonClick, &TForm1::calc3_buttonClick},
    {Handler::levels3_buttonClick, &TForm1::levels3_buttonClick},
};

// UTF-8 is the encoding the layout's captions use, and the encoding QString::fromStdString reads
// back in setText.
std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Every field is an edit, a button or a display panel; anything else is a
// roster row gone wrong.
TPanel* displayOf(QWidget* widget) {
    // Reached only after the edit and push-button casts have failed.
    auto* panel = qobject_cast<TPanel*>(widget);
    // In release builds the assert is gone and null comes back, so text returns "" and setText
    // changes nothing.
    Q_ASSERT_X(panel, "displayOf", "a field that is no edit, button or panel");
    return panel;
}

// loss3's meaning, from its row in the control table, and the row's label.
constexpr char kLossMeaning[] = "Убыток на стопе со всеми комиссиями";
// Label19's caption while the loss note is empty; any other note switches it to kOneLotCaption.
constexpr char kLossCaption[] = "Убыток:";
// With not even one lot within the risk the label says whose loss is shown.
constexpr char kOneLotCaption[] = "1 лот:";

}  // namespace

// Without a frame the window manager draws no title bar, so the strip's own glyph buttons stand in
// for it.
TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // Set before the creation code runs, so that FormCreate and what it triggers may use it.
    Form1 = this;
    // Before anything here asks for an interface, which Qt then keeps.
    installAccessibility();
    // Loaded before makeFont below and before the controls, which take their fonts from the
    // layout.
    loadFontsOnce();
    setObjectName(QString::fromLatin1(kMainWindowName));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setFont(makeFont(kWindowFont));
    setPalette(windowPalette());
    setAutoFillBackground(true);
    // The full layout size, 714 x 410, in which the control rectangles are given; FormCreate later
    // shrinks it to the strip.
    resize(QSize(kLayoutSize));
    move(QPoint(kWindowPlace));

    // Runs on a control's click: a linear search of kHandlers calls the matching member, and a
    // handler with no row there runs nothing.
    const ControlMap controls = buildControls(this, mainWindowLayout(), [this](Handler handler) {
        for (const auto& [row, click] : kHandlers) {
            if (row == handler) (this->*click)();
        }
    });
    // Every name in kControls must be one the layout created; once this loop ends, all the members
    // are set.
    for (const ControlRow& row : kControls) row.bind(*this, controls.at(row.name));
    // Made after binding and before createMenu, which asks it for the tariff actions; it works on
    // m_calc, which is constructed as a member before this body runs.
    m_tariffs = new TariffChoice(m_calc, this);
    // Loaded before the menu is built and before FormCreate chooses the startup tariff.
    m_tariffs->load();
    createMenu();
    Label5->setBuddy(my_profit);
    // Told once, where the pin can be seen and read, rather than silently doing nothing.
    if (const QString advice = stayOnTopAdvice(queryStayOnTop()); !advice.isEmpty()) {
        // The advice goes on the pin's tooltip and on its accessible description, so it can be
        // both seen and read out.
        ontop_button->setToolTip(advice);
        ontop_button->setAccessibleDescription(advice);
    }
    // After binding, because the key tables store the member pointers of the edits and buttons.
    bindKeys();
    readDecimalSeparator();
    // Filtering the whole application lets m_input see key and mouse events for every child
    // control through eventFilter.
    qApp->installEventFilter(this);
    // Last, once the tariffs are loaded, because it picks the startup tariff.
    FormCreate();
    // Fixed size hints, so that no window manager offers to resize or maximise the strip.
    setFixedSize(size());
    // At a large scale factor the start place may leave part of the strip off the screen.
    move(placeOnScreen(pos(), size()));
}

TForm1::~TForm1() {
    // Removed first, so that no event is filtered by a window that is being destroyed.
    qApp->removeEventFilter(this);
    if (Form1 == this) Form1 = nullptr;
}

// Builds Popup1 from top to bottom: the disabled exchange heading, separator N1, the four tariff
// options, separator N2, position size, about, separator N3 and exit. The own tariffs are added
// last, placed by separator N2, so N2 must already exist.
void TForm1::createMenu() {
    Popup1 = new QMenu(this);
    Popup1->setObjectName(QStringLiteral("Popup1"));
    // The caption's length is passed explicitly, so the string_view needs no terminating zero.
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
    // A heading only; it cannot be chosen.
    N0011->setEnabled(false);
    N1 = separator("N1");
    m_tariffs->addOptions(Popup1);
    // These actions are created by addOptions; the members only keep pointers to them.
    N0091 = m_tariffs->action(CommissionItem::N0091);
    N0051 = m_tariffs->action(CommissionItem::N0051);
    N0031 = m_tariffs->action(CommissionItem::N0031);
    N0001 = m_tariffs->action(CommissionItem::N0001);
    N2 = separator("N2");
    N6 = item("N6", "Размер позиции");
    connect(N6, &QAction::triggered, this, &TForm1::N6Click);
    N4 = item("N4", "О программе");
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    N3 = separator("N3");
    N5 = item("N5", "Выход");
    connect(N5, &QAction::triggered, this, &TForm1::close_buttonClick);
    // Shown only: the window's key handling runs them, on any layout.
    for (const auto& [action, command] :
         {std::pair{N6, WindowCommand::PositionSize}, std::pair{N4, WindowCommand::About},
          std::pair{N5, WindowCommand::Exit}}) {
        // The shortcuts are only displayed here; WindowCommand's key handling runs them.
        action->setShortcut(shortcutOf(command));
        action->setShortcutVisibleInContextMenu(true);
    }
    // Owned by Popup1; openPopup tells it what to offer each time before the menu opens.
    m_copy = new ResultCopy(Popup1);
    m_tariffs->addOwnTariffs(N2);
    ownTariffs = m_tariffs->ownTariffs();
}

void TForm1::bindKeys() {
    // Wraps a member function into a callable that m_input can store and call later.
    const auto run = [this](void (TForm1::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    // Filled once here; m_input decides when to call each entry.
    KeyBindings& keys = m_input.keys;
    keys.commands = {{WindowCommand::SwitchMode, run(&TForm1::switch_buttonClick)},
                     {WindowCommand::StayOnTop, run(&TForm1::ontop_buttonClick)},
                     {WindowCommand::Minimise, run(&TForm1::minimize_buttonClick)},
                     {WindowCommand::Exit, run(&TForm1::close_buttonClick)},
                     {WindowCommand::About, run(&TForm1::N4Click)},
                     {WindowCommand::PositionSize, run(&TForm1::N6Click)}};
    // The current price has no press of its own: the user picks long or short.
    keys.enterPresses = {{price, run(&TForm1::calc_buttonClick)},
                         {vol, run(&TForm1::calc_buttonClick)},
                         {my_target, {}},
                         {price2, run(&TForm1::calc2_buttonClick)},
                         {vol2, run(&TForm1::calc2_buttonClick)},
                         {my_profit2, run(&TForm1::calc2_buttonClick)},
                         {price3, run(&TForm1::calc3_buttonClick)},
                         {stop3, run(&TForm1::calc3_buttonClick)},
                         {risk3, run(&TForm1::calc3_buttonClick)},
                         {lot3, run(&TForm1::calc3_buttonClick)},
                         {target3, run(&TForm1::calc3_buttonClick)}};
    // The push buttons that m_input handles, among them both level buttons and the calculate
    // buttons.
    keys.buttons = {calc_button, long_, short_, calc2_button, calc3_button, levels3_button};
    // The level buttons, whose text can be copied; shownText returns that text.
    keys.copyable = {long_, short_};
    keys.shownText = [this](const QWidget* control) { return shownResult(control); };
    // The pop-up opens through m_input, which passes the control under the pointer so that the
    // copy item can match it.
    m_input.openMenu = [this](const QPoint& globalPos, const QWidget* over) {
        openPopup(globalPos, over);
    };
}

void TForm1::FormCreate() {
    // Height first and then width, each call keeping the other side: 714 x 410 becomes 714 x 99
    // and then 532 x 99.
    resize(width(), kWindowSize.height);
    resize(kWindowSize.width, height());
    // Runs after the controls and the tariff menu exist, because the chosen tariff is shown in
    // them.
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
    // Passes the window's stay-on-top state on to the box.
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

void TForm1::calc3_buttonClick() {
    guarded([this] { m_calc.calc3_buttonClick(*this); });
    // Runs even when sizing fails; if RiskSide then has no side, both arrows are hidden.
    showRiskSide();
}

void TForm1::levels3_buttonClick() {
    // Sized anew, so that what is carried is the position the fields show now.
    bool sized = false;
    // Sizes with calc3_buttonClick on m_calc directly rather than TForm1's handler, so the sized
    // flag shows whether the step completed without an error.
    guarded([this, &sized] {
        m_calc.calc3_buttonClick(*this);
        sized = true;
    });
    showRiskSide();
    // After a failure the direct mode is left untouched; the error box has already been shown.
    if (!sized) return;
    // The risk mode's entry and its sized volume become the direct mode's price and quantity; for
    // example price3 "100" and volume3 "30" give price "100" and vol "30", and then the levels are
    // computed from them.
    setText(Field::price, text(Field::price3));
    setText(Field::vol, text(Field::volume3));
    showMode(direct);
    // Guarded once more, so an error in the direct calculation gets its own box.
    calc_buttonClick();
    // On the long level, where Ctrl+C copies it and a screen reader reads it.
    long_->setFocus(Qt::OtherFocusReason);
}

void TForm1::N6Click() {
    showMode(risk);
    price3->setFocus(Qt::OtherFocusReason);
}

void TForm1::showRiskSide() {
    const std::optional<PositionSide> side = m_calc.RiskSide();
    // A nullopt side hides both arrows.
    Label20->setVisible(side == PositionSide::Long);
    Label21->setVisible(side == PositionSide::Short);
}

// Each fixed tariff item only forwards its menu entry to m_tariffs, which does the choosing.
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

void TForm1::ownTariffEditClick(int place) {
    m_tariffs->editOwn(place);
}

void TForm1::ownTariffRemoveClick(int place) {
    m_tariffs->removeOwn(place);
}

void TForm1::N4Click() {
    // With no Form2, nothing opens.
    if (Form2) Form2->showModal();
}

void TForm1::close_buttonClick() {
    // Ends the event loop with status 0 instead of closing the window; closeEvent does the same.
    QCoreApplication::exit(0);
}

void TForm1::minimize_buttonClick() {
    showMinimized();
}

bool TForm1::stayOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TForm1::ontop_buttonClick() {
    // The current state is read from the window flags, so it stays the same as stayOnTop().
    const bool onTop = !stayOnTop();
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Switched on the live window, so that it is not unmapped and made anew.
    overrideWindowFlags(flags);
    // The native window gets the change when one exists; before it exists, the recorded flags
    // apply when it is created.
    if (QWindow* window = windowHandle()) window->setFlags(flags);
    // A lowered pin shows the on-top state.
    ontop_button->setBevelOuter(onTop ? BevelCut::Lowered : BevelCut::Raised);
}

void TForm1::switch_buttonClick() {
    // From the position size mode, as from the reverse mode, back to the direct one.
    showMode(switch_button->bevelOuter() == BevelCut::Raised ? reverse : direct);
}

void TForm1::showMode(TPanel* shown) {
    const bool toDirect = shown == direct;
    // "+" marks that the next press opens the reverse mode.
    switch_button->setCaption(toDirect ? QStringLiteral("+") : QStringLiteral("-"));
    switch_button->setBevelOuter(toDirect ? BevelCut::Raised : BevelCut::Lowered);
    // The focus is not moved into the shown mode: it is left on no control.
    QWidget* focus = QApplication::focusWidget();
    for (TPanel* panel : {direct, reverse, risk}) {
        // Cleared before the panel is hidden, because hiding a control that holds the focus makes
        // Qt pass the focus on to another control.
        if (panel != shown && focus && panel->isAncestorOf(focus)) focus->clearFocus();
    }
    // Shown before the others are hidden, so that the strip never has all three mode panels hidden
    // at once.
    shown->show();
    for (TPanel* panel : {direct, reverse, risk}) {
        if (panel != shown) panel->hide();
    }
}

void TForm1::readDecimalSeparator() {
    m_calc.SetDecimalSeparator(toUtf8(QLocale::system().decimalPoint()));
}

void TForm1::openPopup(const QPoint& globalPos, const QWidget* over) {
    // Offered before the menu opens, so the copy item matches the control under the pointer; a
    // null or non-result control gives empty text.
    m_copy->offer(shownResult(over));
    Popup1->popup(globalPos);
}

QString TForm1::shownResult(const QWidget* control) const {
    // The nine result fields; only these can be copied or offered in the menu.
    for (const Field field :
         {Field::long_, Field::short_, Field::my_profit, Field::target_long2, Field::target_short2,
          Field::volume3, Field::loss3, Field::reward3, Field::ratio3}) {
        // A null control never matches, even if fieldWidget returned null.
        if (control && control == fieldWidget(field)) return QString::fromStdString(text(field));
    }
    return {};
}

QWidget* TForm1::fieldWidget(Field field) const {
    // A linear search over kControls; it returns the first row with the field.
    for (const ControlRow& row : kControls) {
        if (row.field == field) return row.widget(*this);
    }
    Q_ASSERT_X(false, "fieldWidget", "a field without its row in the control roster");
    // Reached only when no row has the field; the assert has no effect in release builds, and
    // callers then get null.
    return nullptr;
}

std::string TForm1::text(Field field) const {
    QWidget* widget = fieldWidget(field);
    // Checked in this order: edit, push button, display panel.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return toUtf8(edit->text());
    if (auto* button = qobject_cast<QPushButton*>(widget)) return toUtf8(button->text());
    if (TPanel* panel = displayOf(widget)) return toUtf8(panel->caption());
    return {};
}

void TForm1::setText(Field field, const std::string& text) {
    const QString value = QString::fromStdString(text);
    QWidget* widget = fieldWidget(field);
    // An edit keeps its accessible name; only its text changes.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        return;
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(value);
    } else if (TPanel* panel = displayOf(widget)) {
        panel->setCaption(value);
    } else {
        // Only a widget that is neither edit, button nor panel ends here, with nothing changed.
        return;
    }
    // Displays and level buttons are named by what they show.
    widget->setAccessibleName(value);
}

void TForm1::setProfitColor(velmora::ProfitColor color) {
    // Any colour other than Green shows red.
    const bool gain = color == velmora::ProfitColor::Green;
    my_profit->setFontColor(QColor(gain ? kGreen : kRed));
    // The description says gain or loss, so the colour is not the only sign.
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
    const QString meaning = QString::fromUtf8(kLossMeaning);
    // With an empty note the description is the meaning alone; otherwise the note follows it as
    // "meaning. note".
    loss3->setAccessibleDescription(text.isEmpty() ? meaning
                                                   : meaning + QStringLiteral(". ") + text);
    // An empty note also clears both tooltips.
    loss3->setToolTip(text);
    Label19->setToolTip(text);
    Label19->setText(QString::fromUtf8(text.isEmpty() ? kLossCaption : kOneLotCaption));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // True from m_input swallows the event for whichever object it was headed to.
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
    // Accepted, then the application exits, so a close from the window manager ends it just as
    // Exit does.
    event->accept();
    QCoreApplication::exit(0);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    // Presses, moves and releases on the strip itself go to m_input.
    m_input.press(event);
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    m_input.move(event);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    m_input.release(event);
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
    // Accepted and otherwise ignored, so a double click does nothing on the strip.
    event->accept();
}

}  // namespace velmora::ui
