/*
 * Holds the main window's control table as one constant array and hands it out as a span. Each row
 * gives a control's name, its parent by name, its kind and its rectangle in the parent's pixels.
 * It then gives the caption, font, bevel shape and cuts, glyph, starting visibility, tab order
 * among windowed siblings, click handler and optional accessible texts. Parents precede their
 * children: first the title strip, its four buttons and the three mode panels direct, reverse and
 * risk, then each mode's blocks, each followed by what it holds. The three mode panels share one
 * rectangle, and only direct starts visible.
 */
#include "ui/main/Layout.h"

#include <array>

namespace velmora::ui {
namespace {

// The bold black font of the title caption Label6.
constexpr FontSpec kTitleFont = {"MS Sans Serif", 11, true, kWindowText};
// Bold and green, used only by the long button. The short button next to it uses kSansBold, which
// is black.
constexpr FontSpec kLongFont = {"MS Sans Serif", 11, true, kGreen};
// The block panels' captions. Since each row names a face, createControl gives the caption this
// colour, kBtnFace.
constexpr FontSpec kBlockFont = {"MS Sans Serif", 11, false, kBtnFace};
// Same values as kTahoma. Used for the field captions beside the edits: quantity and start price,
// entry, stop and target, risk and lot.
constexpr FontSpec kFieldLabel = {"Tahoma", 11, false, kWindowText};
// The plain Tahoma of the current-price caption Label4, the quantity caption Label18 and the ratio
// caption Label24.
constexpr FontSpec kTahoma = {"Tahoma", 11, false, kWindowText};
// The bold Tahoma of the Уровни, Объём and В уровни buttons and of the profit and loss captions.
constexpr FontSpec kTahomaBold = {"Tahoma", 11, true, kWindowText};
// The font of every edit row. buildControls passes true to makeFont for edits, just as
// createControl does when it lays the edit out.
constexpr FontSpec kArial = {"Arial", 12, false, kWindowText};
// Bold, used by switch_button, the short button and the result panels my_profit, volume3, loss3,
// reward3 and ratio3.
constexpr FontSpec kSansBold = {"MS Sans Serif", 11, true, kWindowText};
// Same values as kSansBold. Used only for the two target panels of the reverse mode.
constexpr FontSpec kTargetFont = {"MS Sans Serif", 11, true, kWindowText};
// Larger than the other fonts and used only by the up-arrow labels. createControl takes just its
// colour, and buildControls then sets the whole font because a face is named.
constexpr FontSpec kLongMarker = {"Tahoma", 16, false, kGreen};
// The down-arrow labels' counterpart of kLongMarker, in red.
constexpr FontSpec kShortMarker = {"Tahoma", 16, false, kRed};

using B = BevelShape;
using C = BevelCut;
using G = Glyph;
using H = Handler;
using K = Kind;

// clang-format off
const std::array kLayout = std::to_array<ControlSpec>({
   // name              parent      kind            rect                caption      font          shape          outer       inner      glyph         visible  tabOrder  click                    accessibleName, accessibleDescription
    // Title strip and the etched frame.
    {"Bevel4",          "Form1",    K::Bevel,       {1, -6, 530, 9},    "",          {},           B::BottomLine, C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Bevel5",          "Form1",    K::Bevel,       {1, 97, 529, 9},    "",          {},           B::TopLine,    C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Bevel6",          "Form1",    K::Bevel,       {-6, 2, 9, 95},     "",          {},           B::RightLine,  C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Bevel8",          "Form1",    K::Bevel,       {530, 2, 9, 96},    "",          {},           B::LeftLine,   C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label6",          "Form1",    K::Label,       {22, 6, 88, 13},    "Velmora",   kTitleFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Image1",          "Form1",    K::Image,       {6, 6, 19, 17},     "",          {},           B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"ontop_button",    "Form1",    K::GlyphButton, {469, 5, 17, 17},   "",          {},           B::Frame,      C::Raised,  C::None,   G::Pin,       true,    0,        H::ontop_buttonClick,    "Поверх всех окон"},
    {"close_button",    "Form1",    K::GlyphButton, {509, 5, 17, 17},   "",          {},           B::Frame,      C::Raised,  C::None,   G::Cross,     true,    1,        H::close_buttonClick,    "Выход"},
    {"minimize_button", "Form1",    K::GlyphButton, {489, 5, 17, 17},   "",          {},           B::Frame,      C::Raised,  C::None,   G::Bar,       true,    2,        H::minimize_buttonClick, "Свернуть"},
    {"switch_button",   "Form1",    K::GlyphButton, {123, 5, 17, 17},   "+",         kSansBold,    B::Frame,      C::Raised,  C::None,   G::None,      true,    3,        H::switch_buttonClick,   "Переключить режим"},
    {"direct",          "Form1",    K::Panel,       {6, 23, 524, 73},   "",          {},           B::Frame,      C::None,    C::None,   G::None,      true,    4,        H::None,                 nullptr},
    {"reverse",         "Form1",    K::Panel,       {6, 23, 524, 73},   "",          {},           B::Frame,      C::None,    C::None,   G::None,      false,   5,        H::None,                 nullptr},
    {"risk",            "Form1",    K::Panel,       {6, 23, 524, 73},   "",          {},           B::Frame,      C::None,    C::None,   G::None,      false,   6,        H::None,                 nullptr},

    // Direct mode.
    {"Bevel13",         "direct",   K::Bevel,       {224, 28, 5, 9},    "",          {},           B::BottomLine, C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Bevel16",         "direct",   K::Bevel,       {350, 28, 5, 9},    "",          {},           B::BottomLine, C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"block1_1",        "direct",   K::Panel,       {0, 2, 224, 69},    "block1_1",  kBlockFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::None,                 nullptr},
    {"Bevel3",          "block1_1", K::Bevel,       {153, 25, 67, 21},  "",          {},           B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label10",         "block1_1", K::Label,       {8, 42, 39, 13},    "Кол-во:",   kFieldLabel,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label9",          "block1_1", K::Label,       {3, 14, 51, 13},    "Нач.цена:", kFieldLabel,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"calc_button",     "block1_1", K::Button,      {154, 26, 65, 19},  "Уровни",    kTahomaBold,  B::Frame,      C::Raised,  C::None,   G::None,      true,    2,        H::calc_buttonClick,     nullptr},
    {"vol",             "block1_1", K::Edit,        {54, 38, 96, 23},   "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    1,        H::None,                 "Кол-во:"},
    {"price",           "block1_1", K::Edit,        {54, 9, 96, 23},    "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::None,                 "Нач.цена:"},
    {"block3_1",        "direct",   K::Panel,       {355, 2, 165, 69},  "block3_1",  kBlockFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    2,        H::None,                 nullptr},
    {"Label4",          "block3_1", K::Label,       {10, 14, 50, 13},   "Тек.цена:", kTahoma,      B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label5",          "block3_1", K::Label,       {7, 43, 55, 13},    "Прибыль:",  kTahomaBold,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"my_target",       "block3_1", K::Edit,        {67, 10, 90, 23},   "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::None,                 "Тек.цена:"},
    {"my_profit",       "block3_1", K::Panel,       {68, 40, 89, 21},   "",          kSansBold,    B::Frame,      C::Lowered, C::Raised, G::None,      true,    1,        H::None,                 nullptr, "Прибыль"},
    {"block2_1",        "direct",   K::Panel,       {229, 2, 121, 69},  "block2_1",  kBlockFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    1,        H::None,                 nullptr},
    {"Label2",          "block2_1", K::ArrowLabel,  {8, 44, 13, 17},    "",          kShortMarker, B::Frame,      C::Raised,  C::None,   G::DownArrow, true,    -1,       H::None,                 "Короткая позиция"},
    {"Label1",          "block2_1", K::ArrowLabel,  {6, 12, 13, 17},    "",          kLongMarker,  B::Frame,      C::Raised,  C::None,   G::UpArrow,   true,    -1,       H::None,                 "Длинная позиция"},
    {"Bevel15",         "block2_1", K::Panel,       {24, 41, 89, 21},   "",          {},           B::Frame,      C::Lowered, C::Raised, G::None,      true,    2,        H::None,                 nullptr},
    {"Bevel20",         "block2_1", K::Panel,       {24, 9, 89, 22},    "",          {},           B::Frame,      C::Lowered, C::Raised, G::None,      true,    3,        H::None,                 nullptr},
    {"long",            "block2_1", K::Button,      {25, 10, 87, 20},   "",          kLongFont,    B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::longClick,            nullptr, "Уровень безубыточности, длинная позиция"},
    {"short",           "block2_1", K::Button,      {25, 42, 87, 19},   "",          kSansBold,    B::Frame,      C::Raised,  C::None,   G::None,      true,    1,        H::shortClick,           nullptr, "Уровень безубыточности, короткая позиция"},

    // Reverse mode.
    {"Bevel1",          "reverse",  K::Bevel,       {154, 28, 5, 9},    "",          {},           B::BottomLine, C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Bevel2",          "reverse",  K::Bevel,       {394, 28, 5, 9},    "",          {},           B::BottomLine, C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"block1_2",        "reverse",  K::Panel,       {0, 2, 155, 69},    "block1",    kBlockFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::None,                 nullptr},
    {"Label3",          "block1_2", K::Label,       {8, 42, 39, 13},    "Кол-во:",   kFieldLabel,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label7",          "block1_2", K::Label,       {3, 14, 51, 13},    "Нач.цена:", kFieldLabel,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"vol2",            "block1_2", K::Edit,        {54, 38, 96, 23},   "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    1,        H::None,                 "Кол-во:"},
    {"price2",          "block1_2", K::Edit,        {54, 9, 96, 23},    "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::None,                 "Нач.цена:"},
    {"block2_2",        "reverse",  K::Panel,       {159, 18, 236, 35}, "block3",    kBlockFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    1,        H::None,                 nullptr},
    {"Label11",         "block2_2", K::Label,       {7, 11, 55, 13},    "Прибыль:",  kTahomaBold,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Bevel7",          "block2_2", K::Bevel,       {162, 7, 67, 21},   "",          {},           B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"my_profit2",      "block2_2", K::Edit,        {67, 6, 90, 23},    "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::None,                 "Прибыль:"},
    {"calc2_button",    "block2_2", K::Button,      {163, 8, 65, 19},   "Уровни",    kTahomaBold,  B::Frame,      C::Raised,  C::None,   G::None,      true,    1,        H::calc2_buttonClick,    nullptr},
    {"block3_2",        "reverse",  K::Panel,       {399, 2, 121, 69},  "block2",    kBlockFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    2,        H::None,                 nullptr},
    {"Label12",         "block3_2", K::ArrowLabel,  {8, 43, 13, 17},    "",          kShortMarker, B::Frame,      C::Raised,  C::None,   G::DownArrow, true,    -1,       H::None,                 "Короткая позиция"},
    {"Label13",         "block3_2", K::ArrowLabel,  {6, 12, 13, 17},    "",          kLongMarker,  B::Frame,      C::Raised,  C::None,   G::UpArrow,   true,    -1,       H::None,                 "Длинная позиция"},
    {"target_short2",   "block3_2", K::Panel,       {24, 40, 89, 21},   "",          kTargetFont,  B::Frame,      C::Lowered, C::Raised, G::None,      true,    0,        H::None,                 nullptr, "Цель, короткая позиция"},
    {"target_long2",    "block3_2", K::Panel,       {24, 9, 89, 22},    "",          kTargetFont,  B::Frame,      C::Lowered, C::Raised, G::None,      true,    1,        H::None,                 nullptr, "Цель, длинная позиция"},
    // Position size mode: entry, stop and target; risk and lot with the two presses; the results.
    {"Bevel9",          "risk",     K::Bevel,       {98, 28, 5, 9},     "",          {},           B::BottomLine, C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Bevel10",         "risk",     K::Bevel,       {255, 28, 5, 9},    "",          {},           B::BottomLine, C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"block1_3",        "risk",     K::Panel,       {0, 2, 99, 69},     "block1_3",  kBlockFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::None,                 nullptr},
    {"Label14",         "block1_3", K::Label,       {6, 7, 30, 13},     "Вход:",     kFieldLabel,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label15",         "block1_3", K::Label,       {6, 28, 30, 13},    "Стоп:",     kFieldLabel,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label22",         "block1_3", K::Label,       {6, 49, 30, 13},    "Цель:",     kFieldLabel,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"price3",          "block1_3", K::Edit,        {36, 3, 59, 20},    "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::None,                 "Вход:", "Цена входа"},
    {"stop3",           "block1_3", K::Edit,        {36, 24, 59, 20},   "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    1,        H::None,                 "Стоп:", "Цена стопа"},
    {"target3",         "block1_3", K::Edit,        {36, 45, 59, 20},   "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    2,        H::None,                 "Цель:", "Цена цели; пусто, если цели нет"},
    {"block2_3",        "risk",     K::Panel,       {103, 2, 153, 69},  "block2_3",  kBlockFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    1,        H::None,                 nullptr},
    {"Label16",         "block2_3", K::Label,       {6, 14, 28, 13},    "Риск:",     kFieldLabel,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label17",         "block2_3", K::Label,       {6, 42, 28, 13},    "Лот:",      kFieldLabel,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Bevel11",         "block2_3", K::Bevel,       {89, 10, 61, 21},   "",          {},           B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Bevel12",         "block2_3", K::Bevel,       {89, 39, 61, 21},   "",          {},           B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"risk3",           "block2_3", K::Edit,        {35, 9, 52, 23},    "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    0,        H::None,                 "Риск:", "Допустимый убыток в деньгах"},
    {"lot3",            "block2_3", K::Edit,        {35, 38, 52, 23},   "",          kArial,       B::Frame,      C::Raised,  C::None,   G::None,      true,    1,        H::None,                 "Лот:", "Акций в лоте"},
    {"calc3_button",    "block2_3", K::Button,      {90, 11, 59, 19},   "Объём",     kTahomaBold,  B::Frame,      C::Raised,  C::None,   G::None,      true,    2,        H::calc3_buttonClick,    nullptr, "Объём позиции в пределах риска"},
    {"levels3_button",  "block2_3", K::Button,      {90, 40, 59, 19},   "В уровни",  kTahomaBold,  B::Frame,      C::Raised,  C::None,   G::None,      true,    3,        H::levels3_buttonClick,  nullptr, "Перенести вход и объём в уровни безубыточности"},
    {"block3_3",        "risk",     K::Panel,       {260, 2, 260, 69},  "block3_3",  kBlockFont,   B::Frame,      C::Raised,  C::None,   G::None,      true,    2,        H::None,                 nullptr},
    {"Label18",         "block3_3", K::Label,       {20, 14, 39, 13},   "Кол-во:",   kTahoma,      B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label19",         "block3_3", K::Label,       {20, 43, 48, 13},   "Убыток:",   kTahomaBold,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label23",         "block3_3", K::Label,       {137, 14, 55, 13},  "Прибыль:",  kTahomaBold,  B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label24",         "block3_3", K::Label,       {137, 43, 30, 13},  "П/Р:",      kTahoma,      B::Frame,      C::Raised,  C::None,   G::None,      true,    -1,       H::None,                 nullptr},
    {"Label20",         "block3_3", K::ArrowLabel,  {4, 27, 13, 17},    "",          kLongMarker,  B::Frame,      C::Raised,  C::None,   G::UpArrow,   false,   -1,       H::None,                 "Длинная позиция"},
    {"Label21",         "block3_3", K::ArrowLabel,  {4, 27, 13, 17},    "",          kShortMarker, B::Frame,      C::Raised,  C::None,   G::DownArrow, false,   -1,       H::None,                 "Короткая позиция"},
    {"volume3",         "block3_3", K::Panel,       {69, 9, 64, 22},    "",          kSansBold,    B::Frame,      C::Lowered, C::Raised, G::None,      true,    0,        H::None,                 nullptr, "Объём позиции, акций"},
    {"loss3",           "block3_3", K::Panel,       {69, 40, 64, 21},   "",          kSansBold,    B::Frame,      C::Lowered, C::Raised, G::None,      true,    1,        H::None,                 nullptr, "Убыток на стопе со всеми комиссиями"},
    {"reward3",         "block3_3", K::Panel,       {194, 9, 62, 22},   "",          kSansBold,    B::Frame,      C::Lowered, C::Raised, G::None,      true,    2,        H::None,                 nullptr, "Прибыль при цели, все комиссии уплачены"},
    {"ratio3",          "block3_3", K::Panel,       {194, 40, 62, 21},  "",          kSansBold,    B::Frame,      C::Lowered, C::Raised, G::None,      true,    3,        H::None,                 nullptr, "Отношение прибыли к риску"},
});
// clang-format on

}  // namespace

// A view of the static table, valid for as long as the program runs. buildControls makes the
// window from it, and TForm1's shownResult and fieldWidget search it row by row.
std::span<const ControlSpec> mainWindowLayout() {
    return kLayout;
}

}  // namespace velmora::ui
