#include "X11WindowMinimizer.h"

#include "ProcessFamily.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// ICCCM: the state a WM_CHANGE_STATE message asks for to iconify a window.
constexpr uint32_t kIconicState = 3;
constexpr auto kPollInterval = std::chrono::milliseconds(100);
// Far more windows than any desktop holds; the length of a property read is in 32-bit units.
constexpr uint32_t kMaxListLength = 1u << 16;

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// What the decision to iconify needs to know about one client window.
struct Client {
    xcb_window_t Window = XCB_WINDOW_NONE;
    bool Transient = false; // has an owner (WM_TRANSIENT_FOR)
    qint64 Pid = -1;        // _NET_WM_PID, -1 when unset
    bool Viewable = false;  // mapped, with all its ancestors
    bool Hidden = false;    // _NET_WM_STATE_HIDDEN: already iconified
    bool Desktop = false;   // the desktop or a panel, which is not a window to minimize
};

// A connection of our own to the X server of $DISPLAY, with the atoms we use.
class XDisplay {
public:
    XDisplay() {
        const QByteArray name = qgetenv("DISPLAY");
        if (name.isEmpty())
            return; // no X server, e.g. a Wayland session without X
        int screenNumber = 0;
        FConnection = xcb_connect(name.constData(), &screenNumber);
        if (xcb_connection_has_error(FConnection)) {
            xcb_disconnect(FConnection);
            FConnection = nullptr;
            return;
        }
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
        for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
            xcb_screen_next(&screen);
        if (screen.rem == 0) {
            xcb_disconnect(FConnection);
            FConnection = nullptr;
            return;
        }
        FRoot = screen.data->root;

        const std::string_view names[] = {"_NET_CLIENT_LIST",
                                          "_NET_WM_PID",
                                          "_NET_WM_STATE",
                                          "_NET_WM_STATE_HIDDEN",
                                          "WM_CHANGE_STATE",
                                          "_NET_WM_WINDOW_TYPE",
                                          "_NET_WM_WINDOW_TYPE_DESKTOP",
                                          "_NET_WM_WINDOW_TYPE_DOCK"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(names[i].size()),
                                         names[i].data());
        xcb_atom_t* atoms[] = {&FClientList,  &FWmPid,      &FWmState,     &FStateHidden,
                               &FChangeState, &FWindowType, &FTypeDesktop, &FTypeDock};
        for (size_t i = 0; i < std::size(names); ++i) {
            xcb_generic_error_t* error = nullptr;
            Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(FConnection, cookies[i], &error));
            std::free(error);
            *atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
    }
    ~XDisplay() {
        if (FConnection)
            xcb_disconnect(FConnection);
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    explicit operator bool() const { return FConnection != nullptr; }

    // The managed top-level windows, as the window manager lists them (EWMH).
    std::vector<xcb_window_t> ClientList() {
        Reply<xcb_get_property_reply_t> reply =
            Property(GetProperty(FRoot, FClientList, XCB_ATOM_WINDOW));
        return Values<xcb_window_t>(reply.get());
    }

    // Examines the windows with all requests sent before the first answer is awaited.
    std::vector<Client> Examine(const std::vector<xcb_window_t>& windows) {
        struct Cookies {
            xcb_get_property_cookie_t transient, pid, state, type;
            xcb_get_window_attributes_cookie_t attributes;
        };
        std::vector<Cookies> cookies;
        cookies.reserve(windows.size());
        for (xcb_window_t window : windows)
            cookies.push_back({GetProperty(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW),
                               GetProperty(window, FWmPid, XCB_ATOM_CARDINAL),
                               GetProperty(window, FWmState, XCB_ATOM_ATOM),
                               GetProperty(window, FWindowType, XCB_ATOM_ATOM),
                               xcb_get_window_attributes(FConnection, window)});

        std::vector<Client> clients;
        clients.reserve(windows.size());
        for (size_t i = 0; i < windows.size(); ++i) {
            Client client;
            client.Window = windows[i];
            const std::vector<xcb_window_t> owners =
                Values<xcb_window_t>(Property(cookies[i].transient).get());
            client.Transient = std::any_of(owners.begin(), owners.end(),
                                           [](xcb_window_t w) { return w != XCB_WINDOW_NONE; });
            const std::vector<uint32_t> pids = Values<uint32_t>(Property(cookies[i].pid).get());
            if (!pids.empty())
                client.Pid = pids.front();
            const std::vector<xcb_atom_t> states =
                Values<xcb_atom_t>(Property(cookies[i].state).get());
            client.Hidden = Contains(states, FStateHidden);
            const std::vector<xcb_atom_t> types =
                Values<xcb_atom_t>(Property(cookies[i].type).get());
            client.Desktop = Contains(types, FTypeDesktop) || Contains(types, FTypeDock);

            xcb_generic_error_t* error = nullptr;
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(FConnection, cookies[i].attributes, &error));
            std::free(error); // the window may be gone already
            client.Viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            clients.push_back(client);
        }
        return clients;
    }

