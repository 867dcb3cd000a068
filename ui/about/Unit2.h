#pragma once

#include <QByteArray>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

#include "ui/about/JpegPicture.h"

class QEventLoop;

namespace velmora::ui {

class TForm2;

// A control of the About window, made the first time it is asked for or the
// window is shown or drawn: most runs never open the window, and laying out
// its address was the dearest part of start-up after the main window itself.
template <typename Control>
class BuiltOnDemand {
  public:
    explicit BuiltOnDemand(TForm2& form) : m_form(form) {}
    BuiltOnDemand(const BuiltOnDemand&) = delete;
    BuiltOnDemand& operator=(const BuiltOnDemand&) = delete;

    Control* get() const;
    operator Control*() const { return get(); }
    Control* operator->() const { return get(); }

  private:
    friend class TForm2;
    TForm2& m_form;
    Control* m_control = nullptr;
};

// The banner JPEG as embedded in the program.
QByteArray bannerJpeg();

// Centred over the owner, truncating toward zero, and never left of or above the screen's
// origin. ownerFormCentre({220, 266, 532, 99}, {411, 97}) == QPoint(280, 267)
QPoint ownerFormCentre(const QRect& owner, QSize size);

// Draws its picture at its own pixel size from the top-left corner and nothing else, so
// whatever the picture does not cover shows the parent's colour.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    PictureBox(QByteArray jpeg, QWidget* parent);

    JpegPicture& picture() { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    JpegPicture m_picture;
};

// The About window: a frameless banner shown modally over the main window; a click
// closes it, a click on the address first hands the mail link to the desktop.
class TForm2 : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kModalResultCancel = 2;

    // mainForm: the window to centre over, to stay above and to block while shown.
    explicit TForm2(QWidget* mainForm);
    ~TForm2() override;

    int showModal();
    void FormCreate();
    // Makes Image1 and Label1, once; later calls do nothing.
    void buildControls();
    // Makes the controls before the window is first shown.
    void setVisible(bool visible) override;
    void Image1Click();
    void Label1Click();

    using MailOpener = std::function<void(const QString& link)>;
    // An empty opener puts back the default, which starts xdg-open detached.
    void setMailOpener(MailOpener opener);

    BuiltOnDemand<QWidget> Image1{*this};
    BuiltOnDemand<QLabel> Label1{*this};

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* m_mainForm;
    MailOpener m_mailOpener;
    QObject* m_pressedOn = nullptr;
    QEventLoop* m_modalLoop = nullptr;
    bool m_placed = false;
};

extern TForm2* Form2;

template <typename Control>
Control* BuiltOnDemand<Control>::get() const {
    m_form.buildControls();
    return m_control;
}

}  // namespace velmora::ui
