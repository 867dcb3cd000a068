#pragma once
// The small widgets the main window is made of, drawn the way a classic
// desktop form draws its panels, bevels and glyph buttons.

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace velmora::ui {

class DeviceGrid;

// The classic system colours, fixed so that every desktop draws the same strip.
inline constexpr QRgb kBtnFace = 0xF0F0F0;
inline constexpr QRgb kBtnShadow = 0xA0A0A0;
inline constexpr QRgb kBtnHighlight = 0xFFFFFF;
inline constexpr QRgb kWindowText = 0x000000;
inline constexpr QRgb kBlack = 0x000000;
inline constexpr QRgb kRed = 0xFF0000;
inline constexpr QRgb kGreen = 0x008000;

enum class BevelCut { None, Raised, Lowered };
enum class BevelShape { TopLine, BottomLine, LeftLine, RightLine, Frame };
// Pictures for the symbol-font glyphs this desktop lacks, each keeping its role.
enum class Glyph { None, Pin, Bar, Cross, UpArrow, DownArrow };

// A rectangle filled with the button face, with an outer and an inner 1-pixel
// bevel and a centred one-line caption. Never takes the focus; stops every
// press so that nothing on it moves the window; clicked() fires when a left
// press on it is released inside it.
class TPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TPanel(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    BevelCut bevelOuter() const { return m_outer; }
    void setBevelOuter(BevelCut cut);
    void setBevelInner(BevelCut cut);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second press of a double-click is no click.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    virtual void paintContent(QPainter& painter);

  private:
    QString m_caption;
    BevelCut m_outer = BevelCut::Raised;
    BevelCut m_inner = BevelCut::None;
    QColor m_fontColor = QColor(kWindowText);
    bool m_pressed = false;
};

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

// An etched decoration in the shadow and highlight colours; takes no input.
class TBevel : public QWidget {
    Q_OBJECT
  public:
    explicit TBevel(BevelShape shape, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    BevelShape m_shape;
};

// A caption drawn on the parent's surface; takes no input, so a press on it
// belongs to whatever lies beneath.
class TLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TLabel(QWidget* parent = nullptr);
};

// The row markers: a green upward arrow for the long rows, a red downward one
// for the short rows.
class TArrowLabel : public QWidget {
    Q_OBJECT
  public:
    TArrowLabel(Glyph glyph, const QColor& color, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Glyph m_glyph;
    QColor m_color;
};

// The emblem, drawn at any size: two candles, a green one rising, a red one falling.
QPixmap drawEmblem(int size);

// Draws a classic 3-D frame around the rectangle's outermost pixels.
void drawBevelRect(DeviceGrid& grid, const QRect& rect, BevelCut cut);

}  // namespace velmora::ui
