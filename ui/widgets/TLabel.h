#pragma once
// A caption on its parent's surface.

#include <QLabel>

namespace velmora::ui {

// A caption drawn on the parent's surface; takes no input, so a press on it
// belongs to whatever lies beneath.
class TLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TLabel(QWidget* parent = nullptr);
};

}  // namespace velmora::ui
