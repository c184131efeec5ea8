/*
 * Adds one atom to an X11 property of the window, which takes a connection and two atoms looked up
 * by name on the server. skip_taskbar gets these through Qt's native interface and intern_atom,
 * and leaves the window unchanged when one is lacking. Built without XCB support, it is an empty
 * function.
 */
#include "ui/taskbar_hint.hpp"

#include <QGuiApplication>
#include <QWidget>

#ifdef PELSCAN_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#endif

namespace pelscan::ui {

#ifdef PELSCAN_HAVE_XCB
namespace {

xcb_atom_t intern_atom(xcb_connection_t* connection, std::string_view name) {
    // The 0 has the server create a name it does not know, so XCB_ATOM_NONE below means that no
    // reply came.
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

void skip_taskbar(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;  // another platform, or the offscreen one
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t state = intern_atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = intern_atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
    // Qt merges its own states into this property when it maps the window.
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Appending keeps the states already listed; xcb buffers requests, so the flush sends this one
    // now.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
}
#else
void skip_taskbar(QWidget&) {}
#endif

}  // namespace pelscan::ui