    // Asks the window manager to iconify the window (ICCCM 4.1.4).
    void Iconify(xcb_window_t window) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = FChangeState;
        event.data.data32[0] = kIconicState;
        xcb_send_event(FConnection, 0, FRoot,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    // Waits until the server has carried out everything sent so far. A flush is not enough
    // before we disconnect: the server may drop the requests of a client that has hung up
    // before it has read them.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }

private:
    xcb_get_property_cookie_t GetProperty(xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type) {
        return xcb_get_property(FConnection, 0, window, property, type, 0, kMaxListLength);
    }

    Reply<xcb_get_property_reply_t> Property(xcb_get_property_cookie_t cookie) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(FConnection, cookie, &error));
        std::free(error); // the window may be gone already
        return reply;
    }

    // The values of a 32-bit property; none when it is missing or of another format.
    template <typename T> static std::vector<T> Values(xcb_get_property_reply_t* reply) {
        static_assert(sizeof(T) == 4);
        if (!reply || reply->format != 32)
            return {};
        const T* first = static_cast<const T*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        return std::vector<T>(first, first + count);
    }

    static bool Contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
        return atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
    }

    xcb_connection_t* FConnection = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    xcb_atom_t FClientList = XCB_ATOM_NONE, FWmPid = XCB_ATOM_NONE, FWmState = XCB_ATOM_NONE,
               FStateHidden = XCB_ATOM_NONE, FChangeState = XCB_ATOM_NONE,
               FWindowType = XCB_ATOM_NONE, FTypeDesktop = XCB_ATOM_NONE, FTypeDock = XCB_ATOM_NONE;
};

} // namespace

void X11WindowMinimizer::MinimizeOthers() {
    XDisplay display;
    if (!display)
        return;
    const qint64 ourPid = ::getpid();
    for (const Client& client : display.Examine(display.ClientList()))
        if (!client.Transient && client.Pid != ourPid && client.Viewable && !client.Hidden &&
            !client.Desktop)
            display.Iconify(client.Window);
    display.Sync();
}

void X11WindowMinimizer::MinimizeWindowsOf(qint64 pid, int withinMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(withinMs);
    XDisplay display;
    if (!display)
        return;
    // Each window is iconified once: a window the user restores afterwards stays restored.
    std::set<xcb_window_t> done;
    // A launcher (xdg-open) maps no window itself: the handler it starts does.
    ProcessFamily family(pid);
    for (;;) {
        family.Refresh();
        std::vector<xcb_window_t> windows = display.ClientList();
        std::erase_if(windows, [&](xcb_window_t w) { return done.count(w) != 0; });
        for (const Client& client : display.Examine(windows)) {
            if (!family.Contains(client.Pid) || !client.Viewable)
                continue;
            if (!client.Hidden)
                display.Iconify(client.Window);
            done.insert(client.Window);
        }
        display.Sync();
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(kPollInterval, deadline - now));
    }
}
