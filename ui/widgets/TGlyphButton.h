#pragma once
// The title strip's glyph buttons.

#include "ui/look/Look.h"
#include "ui/widgets/TPanel.h"

namespace velmora::ui {

// A glyph button of the title strip: a panel whose caption is a picture.
class TGlyphButton : public TPanel {
    Q_OBJECT
  public:
    explicit TGlyphButton(Glyph glyph, QWidget* parent = nullptr);

    Glyph glyph() const { return m_glyph; }

  protected:
    void paintContent(QPainter& painter) override;

  private:
    Glyph m_glyph;
};

}  // namespace velmora::ui
