#include "ui/widgets/TButton.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace velmora::ui {
namespace {

// Centred by its advance, the text also needs room for whatever ink its first
// and last glyphs put outside that advance, on both sides alike, and a pixel
// on each side for the centring's rounding and the edges' smoothing.
int neededWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(text);
    const QRect ink = metrics.tightBoundingRect(text);
    const int overhang = std::max({0, -ink.left(), ink.right() + 1 - advance});
    return advance + 2 * overhang + 2;
}

QFont atPixelSize(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

QFont fittedFont(const QFont& font, const QString& text, int width) {
    if (text.isEmpty() || width <= 0) return font;
    const int own = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int needed = neededWidth(font, text);
    if (needed <= width) return font;
    const auto fits = [&](int pixels) {
        return neededWidth(atPixelSize(font, pixels), text) <= width;
    };
    // Widths grow about in proportion to the size; hinting moves them a pixel
    // either way, so the guess is corrected in whole steps.
    int pixels = std::clamp(own * width / needed, 1, own - 1);
    while (pixels > 1 && !fits(pixels)) --pixels;
    while (pixels + 1 < own && fits(pixels + 1)) ++pixels;
    return atPixelSize(font, pixels);
}

TButton::TButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void TButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QFont fitted = fittedFont(font(), option.text, contents.width());
    painter.setFont(fitted);
    option.fontMetrics = QFontMetrics(fitted);
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace velmora::ui
