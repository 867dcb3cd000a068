#include "ui/platform/Startup.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <cstdio>

#include "ui/widgets/TImage.h"

namespace velmora::ui {
namespace {

bool waylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland-*")}, QDir::Files).isEmpty();
}

}  // namespace

bool preparePlatform() {
    const bool hasX = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool hasWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool waylandSession = qgetenv("XDG_SESSION_TYPE") == "wayland" || hasWayland;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && waylandSession) {
        // XWayland, where there is one, keeps X11's rules for placing and stacking.
        if (hasX) {
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else if (hasWayland) {
            if (!waylandPluginInstalled()) {
                std::fputs(
                    "velmora: no display to show the window on (DISPLAY is not set, and "
                    "Wayland needs the package qt6-wayland)\n",
                    stderr);
                return false;
            }
            qputenv("QT_QPA_PLATFORM", "wayland");
        }
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool needsX = platform.isEmpty() || platform.startsWith("xcb");
    if (needsX && !hasX) {
        std::fputs("velmora: no display to show the window on (DISPLAY is not set)\n", stderr);
        return false;
    }
    if (platform.startsWith("wayland")) {
        std::fputs(
            "velmora: on Wayland the compositor places the window and does not let it "
            "stay on top of other windows\n",
            stderr);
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
