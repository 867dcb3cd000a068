#include "ui/widgets/QtLook.h"

#include <QFontDatabase>
#include <QString>
#include <utility>

namespace velmora::ui {

bool installFonts(const QString& tahomaFile) {
    // Qt tries these before it asks fontconfig, which would answer with the
    // desktop's favourite sans for a face it does not have.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    const bool found = QFontDatabase::addApplicationFont(tahomaFile) >= 0;
    if (!found) QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    return found;
}

void loadFontsOnce() {
    static const bool loaded = [] {
        installFonts(QString::fromLatin1(kTahomaFile));
        return true;
    }();
    (void)loaded;
}

QFont makeFont(const FontSpec& wanted, bool anyText) {
    // Asked for by the face it maps to: a face Qt lacks costs a failed search
    // and a second list of fallback faces at start-up.
    QString face = QString::fromLatin1(wanted.face);
    if (const QStringList mapped = QFont::substitutes(face); !mapped.isEmpty())
        face = mapped.first();
    QFont font(face);
    // Set either way: a strategy left unset is taken from the parent, so a field
    // inside a fixed-caption block would lose its fallback faces.
    font.setStyleStrategy(anyText ? QFont::PreferDefault : QFont::NoFontMerging);
    font.setPixelSize(wanted.pixelSize);
    font.setBold(wanted.bold);
    return font;
}

QPalette windowPalette() {
    // Edit fields are window-coloured with window text, as on the classic desktop.
    const std::pair<QPalette::ColorRole, QRgb> roles[] = {
        {QPalette::Window, kBtnFace},
        {QPalette::WindowText, kWindowText},
        {QPalette::Base, kWindow},
        {QPalette::AlternateBase, kBtnFace},
        {QPalette::Text, kWindowText},
        {QPalette::PlaceholderText, kGrayText},
        {QPalette::Button, kBtnFace},
        {QPalette::ButtonText, kWindowText},
        {QPalette::BrightText, kBtnHighlight},
        {QPalette::Light, kBtnHighlight},
        {QPalette::Midlight, k3DLight},
        {QPalette::Mid, kBtnShadow},
        {QPalette::Dark, kBtnShadow},
        {QPalette::Shadow, k3DDkShadow},
        {QPalette::Highlight, kHighlight},
        {QPalette::HighlightedText, kHighlightText},
        {QPalette::Link, kHotLight},
        {QPalette::LinkVisited, kHotLight},
        {QPalette::ToolTipBase, kInfoBk},
        {QPalette::ToolTipText, kWindowText},
    };
    QPalette palette;
    for (const auto& [role, rgb] : roles) palette.setColor(role, QColor(rgb));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, QColor(kGrayText));
    }
    return palette;
}

}  // namespace velmora::ui
