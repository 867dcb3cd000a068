// The strip's look, checked by its ink: bold captions that are bold, the faces
// it is drawn in whatever the desktop's fontconfig prefers, and its colours
// under a dark desktop palette. Runs under a user fontconfig that maps every
// face the strip asks for to a serif, as a desktop with its own taste would.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>
#include <functional>
#include <memory>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/TemporaryConfigHome.h"
#include "ui/main/Unit1.h"
#include "ui/widgets/QtLook.h"

using namespace velmora::ui;

namespace {

// Grabbed as RGB32, so every pixel reads back as 0xFFRRGGBB. The helpers below compare two shots
// pixel by pixel, and they mask off the alpha byte with 0xFFFFFF before matching a colour.
QImage Shot(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What a caption adds to its control: the darkness of every pixel that differs
// from the control drawn without it.
double InkOf(const QImage& with, const QImage& without) {
    // Each pixel adds its grey difference scaled to 0..1, so a white pixel turned black adds 1 and
    // a change of 51 grey levels adds 0.2. The loop reads `without` at `with`'s coordinates, so
    // both shots must be the same size, which holds when both come from one control.
    double ink = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            ink += std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))) / 255.0;
        }
    }
    return ink;
}

double CaptionInk(QWidget* control, const std::function<void(const QString&)>& setCaption,
                  const QString& caption) {
    // The bare shot is taken first, so the difference measured afterwards belongs to the caption
    // alone. The control is then left showing `caption`, which is the text the caller read from
    // it.
    setCaption(QString());
    const QImage bare = Shot(control);
    setCaption(caption);
    return InkOf(Shot(control), bare);
}

// A desktop whose fontconfig sends every face the strip names, and the
// generic sans, to a serif face.
const char kSerifDesktop[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias><family>sans-serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <match><test name="family"><string>MS Sans Serif</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Serif</string></edit></match>
  <match><test name="family"><string>Arial</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Serif</string></edit></match>
  <match><test name="family"><string>Tahoma</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Serif</string></edit></match>
</fontconfig>
)";

bool IsSerifDesktop() {
    // QFontInfo reports the family that fontconfig actually matched. It is DejaVu Serif only when
    // the fonts.conf written in main is in force, since that file makes the generic sans prefer
    // it.
    return QFontInfo(QFont(QStringLiteral("sans-serif"))).family() ==
           QStringLiteral("DejaVu Serif");
}

QPalette DarkPalette() {
    // The two-colour constructor derives the other roles from the window and button colours. The
    // loop then sets light text on a dark base and the 0xFF8000 highlight, so a field that
    // followed this palette would fail every check the palette test makes.
    QPalette dark(QColor(0x303030), QColor(0x202020));
    for (const auto& [role, rgb] : {std::pair{QPalette::Base, 0x101010},
                                    {QPalette::Text, 0xF0F0F0},
                                    {QPalette::WindowText, 0xF0F0F0},
                                    {QPalette::ButtonText, 0xF0F0F0},
                                    {QPalette::Highlight, 0xFF8000},
                                    {QPalette::HighlightedText, 0x000000},
                                    {QPalette::PlaceholderText, 0x707070},
                                    {QPalette::Light, 0x404040},
                                    {QPalette::Dark, 0x101010}}) {
        dark.setColor(role, QColor(rgb));
    }
    return dark;
}

int Darkest(const QImage& image) {
    // Starts at 255, so an empty image counts as wholly light. It tells whether any dark stroke
    // was drawn anywhere in the shot.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

bool Holds(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Matches the RGB bits exactly, so `colour` must be given without alpha, and an
            // antialiased edge close to it does not count.
            if ((image.pixel(x, y) & 0xFFFFFF) == colour) return true;
        }
    }
    return false;
}

}  // namespace

// One fixture serves every test. Each test opens the window, and cleanup closes it and restores
// the default application palette, so a dark palette set by one data row does not reach the next
// run.
class LookTest : public QObject {
    Q_OBJECT
    MainWindowFixture form;

    void openWindow() { QVERIFY(form.open()); }

  private slots:
    // Stops the whole run if the serif fontconfig is not in force, since the face checks below
    // would then prove nothing about substitution.
    void initTestCase() { QVERIFY2(IsSerifDesktop(), "the serif desktop is not in force"); }
    void cleanup() {
        form.close();
        QApplication::setPalette(QPalette());
    }

