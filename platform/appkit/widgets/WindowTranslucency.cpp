#include "appkit/widgets/WindowTranslucency.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace appkit::WindowTranslucency {

namespace {

// A reply of the X11 library's, freed with the library's own free.
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> own(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

} // namespace

bool available(QWidget* window)
{
    // Only the X11 platform's own connection: the offscreen platform answers for X11 too, without one.
    const auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window)
        return true;
    // The screen number of the window's root: a compositing manager owns the selection _NET_WM_CM_S<n> of
    // each screen it composes.
    const auto geometry = own(xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, xcb_window_t(window->winId())), nullptr));
    if (!geometry)
        return true;
    int screen = 0;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem > 0;
         xcb_screen_next(&roots), ++screen) {
        if (roots.data->root == geometry->root)
            break;
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    const auto atom = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(name.size()), name.data()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const auto owner = own(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace appkit::WindowTranslucency
