#pragma once
// When the windowing platform cannot start (a DISPLAY that names no server, or
// nonsense), the toolkit aborts with a page of text. While a DisplayGuard
// lives, that ends instead in one line on standard error and status 1, as a
// missing display does; whatever else the toolkit reports meanwhile is held
// and passed on when the guard goes.

namespace velmora::ui {

class DisplayGuard {
  public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace velmora::ui