    void boldCaptionsCarryClearlyMoreInkThanRegular() {
        openWindow();
        // Both wrappers turn a setter into the same std::function type, so one Case array can hold
        // labels and buttons alike.
        const auto labelText = [](QLabel* label) {
            return [label](const QString& text) { label->setText(text); };
        };
        const auto buttonText = [](QPushButton* button) {
            return [button](const QString& text) { button->setText(text); };
        };
        struct Case {
            const char* name;
            QWidget* control;
            std::function<void(const QString&)> setCaption;
        };
        const Case cases[] = {
            {"Прибыль: of the direct mode", form->Label5, labelText(form->Label5)},
            {"Прибыль: of the reverse mode", form->Label11, labelText(form->Label11)},
            {"Уровни of the direct mode", form->calc_button, buttonText(form->calc_button)},
            {"Уровни of the reverse mode", form->calc2_button, buttonText(form->calc2_button)},
        };
        for (const Case& c : cases) {
            QVERIFY2(c.control->font().bold(), c.name);
            // The caption is read through the "text" property, which QLabel and QPushButton both
            // have. It is measured in the bold font as laid out, then the same control is switched
            // to a regular font and measured again.
            const QString caption = c.control->property("text").toString();
            const double bold = CaptionInk(c.control, c.setCaption, caption);
            QFont regular = c.control->font();
            regular.setBold(false);
            // The control keeps the regular font for the rest of this test. Each case uses a
            // different control, so the cases do not affect one another.
            c.control->setFont(regular);
            const double thin = CaptionInk(c.control, c.setCaption, caption);
            // Bold must carry more than 30 % more ink than regular: bold 131 against regular 100
            // passes, and bold 130 fails.
            QVERIFY2(bold > 1.3 * thin, qPrintable(QStringLiteral("%1: bold %2, regular %3")
                                                       .arg(QString::fromUtf8(c.name))
                                                       .arg(bold)
                                                       .arg(thin)));
        }
    }

    void facesAreThoseTheLayoutNamesWhateverTheDesktopPrefers() {
        openWindow();
        struct Case {
            const char* name;
            QWidget* control;
            const char* family;
        };
        // The expected families are not what the desktop's fonts.conf would give, since it sends
        // MS Sans Serif, Arial and Tahoma to DejaVu Serif. Each match therefore shows that the
        // strip's fonts resolve past that substitution.
        const Case cases[] = {
            {"the window's MS Sans Serif", form.get(), "DejaVu Sans"},
            {"a bold MS Sans Serif display", form->my_profit, "DejaVu Sans"},
            {"an Arial edit field", form->price, "Liberation Sans"},
            {"a Tahoma label", form->Label4, "Tahoma"},
            {"a bold Tahoma button", form->calc_button, "Tahoma"},
        };
        for (const Case& c : cases) {
            // QFontInfo gives the family actually used, not the one requested.
            QCOMPARE(QFontInfo(c.control->font()).family(), QString::fromLatin1(c.family));
        }
    }

    void fieldsShowWhatTheirFaceLacksFromAnotherFace() {
        // A pasted price may carry the ruble sign, which Liberation Sans has not;
        // the field must still show it rather than a box.
        openWindow();
        // U+20BD, the ruble sign.
        constexpr char32_t kRuble = 0x20BD;
        for (const char* name : {"price", "vol", "my_target", "price2", "vol2", "my_profit2"}) {
            // Looked up by object name, so a missing field fails with its name instead of being
            // dereferenced as null.
            auto* field = form->findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY2(field, name);
            QFont faceAlone = field->font();
            // NoFontMerging stops Qt from borrowing glyphs from other fonts. The face alone must
            // lack the sign, while the field's own font, with merging as the field set it, must
            // still find it.
            faceAlone.setStyleStrategy(QFont::NoFontMerging);
            QVERIFY2(!QFontMetrics(faceAlone).inFontUcs4(kRuble), name);
            QVERIFY2(QFontMetrics(field->font()).inFontUcs4(kRuble), name);
        }
    }

