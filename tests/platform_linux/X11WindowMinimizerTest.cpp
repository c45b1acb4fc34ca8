#include "X11WindowMinimizer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

// A private Xvfb server, and a connection to it that plays the window manager: it lists the
// clients on the root window and receives the requests to iconify them.
class X11WindowMinimizerTest : public testing::Test {
protected:
    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        // The server picks a free display and writes its number to standard output.
        FServer.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        ASSERT_TRUE(FServer.waitForStarted(10000));
        QByteArray number;
        while (!number.endsWith('\n') && FServer.waitForReadyRead(10000))
            number += FServer.readAllStandardOutput();
        ASSERT_TRUE(number.endsWith('\n')) << "Xvfb gave no display";
        FDisplay = ":" + number.trimmed();
        FSavedDisplay = qgetenv("DISPLAY");
        qputenv("DISPLAY", FDisplay);

        FConnection = xcb_connect(FDisplay.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(FConnection), 0);
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t* error = xcb_request_check(
            FConnection,
            xcb_change_window_attributes_checked(FConnection, FRoot, XCB_CW_EVENT_MASK, &mask));
        ASSERT_EQ(error, nullptr);
    }

    void TearDown() override {
        if (FConnection)
            xcb_disconnect(FConnection);
        if (!FDisplay.isEmpty())
            qputenv("DISPLAY", FSavedDisplay);
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            FServer.waitForFinished(10000);
        }
    }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            FConnection,
            xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }

    // A top-level window with the process id `pid`, mapped unless `mapped` is false (our own
    // maps are not redirected, as a window manager's are not).
    xcb_window_t Window(uint32_t pid, bool mapped = true) {
        const xcb_window_t window = xcb_generate_id(FConnection);
        xcb_create_window(FConnection, 0, window, FRoot, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        SetAtoms(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, {pid});
        if (mapped)
            xcb_map_window(FConnection, window);
        FClients.push_back(window);
        return window;
    }

    void SetAtoms(xcb_window_t window, const char* property, xcb_atom_t type,
                  std::vector<uint32_t> values) {
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, window, Atom(property), type, 32,
                            static_cast<uint32_t>(values.size()), values.data());
    }

    // Publishes the client list and waits until the server has carried everything out.
    void Publish() {
        SetAtoms(FRoot, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, FClients);
        Sync();
    }

    void Sync() {
        std::free(
            xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }

    // How many requests to iconify each window has had since the last call.
    std::map<xcb_window_t, int> IconifyRequests() {
        Sync(); // everything sent to us before now has arrived
        const xcb_atom_t changeState = Atom("WM_CHANGE_STATE");
        std::map<xcb_window_t, int> requests;
        while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == changeState && message->data.data32[0] == 3)
                    ++requests[message->window];
            }
            std::free(event);
        }
        return requests;
    }

    xcb_connection_t* FConnection = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    std::vector<uint32_t> FClients;

private:
    QProcess FServer;
    QByteArray FDisplay, FSavedDisplay;
};

TEST_F(X11WindowMinimizerTest, MinimizesTheVisibleUnownedWindowsOfOthers) {
    const xcb_window_t other = Window(111);
    Window(static_cast<uint32_t>(::getpid())); // ours
    const xcb_window_t owned = Window(222);
    SetAtoms(owned, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, {other});
    Window(333, false); // not shown
    const xcb_window_t hidden = Window(444);
    SetAtoms(hidden, "_NET_WM_STATE", XCB_ATOM_ATOM, {Atom("_NET_WM_STATE_HIDDEN")});
    const xcb_window_t dock = Window(555);
    SetAtoms(dock, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {Atom("_NET_WM_WINDOW_TYPE_DOCK")});
    const xcb_window_t noPid = Window(0);
    xcb_delete_property(FConnection, noPid, Atom("_NET_WM_PID"));
    Publish();

    X11WindowMinimizer().MinimizeOthers();

    EXPECT_EQ(IconifyRequests(), (std::map<xcb_window_t, int>{{other, 1}, {noPid, 1}}));
}

TEST_F(X11WindowMinimizerTest, MinimizesEachWindowOfTheStartedProcessOnce) {
    const xcb_window_t first = Window(4242);
    const xcb_window_t second = Window(4242);
    Window(4243);
    Window(4242, false); // never shown
    Publish();

    // The window manager here never hides a window, so a second look would ask again.
    X11WindowMinimizer().MinimizeWindowsOf(4242, 350);

    EXPECT_EQ(IconifyRequests(), (std::map<xcb_window_t, int>{{first, 1}, {second, 1}}));
}

} // namespace
