#pragma once
// The emblem in the title strip, painted on whole device pixels at the
// screen's own scale rather than a 16 x 16 picture stretched to it.

#include <QLabel>
#include <QPixmap>

namespace velmora::ui {

class TImage : public QLabel {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_picture;  // the emblem at the last device size it was painted at
};

// The emblem, drawn at any size: two candles, a green one rising, a red one falling.
QPixmap drawEmblem(int size);

}  // namespace velmora::ui
