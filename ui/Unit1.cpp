/*
 * TForm1 is the main window: its constructor builds every control from mainWindowLayout, binds the
 * named members, loads settings, builds the popup menu and key table, then runs FormCreate, in an
 * order where each step uses what the one before made. Presses go through guarded to m_calc, which
 * is handed the window itself and reads and writes fields through fieldWidget, text, setText and
 * setProfitColor; any exception it throws ends in an error box. Menu actions choose a built-in or
 * own tariff, after which showCommissionMark bolds the one in force. An application-wide event
 * filter turns right clicks, the menu key and Shift+F10 into the popup, passes other keys to
 * handleKey and rereads the decimal separator when the locale changes.
 */
#include "ui/Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <climits>
#include <map>
#include <string_view>
#include <vector>

#include "calc/Errors.h"
#include "ui/Accessibility.h"
#include "ui/Emblem.h"
#include "ui/ErrorBox.h"
#include "ui/FittedCaption.h"
#include "ui/Layout.h"
#include "ui/Look.h"
#include "ui/OwnTariffDialog.h"
#include "ui/OwnTariffMenu.h"
#include "ui/Placement.h"
#include "ui/ResultCopy.h"
#include "ui/Unit2.h"
#include "ui/WindowSystem.h"

namespace velmora::ui {

// The one main window, set by the constructor and cleared by the destructor only while it still
// points there.
TForm1* Form1 = nullptr;

namespace {

// Makes the widget for an entry's kind; only the caption and colour are set here, while
// buildLayout sets name, place, font and visibility afterwards.
QWidget* createControl(const ControlSpec& entry, QWidget* parent) {
    switch (entry.kind) {
        case Kind::Bevel:
            return new TBevel(entry.shape, parent);
        case Kind::Label: {
            auto* label = new TLabel(parent);
            label->setText(QString::fromUtf8(entry.caption));
            QPalette palette = label->palette();
            // A label's text colour comes from the entry's font colour through its palette.
            palette.setColor(QPalette::WindowText, QColor(entry.font.color));
            label->setPalette(palette);
            return label;
        }
        case Kind::ArrowLabel:
            return new TArrowLabel(entry.glyph, QColor(entry.font.color), parent);
        case Kind::Image: {
            return new TImage(parent);
        }
        case Kind::GlyphButton:
        case Kind::Panel: {
            auto* panel = entry.kind == Kind::GlyphButton ? new TGlyphButton(entry.glyph, parent)
                                                          : new TPanel(parent);
            panel->setCaption(QString::fromUtf8(entry.caption));
            panel->setBevelOuter(entry.outer);
            panel->setBevelInner(entry.inner);
            // Only entries that name their own face set a colour; the others keep the parent's.
            if (entry.font.face) panel->setFontColor(QColor(entry.font.color));
            return panel;
        }
        case Kind::Edit: {
            // Laid out in its own font from the start: made inside its block, a line
            // edit would first load the block's face, which no edit ever shows.
            auto* edit = new QLineEdit();
            edit->setFont(makeFont(entry.font, true));
            edit->setParent(parent);
            // Lifts QLineEdit's default limit of 32767 characters, so very long input is kept
            // whole.
            edit->setMaxLength(INT_MAX);
            // No menu of its own, so the window's popup opens over an edit as well.
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            return edit;
        }
        case Kind::Button: {
            auto* button = new TButton(QString::fromUtf8(entry.caption), parent);
            // Not a default button, so Enter in an edit never presses it; Enter goes through the
            // key table bound in bindKeys.
            button->setAutoDefault(false);
            return button;
        }
    }
    return nullptr;
}

// These kinds take a tab-order place, while the rest are painted on their parent and lowered under
// the windowed controls.
bool isWindowed(Kind kind) {
    return kind == Kind::GlyphButton || kind == Kind::Panel || kind == Kind::Edit ||
           kind == Kind::Button;
}

using Slot = void (TForm1::*)();

// Maps the table's handler to a member pointer; None gives null, so no click is connected.
Slot slotOf(Handler handler) {
    switch (handler) {
        case Handler::None:
            return nullptr;
        case Handler::ontop_buttonClick:
            return &TForm1::ontop_buttonClick;
        case Handler::close_buttonClick:
            return &TForm1::close_buttonClick;
        case Handler::minimize_buttonClick:
            return &TForm1::minimize_buttonClick;
        case Handler::switch_buttonClick:
            return &TForm1::switch_buttonClick;
        case Handler::calc_buttonClick:
            return &TForm1::calc_buttonClick;
        case Handler::longClick:
            return &TForm1::longClick;
        case Handler::shortClick:
            return &TForm1::shortClick;
        case Handler::calc2_buttonClick:
            return &TForm1::calc2_buttonClick;
    }
    return nullptr;
}

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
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
    // The window starts at the layout size, 714×410, and FormCreate later shrinks it to the 532×99
    // strip.
    setFont(makeFont(kWindowFont));
    setPalette(windowPalette());
    setAutoFillBackground(true);
    resize(kLayoutSize);
    move(kWindowPlace);

