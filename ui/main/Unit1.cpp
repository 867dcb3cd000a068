#include "ui/main/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <optional>
#include <string_view>

#include "calc/Errors.h"
#include "calc/PositionSize.h"
#include "ui/a11y/Accessibility.h"
#include "ui/about/Unit2.h"
#include "ui/main/FormBuilder.h"
#include "ui/main/Layout.h"
#include "ui/main/Placement.h"
#include "ui/platform/ApplicationTitle.h"
#include "ui/platform/ErrorBox.h"
#include "ui/platform/WindowSystem.h"
#include "ui/roster/ModeRoster.h"
#include "ui/tariffs/TariffChoice.h"
#include "ui/widgets/QtLook.h"

namespace velmora::ui {

TForm1* Form1 = nullptr;

namespace {

// Each name of the handler roster bound to the window's handler of that name.
#define VELMORA_BIND_HANDLER(name) {Handler::name, &TForm1::name},
const std::pair<Handler, void (TForm1::*)()> kHandlers[] = {
    VELMORA_WINDOW_HANDLERS(VELMORA_BIND_HANDLER)};
#undef VELMORA_BIND_HANDLER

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

    m_controls = buildControls(this, mainWindowLayout(), [this](Handler handler) { run(handler); });
    bindControls(m_controls);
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

void TForm1::bindKeys() {
    KeyBindings& keys = m_input.keys;
    keys.command = [this](Handler handler) { run(handler); };
    // Return in each edit, the text buttons and the results, as the table says.
    for (const ControlSpec& row : mainWindowLayout()) {
        QWidget* widget = control(row.name);
        if (row.kind == Kind::Edit) {
            std::function<void()> press;
            if (const Handler handler = row.enter; handler != Handler::None) {
                press = [this, handler] { run(handler); };
            }
            keys.enterPresses.emplace_back(widget, std::move(press));
        }
        if (row.kind == Kind::Button) keys.buttons.push_back(qobject_cast<QPushButton*>(widget));
        if (row.result) keys.copyable.push_back(widget);
    }
    keys.shownText = [this](const QWidget* control) { return shownResult(control); };
    m_input.openMenu = [this](const QPoint& globalPos, const QWidget* over) {
        openPopup(globalPos, over);
    };
}

void TForm1::run(Handler handler) {
    for (const auto& [name, click] : kHandlers) {
        if (name == handler) (this->*click)();
    }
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

void TForm1::calc3_buttonClick() {
    guarded([this] { m_calc.calc3_buttonClick(*this); });
    showRiskSide();
}

void TForm1::levels3_buttonClick() {
    // Sized anew, so that what is carried is the position the fields show now.
    bool sized = false;
    guarded([this, &sized] {
        m_calc.calc3_buttonClick(*this);
        sized = true;
    });
    showRiskSide();
    if (!sized) return;
    setText(Field::price, text(Field::price3));
    setText(Field::vol, text(Field::volume3));
    showMode(modeRow(PlusRole::Home).panel);
    calc_buttonClick();
    // On the long level, where Ctrl+C copies it and a screen reader reads it.
    long_->setFocus(Qt::OtherFocusReason);
}

void TForm1::N6Click() {
    showModeOf(Handler::N6Click);
}

void TForm1::showRiskSide() {
    const std::optional<PositionSide> side = m_calc.RiskSide();
    Label20->setVisible(side == PositionSide::Long);
    Label21->setVisible(side == PositionSide::Short);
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
    // From any other mode, as from the next one, back to the home mode.
    const bool home = switch_button->bevelOuter() == BevelCut::Raised;
    showMode(modeRow(home ? PlusRole::Next : PlusRole::Home).panel);
}

void TForm1::showModeOf(Handler handler) {
    for (const ModeRow& mode : kModeRoster) {
        if (mode.show != handler) continue;
        showMode(mode.panel);
        if (!mode.focus.empty()) control(mode.focus)->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void TForm1::showMode(std::string_view panel) {
    for (const ModeRow& mode : kModeRoster) {
        if (mode.panel != panel) continue;
        switch_button->setCaption(
            QString::fromUtf8(mode.switchCaption.data(), qsizetype(mode.switchCaption.size())));
        switch_button->setBevelOuter(mode.plus == PlusRole::Home ? BevelCut::Raised
                                                                 : BevelCut::Lowered);
    }
    // The focus is not moved into the shown mode: it is left on no control.
    QWidget* focus = QApplication::focusWidget();
    QWidget* shown = control(panel);
    for (const ModeRow& mode : kModeRoster) {
        QWidget* other = control(mode.panel);
        if (other != shown && focus && other->isAncestorOf(focus)) focus->clearFocus();
    }
    shown->show();
    for (const ModeRow& mode : kModeRoster) {
        if (QWidget* other = control(mode.panel); other != shown) other->hide();
    }
}

void TForm1::readDecimalSeparator() {
    m_calc.SetDecimalSeparator(QLocale::system().decimalPoint().toUtf8().toStdString());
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
