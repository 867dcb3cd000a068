// The Qt floor Velmora's start-up is held to: the main window's shape in plain
// Qt Widgets and nothing more. A frameless 532 x 99 window at 220, 266 with 50
// children of the main window's kinds, counts and nesting (21 painted panels
// and markers, 10 lines, 9 labels, 6 edits, 4 push buttons) and a menu of 10
// items, 3 of them separators. No fonts, pictures or files of its own: what
// remains is Qt's own start-up.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

QFrame* panel(QWidget* parent, int x, int y, int w, int h) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setGeometry(x, y, w, h);
    return frame;
}

QFrame* line(QWidget* parent, int x, int y, int w, int h) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle((w > h ? QFrame::HLine : QFrame::VLine) | QFrame::Sunken);
    frame->setGeometry(x, y, w, h);
    return frame;
}

QLabel* label(QWidget* parent, const char* text, int x, int y) {
    auto* caption = new QLabel(QString::fromLatin1(text), parent);
    caption->move(x, y);
    return caption;
}

QLineEdit* edit(QWidget* parent, int x, int y) {
    auto* field = new QLineEdit(parent);
    field->setGeometry(x, y, 60, 20);
    return field;
}

QPushButton* button(QWidget* parent, const char* text, int x, int y) {
    auto* push = new QPushButton(QString::fromLatin1(text), parent);
    push->setGeometry(x, y, 60, 20);
    return push;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Qt floor"));

    // Title strip: 4 edge lines, a caption, an emblem, 4 glyph panels.
    line(&window, 1, 0, 530, 3);
    line(&window, 1, 97, 529, 2);
    line(&window, 0, 2, 2, 95);
    line(&window, 530, 2, 2, 96);
    label(&window, "Qt floor", 22, 6);
    label(&window, "*", 6, 6);
    for (int x : {123, 469, 489, 509}) panel(&window, x, 5, 17, 17);

    // Direct mode: 2 lines and 3 blocks of 6, 6 and 4 children.
    QFrame* direct = panel(&window, 1, 24, 530, 74);
    line(direct, 0, 0, 530, 3);
    line(direct, 0, 70, 530, 3);
    QFrame* levels = panel(direct, 4, 4, 170, 66);
    line(levels, 0, 64, 170, 2);
    label(levels, "Price", 4, 4);
    label(levels, "Volume", 4, 28);
    button(levels, "Calc", 4, 46);
    edit(levels, 60, 4);
    edit(levels, 60, 28);
    QFrame* sides = panel(direct, 178, 4, 170, 66);
    panel(sides, 4, 4, 12, 20);
    panel(sides, 4, 28, 12, 20);
    panel(sides, 20, 4, 40, 20);
    panel(sides, 20, 28, 40, 20);
    button(sides, "Long", 64, 4);
    button(sides, "Short", 64, 28);
    QFrame* profit = panel(direct, 352, 4, 170, 66);
    label(profit, "Target", 4, 4);
    label(profit, "Profit", 4, 28);
    edit(profit, 60, 4);
    panel(profit, 60, 28, 100, 20);

    // Reverse mode, hidden: 2 lines and 3 blocks of 4 children.
    QFrame* reverse = panel(&window, 1, 24, 530, 74);
    line(reverse, 0, 0, 530, 3);
    line(reverse, 0, 70, 530, 3);
    QFrame* trade = panel(reverse, 4, 4, 170, 66);
    label(trade, "Price", 4, 4);
    label(trade, "Volume", 4, 28);
    edit(trade, 60, 4);
    edit(trade, 60, 28);
    QFrame* wanted = panel(reverse, 178, 4, 170, 66);
    label(wanted, "Profit", 4, 4);
    line(wanted, 0, 64, 170, 2);
    edit(wanted, 60, 4);
    button(wanted, "Calc", 60, 28);
    QFrame* targets = panel(reverse, 352, 4, 170, 66);
    panel(targets, 4, 4, 12, 20);
    panel(targets, 4, 28, 12, 20);
    panel(targets, 20, 4, 100, 20);
    panel(targets, 20, 28, 100, 20);
    reverse->hide();

    QMenu menu(&window);
    menu.addAction(QStringLiteral("Heading"))->setEnabled(false);
    menu.addSeparator();
    for (const char* rate : {"0.091%", "0.051%", "0.031%", "0.001%"}) {
        menu.addAction(QString::fromLatin1(rate));
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("About"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Exit"));

    window.setGeometry(220, 266, 532, 99);
    window.show();
    return QApplication::exec();
}
