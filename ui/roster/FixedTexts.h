#pragma once
// The limits and fixed texts that both front-ends show beyond the control
// table and the menu.

#include "ui/look/Geometry.h"

namespace velmora::ui {

// At most this many own tariffs are kept.
inline constexpr int kOwnTariffLimit = 8;

// Label19's caption while not even one lot is within the risk: the loss shown is that lot's.
inline constexpr char kOneLotCaption[] = "1 лот:";

// The About window: its banner reaches one pixel past the window's right and bottom edges.
inline constexpr Size kAboutSize{411, 97};

}  // namespace velmora::ui
