#pragma once
// Copying a result into an order form: the item "Копировать <text>" that heads
// Popup1 over a result showing a text, and the clipboard it fills.

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace velmora::ui {

class ResultCopy : public QObject {
    Q_OBJECT
  public:
    explicit ResultCopy(QMenu* menu);

    // Heads the menu with the item and a separator for a text; an empty text
    // leaves the menu its own items only. Called before each opening.
    void offer(const QString& text);

  private:
    void withdraw();

    QMenu* m_menu;
    QAction* m_item;
    QAction* m_separator;
    QString m_text;
};

// Exactly the text, on the clipboard and in the X primary selection.
void copyToClipboard(const QString& text);

}  // namespace velmora::ui
