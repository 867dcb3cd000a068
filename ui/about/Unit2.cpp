#include "ui/about/Unit2.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <algorithm>
#include <cassert>
#include <utility>

#include "ui/a11y/Accessibility.h"
#include "ui/about/Contact.h"
#include "ui/input/Keys.h"
#include "ui/platform/ApplicationTitle.h"
#include "ui/roster/FixedTexts.h"

// Q_INIT_RESOURCE must name its function from the global namespace, and a static
// library's resources are only there once something registers them.
static void registerAboutResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(about);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace velmora::ui {

TForm2* Form2 = nullptr;

namespace {

// The banner reaches one pixel past the window's right and bottom edges.
constexpr QRect kImage1Rect{0, 0, kAboutSize.width + 1, kAboutSize.height + 1};
constexpr QPoint kLabel1Pos{143, 76};
constexpr int kLabel1FontPixels = 9;
const QColor kGray{128, 128, 128};

// No shell: the link's quotes, spaces and angle brackets reach the opener as one argument.
// Detached and with its output discarded, so a missing or failing opener stays silent.
void openWithDesktop(const QString& link) {
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({link});
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    opener.startDetached();
}

}  // namespace

QByteArray bannerJpeg() {
    registerAboutResources();
    QFile file(QStringLiteral(":/about/banner.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QPoint ownerFormCentre(const QRect& owner, QSize size) {
    // C++ division truncates toward zero, as the placement rule asks.
    const int left = (owner.width() - size.width()) / 2 + owner.left();
    const int top = (owner.height() - size.height()) / 2 + owner.top();
    return {std::max(left, 0), std::max(top, 0)};
}

PictureBox::PictureBox(QByteArray jpeg, QWidget* parent)
    : QWidget(parent), m_picture(std::move(jpeg)) {}

void PictureBox::paintEvent(QPaintEvent*) {
    const QImage& bitmap = m_picture.bitmap();
    if (!bitmap.isNull()) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), bitmap);
    }
}

// A dialog of the main window: the window manager keeps it above its owner and
// gives it no taskbar entry of its own. The platform window is left to Qt, as
// forcing one here would make every control of the main window native too.
TForm2::TForm2(QWidget* mainForm)
    : QWidget(mainForm, Qt::Dialog | Qt::FramelessWindowHint), m_mainForm(mainForm) {
    installAccessibility();
    Form2 = this;
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setWindowModality(Qt::ApplicationModal);
    // Read by the product's name, as its title says.
    setAccessibleName(QStringLiteral("Velmora"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    setMailOpener({});
    FormCreate();
}

void TForm2::buildControls() {
    if (Image1.m_control) return;
    auto* image = new PictureBox(bannerJpeg(), this);
    Image1.m_control = image;
    image->setObjectName(QStringLiteral("Image1"));
    makePressable(image);
    image->setGeometry(kImage1Rect);
    image->setAccessibleName(QStringLiteral("Velmora"));
    image->setAccessibleDescription(QStringLiteral("Закрыть окно «О программе»"));

    auto* label = new QLabel(QString::fromLatin1(kContactAddress), this);
    Label1.m_control = label;
    label->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Arial"));
    // A fixed Latin address: no search for fallback faces at start-up.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setPixelSize(kLabel1FontPixels);
    label->setFont(font);
    QPalette gray = palette();
    gray.setColor(QPalette::WindowText, kGray);
    label->setPalette(gray);
    label->setAutoFillBackground(true);
    label->move(kLabel1Pos);
    label->adjustSize();

    image->installEventFilter(this);
    label->installEventFilter(this);
    makePressable(label, QAccessible::Link);
    label->setAccessibleName(QString::fromLatin1(kContactAddress));
    label->setAccessibleDescription(QStringLiteral("Написать письмо автору"));
}

void TForm2::setVisible(bool visible) {
    if (visible) buildControls();
    QWidget::setVisible(visible);
}

bool TForm2::event(QEvent* event) {
    // Polished along with the main window when that is first shown, which is
    // no reason to make them; polished to be drawn while hidden, it is.
    if (event->type() == QEvent::Polish && (m_mainForm == nullptr || m_mainForm->isVisible())) {
        buildControls();
    }
    return QWidget::event(event);
}

TForm2::~TForm2() {
    if (Form2 == this) {
        Form2 = nullptr;
    }
}

void TForm2::FormCreate() {
    // Its laid-out size, so that the image control need not be made yet.
    setFixedSize(QSize(kAboutSize));
}

void TForm2::setMailOpener(MailOpener opener) {
    m_mailOpener = opener ? std::move(opener) : MailOpener(openWithDesktop);
}

int TForm2::showModal() {
    assert(m_modalLoop == nullptr && "the About window is already shown modally");
    if (m_mainForm != nullptr) {
        // A stay-on-top main window would otherwise cover us; as its transient we stay above it.
        setWindowFlag(Qt::WindowStaysOnTopHint,
                      m_mainForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        if (!m_placed) {
            move(ownerFormCentre(m_mainForm->frameGeometry(), size()));
            m_placed = true;
        }
    }

    const QPointer<QWidget> previous = QApplication::activeWindow();
    show();
    activateWindow();

    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;

    const bool wasActive = isActiveWindow();
    hide();
    if (wasActive && previous) {
        previous->activateWindow();
    }
    return kModalResultCancel;
}

void TForm2::Image1Click() {
    close();
}

void TForm2::Label1Click() {
    m_mailOpener(mailLink());
    close();
}

void TForm2::closeEvent(QCloseEvent* event) {
    // While shown modally a close only ends the loop; showModal hides the window, as it
    // must still know whether we were the active window.
    if (m_modalLoop != nullptr) {
        event->ignore();
        m_modalLoop->exit(kModalResultCancel);
        return;
    }
    event->accept();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Without a window manager the keyboard is the only way out besides a click.
    if (closesAbout(*event)) {
        Image1Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Image1.m_control && watched != Label1.m_control) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_pressedOn = watched;
            }
            return true;
        case QEvent::MouseButtonRelease: {
            // A click is a left press and release on the same control, released inside it.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || m_pressedOn != watched) {
                return true;
            }
            m_pressedOn = nullptr;
            if (!static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
                return true;
            }
            if (watched == Label1.m_control) {
                Label1Click();
            } else {
                Image1Click();
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace velmora::ui
