/*
 * Tells whether the running desktop can keep a window above the others, and gives the user-facing
 * advice when it cannot. queryStayOnTop decides by the platform name first. Under X11 it interns
 * two atoms and reads the root window's _NET_SUPPORTED list, looking for _NET_WM_STATE_ABOVE. Each
 * xcb request blocks on its reply. Replies are allocated by xcb and released through unique_ptr
 * with std::free. stayOnTopAdvice turns the result into text, which is empty for Works.
 */
#include "ui/platform/WindowSystem.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace velmora::ui {
namespace {

// only_if_exists is 1, so an unknown name is never created and comes back as XCB_ATOM_NONE; a
// failed request with a null reply gives NONE too.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A window manager lists the hints it honours in the root window's _NET_SUPPORTED.
bool windowManagerKeepsAbove(xcb_connection_t* connection) {
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const xcb_atom_t above = atom(connection, "_NET_WM_STATE_ABOVE");
    // An atom the server does not know cannot have been advertised by any window manager.
    if (supported == XCB_ATOM_NONE || above == XCB_ATOM_NONE) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A missing property has format 0 and so counts as unsupported, as does any list not made of
    // 32-bit items.
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 40 bytes gives 10 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, above) != atoms + count;
}

}  // namespace

StayOnTopSupport queryStayOnTop() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) return StayOnTopSupport::NotOnWayland;
    // With no application object, or on a platform without the X11 interface, the check falls
    // through to Works.
    if (auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t* connection = x11->connection()) {
            return windowManagerKeepsAbove(connection) ? StayOnTopSupport::Works
                                                       : StayOnTopSupport::NotByWindowManager;
        }
    }
    return StayOnTopSupport::Works;
}

QString stayOnTopAdvice(StayOnTopSupport support) {
    switch (support) {
        case StayOnTopSupport::Works:
            break;
        case StayOnTopSupport::NotOnWayland:
            return QStringLiteral(
                "Поверх всех окон: недоступно, Wayland не позволяет программе "
                "держать окно поверх других");
        case StayOnTopSupport::NotByWindowManager:
            return QStringLiteral(
                "Поверх всех окон: недоступно, оконный менеджер не умеет "
                "держать окно поверх других");
    }
    // Reached only for Works, giving the empty advice.
    return {};
}

}  // namespace velmora::ui
