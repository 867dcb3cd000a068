#include "ui/Startup.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "ui/Widgets.h"

namespace velmora::ui {

bool preparePlatform() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const bool wayland =
        qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (chosen.isEmpty() && wayland) qputenv("QT_QPA_PLATFORM", "xcb");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool needsX = platform.isEmpty() || platform.startsWith("xcb");
    if (needsX && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("velmora: no display to show the window on (DISPLAY is not set)\n", stderr);
        return false;
    }
    return true;
}

void setApplicationIcon() {
    QIcon icon;
    // The window manager gets every size in one property, so only the sizes a
    // taskbar and a window switcher show; launchers take the installed theme icons.
    for (const int size : {16, 24, 32, 48, 64}) icon.addPixmap(drawEmblem(size));
    QApplication::setWindowIcon(icon);
}

}  // namespace velmora::ui