    void darkDesktopPaletteLeavesTheStripItsColours_data() {
        // The palette is set either before the window exists or while it is shown. In the second
        // case it reaches the widgets through palette change events.
        QTest::addColumn<bool>("darkBeforeTheWindow");
        QTest::newRow("a dark desktop at start") << true;
        QTest::newRow("the desktop turns dark while the strip is open") << false;
    }
    void darkDesktopPaletteLeavesTheStripItsColours() {
        QFETCH(bool, darkBeforeTheWindow);
        if (darkBeforeTheWindow) QApplication::setPalette(DarkPalette());
        openWindow();
        if (!darkBeforeTheWindow) QApplication::setPalette(DarkPalette());
        // Delivers the queued palette change events before anything is drawn.
        QCoreApplication::processEvents();
        // Both clicks come after the dark palette is in force, so whatever the switch changes is
        // also checked under that palette.
        form->switch_buttonClick();
        form->switch_buttonClick();

        QLineEdit* const fields[] = {form->price,  form->vol,  form->my_target,
                                     form->price2, form->vol2, form->my_profit2};
        for (QLineEdit* field : fields) {
            const QString name = field->objectName();
            const QImage empty = Shot(field);
            // The middle of an empty field must be pure white, not the dark palette's 0x101010
            // base.
            QCOMPARE(empty.pixel(empty.width() / 2, empty.height() / 2) & 0xFFFFFF, QRgb(0xFFFFFF));
            field->setText(QStringLiteral("8,5"));
            // A grey below 64 somewhere in the shot shows dark text. The dark palette's 0xF0F0F0
            // text could never give one.
            QVERIFY2(Darkest(Shot(field)) < 64, qPrintable(name + ": the text is not dark"));
            field->selectAll();
            const QImage selected = Shot(field);
            // The selection must not contain the palette's 0xFF8000 anywhere, and it must contain
            // kHighlight somewhere.
            QVERIFY2(!Holds(selected, 0xFF8000), qPrintable(name + ": desktop's highlight"));
            QVERIFY2(Holds(selected, kHighlight), qPrintable(name + ": no classic highlight"));
            // Cleared, so the field is left empty as it was at the start.
            field->clear();
        }
        // The face of the strip, a block and a push button stay light.
        const QImage strip = Shot(form.get());
        // Two fixed points in the window are expected to be kBtnFace. They depend on the window's
        // layout, so moving controls may call for new points.
        QCOMPARE(strip.pixel(300, 10) & 0xFFFFFF, kBtnFace);
        QCOMPARE(strip.pixel(100, 30) & 0xFFFFFF, kBtnFace);
        const QImage button = Shot(form->calc_button);
        // The pixel 4 px in from the button's left edge at mid height must stay light (grey above
        // 200), while the caption must still give some pixel darker than 64.
        QVERIFY(qGray(button.pixel(4, button.height() / 2)) > 200);
        QVERIFY(Darkest(button) < 64);
    }
};

// Without its own Tahoma the strip falls back to the mapped sans, not to
// whatever the desktop likes.
class FallbackTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY2(IsSerifDesktop(), "the serif desktop is not in force"); }
    void missingTahomaBecomesTheMappedSans() {
        // The path does not exist, so installFonts must report failure, and this process has no
        // Tahoma of the strip's own to find.
        QVERIFY(!installFonts(QStringLiteral("/nonexistent/tahoma.ttf")));
        for (const bool bold : {false, true}) {
            // Both weights are asked for, and each must resolve to DejaVu Sans, not to the DejaVu
            // Serif that the desktop prefers.
            const QFont tahoma = makeFont({"Tahoma", 11, bold, kWindowText});
            QCOMPARE(QFontInfo(tahoma).family(), QStringLiteral("DejaVu Sans"));
        }
    }
};

int main(int argc, char* argv[]) {
    // fontconfig reads the user's file once, when the application starts.
    const TemporaryConfigHome home;
    // The temporary home gets fontconfig/fonts.conf, written before QApplication is constructed
    // below.
    QDir(home.path()).mkpath(QStringLiteral("fontconfig"));
    QFile config(home.filePath(QStringLiteral("fontconfig/fonts.conf")));
    // If the write fails, the process ends with 2 before any test runs.
    if (!config.open(QIODevice::WriteOnly) || config.write(kSerifDesktop) < 0) return 2;
    config.close();

    // The flag is honoured only as the last argument. Lowering argc hides it from QApplication and
    // QTest, which would otherwise see an option they do not know.
    const bool withoutTahoma = argc > 1 && qstrcmp(argv[argc - 1], "--without-tahoma") == 0;
    if (withoutTahoma) --argc;
    QApplication application(argc, argv);
    // Each process runs one class: FallbackTest with the flag, LookTest without it.
    if (withoutTahoma) {
        FallbackTest test;
        return QTest::qExec(&test, argc, argv);
    }
    LookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LookTest.moc"
