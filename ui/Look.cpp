/*
 * Supplies the main window's fonts and colours. loadFontsOnce registers two font files a single
 * time, through a function-local static whose initialiser runs once per process. makeFont builds a
 * QFont from a FontSpec's face, pixel size and weight, and turns off font merging unless the
 * control takes any text. windowPalette sets the face, text and bevel colours.
 */
#include "ui/Look.h"

#include <QFontDatabase>
#include <QString>

namespace velmora::ui {

void loadFontsOnce() {
    static const bool loaded = [] {
        for (const char* file :
             {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
        return true;
    }();
    (void)loaded;
}

QFont makeFont(const FontSpec& wanted, bool anyText) {
    QFont font(QString::fromLatin1(wanted.face));
    if (!anyText) font.setStyleStrategy(QFont::NoFontMerging);
    font.setPixelSize(wanted.pixelSize);
    font.setBold(wanted.bold);
    return font;
}

QPalette windowPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(kBtnFace));
    palette.setColor(QPalette::Button, QColor(kBtnFace));
    palette.setColor(QPalette::WindowText, QColor(kWindowText));
    palette.setColor(QPalette::ButtonText, QColor(kWindowText));
    palette.setColor(QPalette::Light, QColor(kBtnHighlight));
    palette.setColor(QPalette::Dark, QColor(kBtnShadow));
    return palette;
}

}  // namespace velmora::ui
