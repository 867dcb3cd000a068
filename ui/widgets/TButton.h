#pragma once
// Captions that are never shown cut: a result wider than its control is drawn
// in a smaller whole pixel size until all of it fits. Only the drawing
// shrinks; the caption's text stays exactly what the calculator gave.

#include <QFont>
#include <QPushButton>
#include <QString>

namespace velmora::ui {

// The font, or the same face at the largest smaller whole pixel size, in which
// the text drawn centred in a space `width` pixels wide keeps all its ink and
// its advance inside that space. fittedFont(bold11, "12,5", 83) is bold11 itself.
QFont fittedFont(const QFont& font, const QString& text, int width);

// The standard push button, with its caption fitted into its contents.
class TButton : public QPushButton {
    Q_OBJECT
  public:
    explicit TButton(const QString& text, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora::ui
