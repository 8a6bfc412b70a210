/*
 * Connects to the X server, asks to hear of structure changes under the root window, and picks out
 * of the queued map events the window a given process owns, then reads rows of the screen back
 * over that window. The constructor sets m_connection, m_root and m_processAtom, which every other
 * method uses. When connecting fails, m_connection stays null, and isConnected lets callers check
 * for that before calling anything else. processOf reads a window's _NET_WM_PID property.
 * mappedWindow drains the event queue and checks the mapped window and two levels below it. sample
 * sends every row request before reading any reply.
 */
#include "WindowWatcher.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace launchtime {

namespace {

// Replies of xcb come in malloc'ed memory the caller frees.
template <typename Reply> struct ReplyDeleter
{
    void operator()(Reply* reply) const { std::free(reply); } // NOLINT(cppcoreguidelines-no-malloc)
};
// Owns one reply and frees it on every return path, early ones included.
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, ReplyDeleter<Reply>>;

} // namespace

WindowWatcher::WindowWatcher()
{
    int screenNumber = 0;
    // A null display name means the DISPLAY variable; screenNumber receives the screen it names.
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure, so it is checked and freed here; a
    // null m_connection then marks the watcher as unconnected.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps to the screen the display names: for screen 1 it takes one step from the first.
    for (int index = 0; index < screenNumber && screens.rem; ++index)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    // Top-level windows are made as children of the root: their creation and mapping show up here.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    const char name[] = "_NET_WM_PID";
    // Interned with only_if_exists 0, so the atom is created if no client has used it yet; a
    // failed request leaves m_processAtom 0.
    const ReplyPointer<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr));
    m_processAtom = atom ? atom->atom : 0;
    // Sends the event-mask change now rather than with some later request, so windows mapped from
    // here on are reported.
    xcb_flush(m_connection);
}

WindowWatcher::~WindowWatcher()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<pid_t> WindowWatcher::processOf(xcb_window_t window)
{
    // Asks for one 32-bit CARDINAL; a window without the property, or with one of another type,
    // gives a value of length 0, so only exactly 4 bytes count as a process number.
    const ReplyPointer<xcb_get_property_reply_t> property(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_processAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!property || xcb_get_property_value_length(property.get()) != 4)
        return std::nullopt;
    std::uint32_t process = 0;
    // Copied out rather than read through a cast pointer, so no alignment of the reply data is
    // assumed.
    std::memcpy(&process, xcb_get_property_value(property.get()), sizeof process);
    return pid_t(process);
}

std::optional<xcb_window_t> WindowWatcher::mappedWindow(pid_t process, int minimumWidth, int minimumHeight)
{
    std::optional<xcb_window_t> found;
    // Every queued event is taken and freed, even after a match, so the queue is empty on return
    // and a later call sees only newer events.
    while (ReplyPointer<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
        // The top bit of response_type marks events sent by another client; masking it lets those
        // map notifications count too.
        if (found || (event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        // The window manager maps its frame, a child of the root, once the client asked for its window:
        // the client's window is mapped into the frame just before.
        std::vector<xcb_window_t> candidates{mapped->window};
        // The child is searched and then its children as well, so the process's window is found
        // even when another window lies between it and the frame.
        const ReplyPointer<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, mapped->window), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            candidates.insert(candidates.end(), children,
                              children + xcb_query_tree_children_length(tree.get()));
            for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
                const ReplyPointer<xcb_query_tree_reply_t> inner(xcb_query_tree_reply(
                    m_connection, xcb_query_tree(m_connection, children[index]), nullptr));
                if (!inner)
                    continue;
                const xcb_window_t* grandchildren = xcb_query_tree_children(inner.get());
                candidates.insert(candidates.end(), grandchildren,
                                  grandchildren + xcb_query_tree_children_length(inner.get()));
            }
        }
        for (const xcb_window_t candidate : candidates) {
            if (processOf(candidate) != process)
                continue;
            const ReplyPointer<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, candidate), nullptr));
            // Smaller windows of the same process are passed over: with a minimum of 200 by 150, a
            // 100 by 100 window is not taken, and a later, larger map is waited for.
            if (geometry && geometry->width >= minimumWidth && geometry->height >= minimumHeight) {
                found = candidate;
                break;
            }
        }
    }
    return found;
}

Frame WindowWatcher::sample(xcb_window_t window, int rowCount)
{
    Frame frame;
    const ReplyPointer<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    // An empty Frame, with width 0 and no pixels, reports each failure.
    if (!geometry || geometry->width == 0 || geometry->height == 0 || rowCount <= 0)
        return frame;
    // Read from the screen where the window lies: what a user sees there, the windows over it (a sheet,
    // a dialog) included, where the window's own contents would leave them out.
    const ReplyPointer<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!origin)
        return frame;
    const int width = geometry->width;
    const int height = geometry->height;
    std::vector<xcb_get_image_cookie_t> requests;
    for (int row = 0; row < rowCount; ++row) {
        // Each row is read at the middle of its band: with height 100 and rowCount 4, (row + 0.5)
        // * 100 / 4 gives 12.5, 37.5, 62.5 and 87.5, so rows 12, 37, 62 and 87 below the origin.
        const int y = origin->dst_y + int((row + 0.5) * height / rowCount);
        // All requests are sent before any reply is read, so the rows cost about one round trip
        // rather than rowCount; the plane mask ~0 asks for every plane.
        requests.push_back(xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, origin->dst_x,
                                         std::int16_t(y), std::uint16_t(width), 1, ~0U));
    }
    frame.width = width;
    frame.pixels.reserve(std::size_t(width) * std::size_t(rowCount));
    bool whole = true;
    for (const xcb_get_image_cookie_t request : requests) {
        const ReplyPointer<xcb_get_image_reply_t> image(xcb_get_image_reply(m_connection, request, nullptr));
        // 24- and 32-bit windows alike come as 4 bytes a pixel.
        if (!image || xcb_get_image_data_length(image.get()) < width * 4) {
            whole = false;
            continue;
        }
        const std::uint8_t* bytes = xcb_get_image_data(image.get());
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, bytes + std::ptrdiff_t(x) * 4, sizeof pixel);
            // The top byte is dropped so pixels read as 0xRRGGBB, and a 32-bit window's extra byte
            // cannot make black read as something else.
            frame.pixels.push_back(pixel & 0xffffffU);
        }
    }
    // A frame missing any row loses all its pixels while width stays set, so rows never shift
    // between frames and the caller sees an empty sample.
    if (!whole)
        frame.pixels.clear();
    return frame;
}

} // namespace launchtime
