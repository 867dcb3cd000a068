/*
 * Sets up a plain-text caption, top-left aligned, that takes neither focus nor presses.
 */
#include "ui/widgets/TLabel.h"

namespace velmora::ui {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace velmora::ui
