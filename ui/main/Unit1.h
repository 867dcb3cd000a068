#pragma once
// The main window: a borderless 532 x 99 strip with its own title buttons, the
// direct, the reverse and the position size mode, and the pop-up menu of tariffs. Its handlers
// hand every calculation to the calculator and show what comes back.

#include <QPoint>
#include <QWidget>
#include <string>

#include "calc/TradeCalculator.h"
#include "ui/input/WindowInput.h"
#include "ui/look/Look.h"
#include "ui/tariffs/Settings.h"
#include "ui/widgets/TArrowLabel.h"
#include "ui/widgets/TBevel.h"
#include "ui/widgets/TGlyphButton.h"
#include "ui/widgets/TLabel.h"
#include "ui/widgets/TPanel.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace velmora::ui {

class ResultCopy;
class OwnTariffMenu;
class TariffChoice;

class TForm1 : public QWidget, public velmora::TradeFields {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Title strip and frame.
    velmora::ui::TBevel* Bevel4 = nullptr;
    velmora::ui::TBevel* Bevel5 = nullptr;
    velmora::ui::TBevel* Bevel6 = nullptr;
    velmora::ui::TBevel* Bevel8 = nullptr;
    velmora::ui::TLabel* Label6 = nullptr;
    QLabel* Image1 = nullptr;
    velmora::ui::TGlyphButton* ontop_button = nullptr;
    velmora::ui::TGlyphButton* close_button = nullptr;
    velmora::ui::TGlyphButton* minimize_button = nullptr;
    velmora::ui::TGlyphButton* switch_button = nullptr;
    velmora::ui::TPanel* direct = nullptr;
    velmora::ui::TPanel* reverse = nullptr;
    velmora::ui::TPanel* risk = nullptr;
    // Direct mode.
    velmora::ui::TBevel* Bevel13 = nullptr;
    velmora::ui::TBevel* Bevel16 = nullptr;
    velmora::ui::TPanel* block1_1 = nullptr;
    velmora::ui::TBevel* Bevel3 = nullptr;
    velmora::ui::TLabel* Label10 = nullptr;
    velmora::ui::TLabel* Label9 = nullptr;
    QPushButton* calc_button = nullptr;
    QLineEdit* vol = nullptr;
    QLineEdit* price = nullptr;
    velmora::ui::TPanel* block3_1 = nullptr;
    velmora::ui::TLabel* Label4 = nullptr;
    velmora::ui::TLabel* Label5 = nullptr;
    QLineEdit* my_target = nullptr;
    velmora::ui::TPanel* my_profit = nullptr;
    velmora::ui::TPanel* block2_1 = nullptr;
    velmora::ui::TArrowLabel* Label2 = nullptr;
    velmora::ui::TArrowLabel* Label1 = nullptr;
    velmora::ui::TPanel* Bevel15 = nullptr;
    velmora::ui::TPanel* Bevel20 = nullptr;
    QPushButton* long_ = nullptr;   // object name "long"
    QPushButton* short_ = nullptr;  // object name "short"
    // Reverse mode.
    velmora::ui::TBevel* Bevel1 = nullptr;
    velmora::ui::TBevel* Bevel2 = nullptr;
    velmora::ui::TPanel* block1_2 = nullptr;
    velmora::ui::TLabel* Label3 = nullptr;
    velmora::ui::TLabel* Label7 = nullptr;
    QLineEdit* vol2 = nullptr;
    QLineEdit* price2 = nullptr;
    velmora::ui::TPanel* block2_2 = nullptr;
    velmora::ui::TLabel* Label11 = nullptr;
    velmora::ui::TBevel* Bevel7 = nullptr;
    QLineEdit* my_profit2 = nullptr;
    QPushButton* calc2_button = nullptr;
    velmora::ui::TPanel* block3_2 = nullptr;
    velmora::ui::TArrowLabel* Label12 = nullptr;
    velmora::ui::TArrowLabel* Label13 = nullptr;
    velmora::ui::TPanel* target_short2 = nullptr;
    velmora::ui::TPanel* target_long2 = nullptr;
    // Position size mode.
    velmora::ui::TBevel* Bevel9 = nullptr;
    velmora::ui::TBevel* Bevel10 = nullptr;
    velmora::ui::TPanel* block1_3 = nullptr;
    velmora::ui::TLabel* Label14 = nullptr;
    velmora::ui::TLabel* Label15 = nullptr;
    velmora::ui::TLabel* Label22 = nullptr;
    QLineEdit* price3 = nullptr;
    QLineEdit* stop3 = nullptr;
    QLineEdit* target3 = nullptr;
    velmora::ui::TPanel* block2_3 = nullptr;
    velmora::ui::TLabel* Label16 = nullptr;
    velmora::ui::TLabel* Label17 = nullptr;
    velmora::ui::TBevel* Bevel11 = nullptr;
    velmora::ui::TBevel* Bevel12 = nullptr;
    QLineEdit* risk3 = nullptr;
    QLineEdit* lot3 = nullptr;
    QPushButton* calc3_button = nullptr;
    QPushButton* levels3_button = nullptr;
    velmora::ui::TPanel* block3_3 = nullptr;
    velmora::ui::TLabel* Label18 = nullptr;
    velmora::ui::TLabel* Label19 = nullptr;
    velmora::ui::TLabel* Label23 = nullptr;
    velmora::ui::TLabel* Label24 = nullptr;
    velmora::ui::TArrowLabel* Label20 = nullptr;  // the long side of the last sized position
    velmora::ui::TArrowLabel* Label21 = nullptr;  // the short side
    velmora::ui::TPanel* volume3 = nullptr;
    velmora::ui::TPanel* loss3 = nullptr;
    velmora::ui::TPanel* reward3 = nullptr;  // the net profit at the target
    velmora::ui::TPanel* ratio3 = nullptr;   // that profit over the loss
    // The pop-up menu.
    QMenu* Popup1 = nullptr;
    QAction* N0011 = nullptr;
    QAction* N1 = nullptr;
    QAction* N0091 = nullptr;
    QAction* N0051 = nullptr;
    QAction* N0031 = nullptr;
    QAction* N0001 = nullptr;
    QAction* N2 = nullptr;
    QAction* N6 = nullptr;  // "Размер позиции"
    QAction* N4 = nullptr;
    QAction* N3 = nullptr;
    QAction* N5 = nullptr;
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
    void N0091Click();
    void N0051Click();
    void N0031Click();
    void N0001Click();
    void N4Click();
    void close_buttonClick();
    void minimize_buttonClick();
    void ontop_buttonClick();
    void switch_buttonClick();
    // An own tariff by its place in the settings; adding and editing ask in a dialog.
    void ownTariffClick(int place);
    void ownTariffAddClick();
    void ownTariffEditClick(int place);
    void ownTariffRemoveClick(int place);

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
    // Shows one mode panel and hides the other two; "+" only in the direct mode.
    void showMode(TPanel* shown);
    void showRiskSide();
    void bindKeys();
    // The text a result control shows; empty for any other control.
    QString shownResult(const QWidget* control) const;
    // Runs a handler step; an error that leaves it is shown in the error box.
    template <typename Step>
    void guarded(Step step);
    void showError(const std::string& message);
    QWidget* fieldWidget(velmora::Field field) const;

    velmora::TradeCalculator m_calc;
    WindowInput m_input{this};
    ResultCopy* m_copy = nullptr;
    TariffChoice* m_tariffs = nullptr;
};

extern TForm1* Form1;

}  // namespace velmora::ui
