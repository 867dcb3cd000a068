// The main window against what a careless or hostile user can throw at it:
// megabyte pastes, NUL characters, broken UTF-8, right-to-left marks and long
// runs of presses. Every press must end with a result caption or with one of
// the four messages in the error box, and the window must keep answering.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calc/NumberText.h"
#include "tests/support/ErrorBoxAnswerer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/WindowTestMain.h"
#include "ui/main/Unit1.h"

using velmora::Field;
using velmora::ui::Form1;
using velmora::ui::TForm1;

namespace {

// The four buttons press() can click; Long and Short write the same result caption.
enum class Button { Calc, Long, Short, Calc2 };

// What press() concluded about one click; ms is how long mouseClick took to return.
struct Outcome {
    bool answered = false;  // a result or one known message
    QString error;          // the box's text, empty for a result
    QString why;            // what was wrong when not answered
    qint64 ms = 0;
};

// The offscreen platform says so on every one of thousands of error boxes.
QtMessageHandler testLogHandler = nullptr;
// Installed for the whole run in initTestCase; it drops only this one notice and forwards every
// other message to the handler that was installed before it.
void DropSizeHintNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("does not support propagateSizeHints"))) return;
    testLogHandler(type, context, text);
}

// Unlike the calculator's own message, the box text ends with a full stop, so the expected quote
// is built with one.
QString ConvertMessage(const std::string& text) {
    return QString::fromStdString("'" + text + "' is not a valid floating point value.");
}

// The box quotes the whole text, or, for a text too long to lay out in time,
// the message's beginning and end around an ellipsis.
bool QuotesText(const QString& box, const std::string& text) {
    const QString full = ConvertMessage(text);
    if (box == full) return true;
    // A box without the ellipsis character must match the full message exactly.
    const qsizetype cut = box.indexOf(QChar(0x2026));
    // A shortened box longer than 4096 characters is rejected, so a megabyte text must not reach
    // the box whole.
    if (cut < 0 || box.size() > 4096) return false;
    const QString head = box.left(cut);
    const QString tail = box.mid(cut + 1);
    // The two parts must be shorter than the full text, so something was cut, and the tail must
    // end with the whole fixed ending, so the cut lies before it, e.g. head "'777" and tail "777'
    // is not a valid floating point value.".
    return head.size() + tail.size() < full.size() && full.startsWith(head) &&
           full.endsWith(tail) &&
           tail.endsWith(QLatin1String(" is not a valid floating point value."));
}

}  // namespace

// Each slot gets a fresh window from init; press() judges every click, and the helpers fill the
// edits that a row needs before the click.
class HostileInputTest : public QObject {
    Q_OBJECT
    MainWindowFixture form;
    std::unique_ptr<ErrorBoxAnswerer> answerer;

    // The trailing nullptr is reached only for a value outside the four enumerators.
    QAbstractButton* buttonOf(Button b) const {
        switch (b) {
            case Button::Calc:
                return form->calc_button;
            case Button::Long:
                return form->long_;
            case Button::Short:
                return form->short_;
            case Button::Calc2:
                return form->calc2_button;
        }
        return nullptr;
    }

    // Only the six input fields have edits; any result field gives nullptr.
    QLineEdit* editOf(Field field) const {
        switch (field) {
            case Field::price:
                return form->price;
            case Field::vol:
                return form->vol;
            case Field::my_target:
                return form->my_target;
            case Field::price2:
                return form->price2;
            case Field::vol2:
                return form->vol2;
            case Field::my_profit2:
                return form->my_profit2;
            default:
                return nullptr;
        }
    }

    // Formats a stored scaled value as a caption must show it, with the separator the calculator
    // has now.
    std::string shown(velmora::Scaled value) const {
        return velmora::ScaledToText(value, form->calculator().DecimalSeparator());
    }

