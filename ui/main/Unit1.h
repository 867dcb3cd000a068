#pragma once
// The main window: a borderless 532 x 99 strip with its own title buttons, the
// direct, the reverse and the position size mode, and the pop-up menu of tariffs. Its handlers
// hand every calculation to the calculator and show what comes back.

#include <QPoint>
#include <QWidget>
#include <string>
#include <string_view>

#include "calc/TradeCalculator.h"
#include "ui/input/WindowInput.h"
#include "ui/look/Look.h"
#include "ui/main/Form1Controls.h"
#include "ui/main/FormBuilder.h"
#include "ui/roster/Handler.h"
#include "ui/tariffs/Settings.h"

namespace velmora::ui {

class ResultCopy;
class OwnTariffMenu;
class TariffChoice;

class TForm1 : public QWidget, public velmora::TradeFields, public Form1Controls {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Every control of the table and every item of Popup1 is a member named
    // as its row (Form1Controls, written from them at build time).

    // The own tariffs below the four options.
    OwnTariffMenu* ownTariffs = nullptr;

    void FormCreate();
    void calc_buttonClick();
    void longClick();
    void shortClick();
    void calc2_buttonClick();
    void calc3_buttonClick();
    // Sizes the position anew and carries its entry and quantity into the
    // direct mode, whose levels it then shows.
    void levels3_buttonClick();
    // Shows the position size mode with the focus in its entry price.
    void N6Click();
    void N4Click();
    void close_buttonClick();
    void minimize_buttonClick();
    void ontop_buttonClick();
    void switch_buttonClick();

    bool stayOnTop() const;
    const velmora::TradeCalculator& calculator() const { return m_calc; }
    const Settings& settings() const;
    // Opens Popup1 with its top-left corner at a screen point.
    // Over a result that shows a text, the menu offers to copy it.
    void openPopup(const QPoint& globalPos, const QWidget* over = nullptr);
    // Takes the separator from the user's locale: one character, else ".".
    void readDecimalSeparator();

    // TradeFields over the window's controls.
    std::string text(velmora::Field field) const override;
    void setText(velmora::Field field, const std::string& text) override;
    void setProfitColor(velmora::ProfitColor color) override;
    void setLossColor(velmora::ProfitColor color) override;
    void setLossNote(const std::string& note) override;
    void setRewardColor(velmora::ProfitColor color) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void createMenu();
    // The window's handler of that name.
    void run(Handler handler);
    // Shows one mode panel and hides the others; "+" only in the home mode.
    void showMode(std::string_view panel);
    // Shows the mode that handler shows, with the focus where its row puts it.
    void showModeOf(Handler handler);
    void showRiskSide();
    void bindKeys();
    // The text a result control shows; empty for any other control.
    QString shownResult(const QWidget* control) const;
    // Runs a handler step; an error that leaves it is shown in the error box.
    template <typename Step>
    void guarded(Step step);
    void showError(const std::string& message);
    QWidget* fieldWidget(velmora::Field field) const;
    QWidget* control(std::string_view name) const { return m_controls.at(name); }

    ControlMap m_controls;
    velmora::TradeCalculator m_calc;
    WindowInput m_input{this};
    ResultCopy* m_copy = nullptr;
    TariffChoice* m_tariffs = nullptr;
};

extern TForm1* Form1;

}  // namespace velmora::ui