    // buildLayout creates the named widgets that bindControls then finds, so the two must run in
    // this order.
    buildLayout();
    bindControls();
    // Settings are loaded before createMenu, whose own-tariff part is rebuilt from them.
    m_settings.load();
    createMenu();
    Label5->setBuddy(my_profit);
    // Told once, where the pin can be seen and read, rather than silently doing nothing.
    if (const QString advice = stayOnTopAdvice(queryStayOnTop()); !advice.isEmpty()) {
        ontop_button->setToolTip(advice);
        ontop_button->setAccessibleDescription(advice);
    }
    bindKeys();
    readDecimalSeparator();
    // Filters events for every object in the application; ownsWidget keeps the handling to this
    // window's widgets.
    qApp->installEventFilter(this);
    // Runs last, because it triggers the menu's tariff actions.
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

void TForm1::buildLayout() {
    // Seeded with the window under its own name; at() throws when an entry names a parent not yet
    // created, so the table lists each parent before its children.
    std::map<std::string_view, QWidget*> byName{{kMainWindowName, this}};
    std::map<QWidget*, std::vector<std::pair<int, QWidget*>>> focusChildren;
    std::vector<QWidget*> drawnOnParent;
    for (const ControlSpec& entry : mainWindowLayout()) {
        QWidget* parent = byName.at(entry.parent);
        QWidget* control = createControl(entry, parent);
        control->setObjectName(QString::fromLatin1(entry.name));
        control->setGeometry(entry.rect);
        // Edits pass anyText, so their font may take missing glyphs from other faces.
        if (entry.font.face) control->setFont(makeFont(entry.font, entry.kind == Kind::Edit));
        if (entry.kind == Kind::Label) {
            // A label grows to fit its text but never shrinks below its table rectangle.
            control->resize(control->sizeHint().expandedTo(entry.rect.size()));
        }
        if (!entry.visible) control->hide();
        if (entry.accessibleName)
            control->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        if (entry.accessibleDescription)
            control->setAccessibleDescription(QString::fromUtf8(entry.accessibleDescription));
        // Only panels and push buttons connect a click; a handler on any other kind is ignored.
        if (const Slot click = slotOf(entry.click)) {
            if (auto* panel = qobject_cast<TPanel*>(control)) {
                connect(panel, &TPanel::clicked, this, [this, click] { (this->*click)(); });
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
            }
        }
        if (isWindowed(entry.kind)) {
            // Windowed controls are kept per parent together with their tab order for the chain
            // built below.
            focusChildren[parent].push_back({entry.tabOrder, control});
        } else {
            drawnOnParent.push_back(control);
        }
        byName[entry.name] = control;
    }
    // Labels, bevels and the emblem lie on their parent's surface, under every
    // windowed sibling; the later of two stays above the earlier.
    for (auto it = drawnOnParent.rbegin(); it != drawnOnParent.rend(); ++it) (*it)->lower();

    // Tab order: each parent's controls by their tab order, depth first.
    std::vector<QWidget*> chain;
    // A generic lambda that passes itself in order to recurse; stable_sort keeps creation order
    // among equal tab orders, such as two entries left at -1.
    const auto visit = [&](auto&& self, QWidget* parent) -> void {
        auto children = focusChildren[parent];
        std::stable_sort(children.begin(), children.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [order, child] : children) {
            // Controls with no focus policy are skipped but still visited, so edits inside a panel
            // follow the panel's place in the chain.
            if (child->focusPolicy() != Qt::NoFocus) chain.push_back(child);
            self(self, child);
        }
    };
    visit(visit, this);
    for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::bindControls() {
    // Finds each child by object name and the member's type; Q_ASSERT checks only in debug builds,
    // and otherwise a name not found leaves the member null.
    const auto bind = [this](auto*& member, const char* name) {
        using T = std::remove_reference_t<decltype(*member)>;
        member = findChild<T*>(QString::fromLatin1(name));
        Q_ASSERT(member);
    };
    bind(Bevel4, "Bevel4");
    bind(Bevel5, "Bevel5");
    bind(Bevel6, "Bevel6");
    bind(Bevel8, "Bevel8");
    bind(Label6, "Label6");
    bind(Image1, "Image1");
    bind(ontop_button, "ontop_button");
    bind(close_button, "close_button");
    bind(minimize_button, "minimize_button");
    bind(switch_button, "switch_button");
    bind(direct, "direct");
    bind(reverse, "reverse");
    bind(Bevel13, "Bevel13");
    bind(Bevel16, "Bevel16");
    bind(block1_1, "block1_1");
    bind(Bevel3, "Bevel3");
    bind(Label10, "Label10");
    bind(Label9, "Label9");
    bind(calc_button, "calc_button");
    bind(vol, "vol");
    bind(price, "price");
    bind(block3_1, "block3_1");
    bind(Label4, "Label4");
    bind(Label5, "Label5");
    bind(my_target, "my_target");
    bind(my_profit, "my_profit");
    bind(block2_1, "block2_1");
    bind(Label2, "Label2");
    bind(Label1, "Label1");
    bind(Bevel15, "Bevel15");
    bind(Bevel20, "Bevel20");
    // The member long_ is found under the table name "long".
    bind(long_, "long");
    bind(short_, "short");
    bind(Bevel1, "Bevel1");
    bind(Bevel2, "Bevel2");
    bind(block1_2, "block1_2");
    bind(Label3, "Label3");
    bind(Label7, "Label7");
    bind(vol2, "vol2");
    bind(price2, "price2");
    bind(block2_2, "block2_2");
    bind(Label11, "Label11");
    bind(Bevel7, "Bevel7");
    bind(my_profit2, "my_profit2");
    bind(calc2_button, "calc2_button");
    bind(block3_2, "block3_2");
    bind(Label12, "Label12");
    bind(Label13, "Label13");
    bind(target_short2, "target_short2");
    bind(target_long2, "target_long2");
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
    // The heading is a disabled item, so it shows but cannot be chosen.
    N0011->setEnabled(false);
    N1 = separator("N1");
    // The three arrays hold four entries each, in the order of kCommissionOptions, which the loop
    // walks by index.
    QAction** options[] = {&N0091, &N0051, &N0031, &N0001};
    const char* names[] = {"N0091", "N0051", "N0031", "N0001"};
    void (TForm1::*clicks[])() = {&TForm1::N0091Click, &TForm1::N0051Click, &TForm1::N0031Click,
                                  &TForm1::N0001Click};
    for (std::size_t i = 0; i < velmora::kCommissionOptions.size(); ++i) {
        *options[i] = item(names[i], velmora::kCommissionOptions[i].caption);
        connect(*options[i], &QAction::triggered, this, clicks[i]);
    }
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
    // The copy item is offered the result under the pointer each time openPopup runs.
    m_copy = new ResultCopy(Popup1);
    // Own tariff items are placed relative to the N2 separator and rebuilt from the settings.
    ownTariffs = new OwnTariffMenu(Popup1, N2, this);
    connect(ownTariffs, &OwnTariffMenu::chosen, this, &TForm1::ownTariffClick);
    connect(ownTariffs, &OwnTariffMenu::addRequested, this, &TForm1::ownTariffAddClick);
    connect(ownTariffs, &OwnTariffMenu::removeRequested, this, &TForm1::ownTariffRemoveClick);
    ownTariffs->rebuild(m_settings);
}

void TForm1::bindKeys() {
    // Wraps a member pointer into a callable that the key table stores.
    const auto run = [this](void (TForm1::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    m_keys.commands = {{WindowCommand::SwitchMode, run(&TForm1::switch_buttonClick)},
                       {WindowCommand::StayOnTop, run(&TForm1::ontop_buttonClick)},
                       {WindowCommand::Minimise, run(&TForm1::minimize_buttonClick)},
                       {WindowCommand::Exit, run(&TForm1::close_buttonClick)},
                       {WindowCommand::About, run(&TForm1::N4Click)}};
    // The current price has no press of its own: the user picks long or short.
    m_keys.enterPresses = {{price, run(&TForm1::calc_buttonClick)},
                           {vol, run(&TForm1::calc_buttonClick)},
                           {my_target, {}},
                           {price2, run(&TForm1::calc2_buttonClick)},
                           {vol2, run(&TForm1::calc2_buttonClick)},
                           {my_profit2, run(&TForm1::calc2_buttonClick)}};
    m_keys.buttons = {calc_button, long_, short_, calc2_button};
    m_keys.copyable = {long_, short_};
    m_keys.shownText = [this](const QWidget* control) { return shownResult(control); };
}

void TForm1::FormCreate() {
    // Shrinks from the layout size to the 532×99 strip, height first and then width.
    resize(width(), kWindowSize.height());
    resize(kWindowSize.width(), height());
    // The first built-in option is put in force before the saved choice, so it stays in force when
    // that choice names nothing or an own place that no longer exists.
    N0091->trigger();
    selectStartupTariff();
}

void TForm1::selectStartupTariff() {
    const StartupChoice choice = m_settings.startup();
    // The saved choice is either an own-tariff place or a built-in item; a place with no item
    // leaves the first option in force.
    if (const int* place = std::get_if<int>(&choice)) {
        if (QAction* own = ownTariffs->item(*place)) own->trigger();
        return;
    }
    const std::pair<CommissionItem, QAction*> options[] = {{CommissionItem::N0051, N0051},
                                                           {CommissionItem::N0031, N0031},
                                                           {CommissionItem::N0001, N0001}};
    for (const auto& [item, action] : options) {
        // N0091 is not listed, since it is already in force.
        if (std::get<CommissionItem>(choice) == item) action->trigger();
    }
}

// velmora::Exception is tried before std::exception so that its own message is shown; other
// exception types pass on.
template <typename Step>
void TForm1::guarded(Step step) {
    try {
        step();
    } catch (const velmora::Exception& error) {
        showError(error.message());
    } catch (const std::exception& error) {
        showError(error.what());
    }
}

void TForm1::showError(const std::string& message) {
    // The error box stays on top whenever the window does.
    showErrorBox(this, message, stayOnTop());
}

void TForm1::calc_buttonClick() {
    // The calculator receives the window itself and reads and writes the fields through text and
    // setText.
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
    m_calc.N0091Click();
    showCommissionMark();
}

void TForm1::N0051Click() {
    m_calc.N0051Click();
    showCommissionMark();
}

void TForm1::N0031Click() {
    m_calc.N0031Click();
    showCommissionMark();
}

void TForm1::N0001Click() {
    m_calc.N0001Click();
    showCommissionMark();
}

void TForm1::showCommissionMark() {
    const std::pair<QAction*, CommissionItem> items[] = {{N0091, CommissionItem::N0091},
                                                         {N0051, CommissionItem::N0051},
                                                         {N0031, CommissionItem::N0031},
                                                         {N0001, CommissionItem::N0001}};
    for (const auto& [action, item] : items) {
        // The own-tariff loop runs second, so a chosen own tariff becomes the menu's default
        // action over a built-in one.
        const bool chosen = m_calc.DefaultItem() == item;
        QFont font = action->font();
        font.setBold(chosen);
        action->setFont(font);
        setAccessibleChecked(action, chosen);
        if (chosen) Popup1->setDefaultAction(action);
    }
    const auto& inForce = m_calc.TariffInForce();
    const bool own = inForce && std::holds_alternative<OwnTariff>(*inForce);
    // Any built-in tariff in force drops the own-tariff mark.
    if (!own) m_ownInForce.reset();
    for (const auto& [place, action] : ownTariffs->items()) {
        const bool chosen = own && m_ownInForce == place;
        QFont font = action->font();
        font.setBold(chosen);
        action->setFont(font);
        setAccessibleChecked(action, chosen);
        if (chosen) Popup1->setDefaultAction(action);
    }
}

void TForm1::ownTariffClick(int place) {
    const auto& places = m_settings.places();
    // Places are 1-based; with two places saved, place 3 or a place holding no tariff returns
    // without change.
    if (place < 1 || place > int(places.size()) || !places[std::size_t(place - 1)].tariff) return;
    m_calc.SelectOwnTariff(*places[std::size_t(place - 1)].tariff);
    m_ownInForce = place;
    showCommissionMark();
}

void TForm1::ownTariffAddClick() {
    if (!m_settings.canAdd()) return;
    OwnTariffDialog dialog(this);
    // The dialog takes the on-top flag so that it is never hidden under the strip.
    if (stayOnTop()) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.exec() != QDialog::Accepted) return;
    const int place = m_settings.add(dialog.tariff(), dialog.atStartup());
    ownTariffs->rebuild(m_settings);
    // The new tariff is put in force at once.
    ownTariffClick(place);
}

void TForm1::ownTariffRemoveClick(int place) {
    const bool wasInForce = m_ownInForce == place;
    m_settings.remove(place);
    // Later places move down by one: with place 4 in force, removing place 2 leaves 3; an empty
    // optional compares false and is left alone.
    if (m_ownInForce > place) m_ownInForce = *m_ownInForce - 1;
    ownTariffs->rebuild(m_settings);
    if (wasInForce) {
        m_ownInForce.reset();
        // Removing the tariff in force falls back to the first built-in option, whose click
        // refreshes the marks.
        N0091->trigger();
    } else {
        showCommissionMark();
    }
}

void TForm1::N4Click() {
    // Form2 may be null, and then nothing opens.
    if (Form2) Form2->showModal();
}

void TForm1::close_buttonClick() {
    // Ends the event loop with code 0; Exit from the menu and closeEvent come here too.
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
    // windowHandle is null before the window is shown, and then only the widget's flags change.
    if (QWindow* window = windowHandle()) window->setFlags(flags);
    ontop_button->setBevelOuter(onTop ? BevelCut::Lowered : BevelCut::Raised);
}

void TForm1::switch_buttonClick() {
    // Raised means the direct block is shown: the first press shows reverse, sets the caption to
    // "-" and lowers the button.
    const bool toReverse = switch_button->bevelOuter() == BevelCut::Raised;
    TPanel* shown = toReverse ? reverse : direct;
    TPanel* hidden = toReverse ? direct : reverse;
    switch_button->setCaption(toReverse ? QStringLiteral("-") : QStringLiteral("+"));
    switch_button->setBevelOuter(toReverse ? BevelCut::Lowered : BevelCut::Raised);
    // The focus is not moved into the shown mode: it is left on no control.
    QWidget* focus = QApplication::focusWidget();
    // A focused control inside the block being hidden loses focus.
    if (focus && hidden->isAncestorOf(focus)) focus->clearFocus();
    shown->show();
    hidden->hide();
}

void TForm1::readDecimalSeparator() {
    // The system locale's decimal point goes to the calculator as UTF-8, which may be more than
    // one byte.
    m_calc.SetDecimalSeparator(toUtf8(QLocale::system().decimalPoint()));
}

void TForm1::openPopup(const QPoint& globalPos, const QWidget* over) {
    // Over anything but a result field the offer is empty.
    m_copy->offer(shownResult(over));
    Popup1->popup(globalPos);
}

QString TForm1::shownResult(const QWidget* control) const {
    // Only the five result fields count as shown results; the edits and a null control give an
    // empty string.
    for (const Field field : {Field::long_, Field::short_, Field::my_profit, Field::target_long2,
                              Field::target_short2}) {
        if (control && control == fieldWidget(field)) return QString::fromStdString(text(field));
    }
    return {};
}

QWidget* TForm1::fieldWidget(Field field) const {
    switch (field) {
        case Field::price:
            return price;
        case Field::vol:
            return vol;
        case Field::my_target:
            return my_target;
        case Field::my_profit:
            return my_profit;
        case Field::long_:
            return long_;
        case Field::short_:
            return short_;
        case Field::price2:
            return price2;
        case Field::vol2:
            return vol2;
        case Field::my_profit2:
            return my_profit2;
        case Field::target_long2:
            return target_long2;
        case Field::target_short2:
            return target_short2;
    }
    return nullptr;
}

std::string TForm1::text(Field field) const {
    QWidget* widget = fieldWidget(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return toUtf8(edit->text());
    if (auto* button = qobject_cast<QPushButton*>(widget)) return toUtf8(button->text());
    // Any field widget that is neither an edit nor a push button is treated as a TPanel.
    return toUtf8(static_cast<TPanel*>(widget)->caption());
}

void TForm1::setText(Field field, const std::string& text) {
    const QString value = QString::fromStdString(text);
    QWidget* widget = fieldWidget(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        // Edits return here, so their accessible name never follows their content.
        return;
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(value);
    } else {
        static_cast<TPanel*>(widget)->setCaption(value);
    }
    // Displays and level buttons are named by what they show.
    widget->setAccessibleName(value);
}

void TForm1::setProfitColor(velmora::ProfitColor color) {
    // Only Green shows as a gain; any other colour is drawn red.
    const bool gain = color == velmora::ProfitColor::Green;
    my_profit->setFontColor(QColor(gain ? kGreen : kRed));
    my_profit->setAccessibleDescription(profitDescription(gain));
}

bool TForm1::ownsWidget(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    // A popup menu or dialog is a window of its own, so this filter leaves their events alone.
    return widget && widget->window() == this;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only right presses on this window's widgets are handled; every other press passes
            // through.
            if (mouse->button() != Qt::RightButton || !ownsWidget(watched)) break;
            // On the window's own surface the menu opens at once; anywhere
            // else it waits for the release.
            if (watched == this) {
                openPopup(mouse->globalPosition().toPoint());
            } else {
                m_rightPressedOn = static_cast<QWidget*>(watched);
            }
            // Swallowed so that no control reacts to a right press itself.
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton || !ownsWidget(watched)) break;
            // The menu opens only when the press was recorded; an edit first takes focus so that
            // the menu belongs to it.
            if (QWidget* pressed = m_rightPressedOn) {
                m_rightPressedOn = nullptr;
                if (qobject_cast<QLineEdit*>(pressed)) pressed->setFocus(Qt::MouseFocusReason);
                openPopup(mouse->globalPosition().toPoint(), pressed);
            }
            return true;
        }
        case QEvent::ContextMenu: {
            if (!ownsWidget(watched)) break;
            // No control shows a menu of its own; from the keyboard the window's
            // menu opens at its top-left corner.
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
                openPopup(mapToGlobal(QPoint(0, 0)), static_cast<QWidget*>(watched));
            }
            return true;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool shiftF10 =
                key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
            if (!ownsWidget(watched)) break;
            // Shift+F10 counts only with Shift alone held; the menu key counts with any modifiers.
            if (shiftF10 || key->key() == Qt::Key_Menu) {
                openPopup(mapToGlobal(QPoint(0, 0)), static_cast<QWidget*>(watched));
                return true;
            }
            // Other keys go through the key table; a key it does not use continues to its control.
            if (handleKey(m_keys, static_cast<QWidget*>(watched), *key)) return true;
            break;
        }
        case QEvent::LocaleChange:
            // Locale changes sent to the application object are caught here; changeEvent catches
            // those sent to the window.
            if (watched == qApp) readDecimalSeparator();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) readDecimalSeparator();
    QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A close from the window manager ends the program just as Exit does.
    event->accept();
    QCoreApplication::exit(0);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The window's own surface is its handle: let the window manager move it,
    // or follow the pointer where there is none.
    if (QWindow* window = windowHandle(); window && window->startSystemMove()) return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    // The window moves only while a drag started here and the left button is still held.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
    }
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_dragging = false;
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
    // QWidget's default handler calls mousePressEvent, so accepting here keeps a double click from
    // starting a second move.
    event->accept();
}

}  // namespace velmora::ui