    // Presses a button as the user does and judges what the window answered.
    Outcome press(Button b) {
        // The count of boxes answered so far, so that only boxes raised by this click are judged.
        const std::size_t boxes = answerer->texts.size();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(buttonOf(b), Qt::LeftButton);
        Outcome out;
        out.ms = clock.elapsed();
        // Two or more boxes from one click fail the outcome at once.
        if (answerer->texts.size() > boxes + 1) {
            out.why = "more than one error box";
            return out;
        }
        if (answerer->texts.size() == boxes + 1) {
            out.error = answerer->texts.back();
            static const QString kFixed[] = {"Floating point division by zero.",
                                             "Invalid floating point operation.",
                                             "Floating point overflow."};
            // A box is a known answer when it is one of the three fixed messages or quotes the
            // current text of any input field; the fields are read after the click, so the quote
            // is compared with the cleaned text.
            for (const QString& fixed : kFixed) out.answered |= out.error == fixed;
            for (const Field f : {Field::price, Field::vol, Field::my_target, Field::price2,
                                  Field::vol2, Field::my_profit2}) {
                out.answered |= QuotesText(out.error, form->text(f));
            }
            // Cut to 200 characters so that a megabyte quote does not flood the log.
            if (!out.answered) out.why = "unknown message: " + out.error.left(200);
            return out;
        }
        const auto& calc = form->calculator();
        std::vector<std::pair<Field, velmora::Scaled>> captions;
        switch (b) {
            case Button::Calc:
                // With no box, the captions the button writes must equal the values the calculator
                // stored.
                captions = {{Field::long_, calc.LongLevel()}, {Field::short_, calc.ShortLevel()}};
                break;
            case Button::Long:
            case Button::Short:
                captions = {{Field::my_profit, calc.Profit()}};
                break;
            case Button::Calc2:
                captions = {{Field::target_long2, calc.TargetLong()},
                            {Field::target_short2, calc.TargetShort()}};
                break;
        }
        out.answered = true;
        for (const auto& [field, value] : captions) {
            // A press that did nothing would leave a caption empty or stale.
            if (form->text(field).empty() || form->text(field) != shown(value)) {
                out.answered = false;
                out.why = "caption is not the stored value: " +
                          QString::fromStdString(form->text(field)).left(200);
            }
        }
        return out;
    }

    // setText replaces the text directly, without typing or the clipboard.
    void fill(Field field, const QString& text) { editOf(field)->setText(text); }

    void fillDirect() {
        fill(Field::price, "100");
        fill(Field::vol, "10");
        fill(Field::my_target, "101");
    }

    void fillReverse() {
        // Calls the window's switch handler before filling the reverse-mode fields with 100, 10
        // and 500.
        form->switch_buttonClick();
        fill(Field::price2, "100");
        fill(Field::vol2, "10");
        fill(Field::my_profit2, "500");
    }

    // The button that reads a field; the quantity is read by the profit buttons.
    static Button readerOf(Field field) {
        // The three reverse fields fall to the default and are read by calc2; vol and my_target
        // are also read by Short, but only Long is pressed for them.
        switch (field) {
            case Field::price:
                return Button::Calc;
            case Field::vol:
            case Field::my_target:
                return Button::Long;
            default:
                return Button::Calc2;
        }
    }

    static bool reverseField(Field field) {
        return field == Field::price2 || field == Field::vol2 || field == Field::my_profit2;
    }

    void prepareFor(Field field) {
        if (reverseField(field)) {
            fillReverse();
        } else {
            fillDirect();
            // With the levels shown, the profit buttons read the quantity as typed.
            QVERIFY(press(Button::Calc).answered);
        }
    }

    // The five caption texts in a fixed order, so that two snapshots compare with ==.
    std::vector<std::string> results() const {
        std::vector<std::string> texts;
        for (const Field f : {Field::long_, Field::short_, Field::my_profit, Field::target_long2,
                              Field::target_short2}) {
            texts.push_back(form->text(f));
        }
        return texts;
    }

