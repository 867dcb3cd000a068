#pragma once
// The classic panel: a face with two bevels and a caption, and a click.

#include <QColor>
#include <QWidget>

#include "ui/look/Look.h"

namespace velmora::ui {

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

}  // namespace velmora::ui