    void verifyResponsive() {
        bool fired = false;
        // A zero-delay timer fires only after control is back in the event loop;
        // QTRY_VERIFY_WITH_TIMEOUT spins the loop for up to 1000 ms waiting for it.
        QTimer::singleShot(0, form.get(), [&fired] { fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(fired, 1000);
    }

  private slots:
    // The previous handler is kept so that DropSizeHintNotice can forward to it and it can be put
    // back after the last test.
    void initTestCase() { testLogHandler = qInstallMessageHandler(DropSizeHintNotice); }
    void cleanupTestCase() { qInstallMessageHandler(testLogHandler); }
    // A fresh window and answerer for every test function; cleanup drops the answerer before it
    // closes the window.
    void init() {
        QVERIFY(form.open());
        answerer = std::make_unique<ErrorBoxAnswerer>();
    }
    void cleanup() {
        answerer.reset();
        form.close();
    }

    void megabytePastedIntoEachField_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("pasted");
        // A text that reads as 5 may be a megabyte long; then the press must
        // show what typing "5" shows.
        QTest::addColumn<bool>("readsAsFive");
        // 1 << 20 is 1048576 zeros, and the '5' after them makes the text one character longer.
        const QString zerosThenFive = QString(1 << 20, '0') + '5';
        const QString digits(1 << 20, '7');
        const QString letters(1 << 20, 'x');
        const std::pair<const char*, Field> fields[] = {
            {"price", Field::price},   {"vol", Field::vol},   {"my_target", Field::my_target},
            {"price2", Field::price2}, {"vol2", Field::vol2}, {"my_profit2", Field::my_profit2}};
        for (const auto& [name, field] : fields) {
            const int f = static_cast<int>(field);
            QTest::addRow("%s: leading zeros then 5", name) << f << zerosThenFive << true;
            // Price and both quantities get a megabyte of sevens and the other three fields get
            // letters; either way the row expects an error box.
            if (field == Field::price || field == Field::vol || field == Field::vol2) {
                QTest::addRow("%s: digits that overflow the reading", name) << f << digits << false;
            } else {
                QTest::addRow("%s: letters only", name) << f << letters << false;
            }
        }
    }
    void megabytePastedIntoEachField() {
        QFETCH(int, field);
        QFETCH(QString, pasted);
        QFETCH(bool, readsAsFive);
        const auto f = static_cast<Field>(field);
        prepareFor(f);
        QLineEdit* edit = editOf(f);
        // Pasting through the clipboard takes the same path as a user's paste; the size check then
        // shows that the edit kept every character.
        QApplication::clipboard()->setText(pasted);
        edit->setFocus();
        edit->selectAll();
        edit->paste();
        QCOMPARE(edit->text().size(), pasted.size());

        const std::vector<std::string> before = results();
        const Outcome out = press(readerOf(f));
        QVERIFY2(out.answered, qPrintable(out.why));
        // A figure, not a limit: the shortened quote, checked in press, keeps the box fast.
        qInfo("press took %lld ms", out.ms);
        // A text that reads as 5 must give a result and any other text a box; comparing the two
        // booleans checks both directions.
        QCOMPARE(out.error.isEmpty(), readsAsFive);
        // The results must differ from those before the paste and equal those for a typed '5', so
        // the megabyte of zeros changed nothing.
        if (readsAsFive) {
            const std::vector<std::string> fromPaste = results();
            QVERIFY(fromPaste != before);
            fill(f, "5");
            QVERIFY(press(readerOf(f)).error.isEmpty());
            QVERIFY(results() == fromPaste);
        }
        verifyResponsive();
    }

    void unusualCharacters_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        // What the field holds after the press; the typed text when it is read as typed.
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<QString>("error");
        // QChar(u'\0') puts a real NUL inside the QString, where a const char* would end.
        const auto nul = [](const char* before, const char* after) {
            return QString(before) + QChar(u'\0') + QString(after);
        };
        const int price = static_cast<int>(Field::price);
        const int vol = static_cast<int>(Field::vol);
        const int target = static_cast<int>(Field::my_target);
        const int profit2 = static_cast<int>(Field::my_profit2);
        // The window's separator is '.' here, so cleaned texts and quotes use it: a NUL between
        // digits becomes the separator and '1.5' is read.
        QTest::newRow("NUL between digits is a separator")
            << price << nul("1", "5") << "1.5" << QString();
        QTest::newRow("a lone NUL reads as zero") << price << nul("", "") << "." << QString();
        QTest::newRow("NUL in the quantity read as typed")
            << vol << nul("5", "") << nul("5", "") << ConvertMessage(std::string("5\0", 2));
        // QString::fromUtf8 replaces the invalid byte with one replacement character, and that
        // character, not the byte, is cleaned to one separator.
        QTest::newRow("invalid byte before digits is one separator") << price
                                                                     << QString::fromUtf8(
                                                                            "\xff"
                                                                            "5")
                                                                     << ".5" << QString();
        QTest::newRow("two invalid bytes are two separators") << price
                                                              << QString::fromUtf8(
                                                                     "\xff\xfe"
                                                                     "12")
                                                              << "..12" << ConvertMessage("..12");
        // The quantity is read as typed, so the box quotes the replacement character that fromUtf8
        // put in place of the byte.
        QTest::newRow("invalid byte in the quantity read as typed") << vol
                                                                    << QString::fromUtf8(
                                                                           "\xff"
                                                                           "2")
                                                                    << QString::fromUtf8(
                                                                           "\xff"
                                                                           "2")
                                                                    << ConvertMessage(
                                                                           "\xEF\xBF\xBD"
                                                                           "2");
        QTest::newRow("lone surrogate is one separator") << price << QString(QChar(0xD800)) + "7"
                                                         << ".7" << QString();
        QTest::newRow("right-to-left mark before the price")
            << price << QString::fromUtf8("\u200F12") << ".12" << QString();
        QTest::newRow("right-to-left override in the current price")
            << target << QString::fromUtf8("\u202E101") << ".101" << QString();
        QTest::newRow("marks around the quantity read as typed")
            << vol << QString::fromUtf8("\u200F10\u200F") << QString::fromUtf8("\u200F10\u200F")
            << ConvertMessage("\u200F10\u200F");
        // Only ASCII digits count, so two Arabic-Indic digits clean to two separators, which do
        // not read as a number.
        QTest::newRow("Arabic-Indic digits are not digits")
            << profit2 << QString::fromUtf8("\u0661\u0662") << ".." << ConvertMessage("..");
        QTest::newRow("Arabic decimal separator is a separator")
            << price << QString::fromUtf8("1\u066B5") << "1.5" << QString();
    }
    void unusualCharacters() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, cleaned);
        QFETCH(QString, error);
        const auto f = static_cast<Field>(field);
        prepareFor(f);
        fill(f, typed);
        const Outcome out = press(readerOf(f));
        QVERIFY2(out.answered, qPrintable(out.why));
        // The box text is compared exactly, empty meaning a result, and then the field's text
        // after the press.
        QCOMPARE(out.error, error);
        QCOMPARE(editOf(f)->text(), cleaned);
        verifyResponsive();
    }

    void tenThousandPressesInARow() {
        // The price and quantity set here stay for all 10000 presses, so every calculate press
        // reads 100 and 10.
        fillDirect();
        // Every tenth press meets a text it cannot read; the others give results.
        const QString texts[] = {"100", "250.5", "0", "1e3", "99"};
        QElapsedTimer clock;
        clock.start();
        qint64 slowest = 0;
        int errors = 0;
        const Button buttons[] = {Button::Calc, Button::Long, Button::Short};
        // Buttons cycle with i % 3 and texts with i % 5; every tenth press, i % 10 == 9, gets
        // '1..2' instead.
        for (int i = 0; i < 10000; ++i) {
            const bool hostile = i % 10 == 9;
            // Refilled before every press, so text cleaned by one profit press never carries into
            // the next.
            fill(Field::my_target, hostile ? QString("1..2") : texts[i % 5]);
            const Outcome out = press(buttons[i % 3]);
            QVERIFY2(out.answered, qPrintable(QString("press %1: %2").arg(i).arg(out.why)));
            errors += !out.error.isEmpty();
            slowest = std::max(slowest, out.ms);
        }
        // Presses 9, 19, ... of the calculate button never read the current price.
        int expectedErrors = 0;
        // i = 9 falls on the calculate button (9 % 3 == 0), so it gives a result; i = 19 and i =
        // 29 fall on Long and Short and fail. Of the 1000 presses with '1..2', every one with i %
        // 3 == 0 is left out of the count.
        for (int i = 9; i < 10000; i += 10) expectedErrors += i % 3 != 0;
        QCOMPARE(errors, expectedErrors);
        qInfo("10000 presses in %lld ms, slowest %lld ms", clock.elapsed(), slowest);

        // Nothing is left over from all those presses.
        fill(Field::price, "100");
        QVERIFY(press(Button::Calc).answered);
        // The usual levels of 100 show that the tariff and the '.' separator are unchanged after
        // the run.
        QCOMPARE(form->long_->text(), QString("100.2002"));
        QCOMPARE(form->short_->text(), QString("99.8002"));
        verifyResponsive();
    }
};

VELMORA_WINDOW_TEST_MAIN(HostileInputTest)

#include "HostileInputTest.moc"
