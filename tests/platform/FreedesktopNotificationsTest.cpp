// The freedesktop notification client against python3-dbusmock's notification server on a
// private session bus.
#include "FreedesktopNotifications.h"
#include "NotificationServerMock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Serves both as the client's default timeout and as the limit of most waits, in milliseconds.
constexpr int WaitMs = 5000;

class FreedesktopNotificationsTest : public ::testing::Test {
protected:
    // Only the bus is started here. A test that needs the notification server calls StartServer
    // itself, which lets NoServerFailsAtOnce run on a bus that has none.
    void SetUp() override {
        const QString failure = Server.StartBus();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    // The capabilities are one string separated by spaces; the client hands them back as a list.
    void StartServer(const QString& capabilities = "body body-markup actions persistence") {
        const QString failure = Server.StartServer(capabilities);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    std::unique_ptr<FreedesktopNotifications> Client(int timeoutMs = WaitMs) {
        return std::make_unique<FreedesktopNotifications>(Server.Connection(), timeoutMs);
    }

    // Notify's answer, waited for.
    std::optional<uint32_t> Notify(FreedesktopNotifications& client,
                                   const DesktopNotifications::Message& message) {
        // Empty means the callback never ran, while 0 is an answer that reports failure. The wait
        // is three times the default timeout, so a client that gives up by itself still gets its 0
        // in before the wait ends.
        std::optional<uint32_t> id;
        client.Notify(message, &Context, [&](uint32_t answer) { id = answer; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return id.has_value(); }, 3 * WaitMs))
            << "Notify was never answered";
        return id;
    }

    static DesktopNotifications::Message Sample() {
        DesktopNotifications::Message message;
        message.AppName = "Mindlark";
        message.AppIcon = "file:///tmp/type-0.png";
        message.Summary = "Call";
        message.Body = "Ring &amp; ask";
        // Keys and labels alternate: "default" is shown as "Open", "accept" as "Accept".
        message.Actions = {"default", "Open", "accept", "Accept"};
        // The notification specification wants urgency as a byte. A plain int would travel as a
        // 32-bit integer, which the check of the meta type in the first test would catch.
        message.Hints = {{"urgency", QVariant::fromValue(uchar(2))},
                         {"desktop-entry", "example.quillon.Mindlark"},
                         {"resident", true}};
        message.ExpireTimeoutMs = 0;
        return message;
    }

    NotificationServerMock Server{QStringLiteral("mindlark-test-notifications")};
    QObject Context;
};

TEST_F(FreedesktopNotificationsTest, NotifyHandsTheMessageToTheServer) {
    StartServer("body actions persistence");
    auto client = Client();
    // The outer optional tells whether the callback ran, the inner one whether the server gave a
    // list.
    std::optional<std::optional<QStringList>> capabilities;
    client->Capabilities(
        &Context, [&](std::optional<QStringList> answer) { capabilities = std::move(answer); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return capabilities.has_value(); }, WaitMs));
    EXPECT_EQ(*capabilities, QStringList({"body", "actions", "persistence"}));

    // The mock numbers its notifications from 1, and each Notify without a replaced id gets the
    // next number.
    EXPECT_EQ(Notify(*client, Sample()), 1u);
    EXPECT_EQ(Notify(*client, Sample()), 2u);
    const auto shown = Server.Notifies();
    ASSERT_EQ(shown.size(), 2u);
    const NotificationServerMock::Notification& n = shown[0];
    EXPECT_EQ(n.AppName, "Mindlark");
    EXPECT_EQ(n.ReplacesId, 0u);
    EXPECT_EQ(n.AppIcon, "file:///tmp/type-0.png");
    EXPECT_EQ(n.Summary, "Call");
    EXPECT_EQ(n.Body, "Ring &amp; ask");
    EXPECT_EQ(n.Actions, QStringList({"default", "Open", "accept", "Accept"}));
    EXPECT_EQ(n.Hints.value("urgency").metaType(), QMetaType::fromType<uchar>()); // a byte
    EXPECT_EQ(n.Hints.value("urgency").toInt(), 2);
    EXPECT_EQ(n.Hints.value("desktop-entry").toString(), "example.quillon.Mindlark");
    EXPECT_EQ(n.Hints.value("resident"), QVariant(true));
    EXPECT_EQ(n.ExpireTimeout, 0);
}

// The server's signals reach every client: only this client's notifications are reported,
// and one it closes itself is not reported at all.
TEST_F(FreedesktopNotificationsTest, ReportsOnlyItsOwnNotificationsAndNotItsOwnCloses) {
    StartServer();
    auto client = Client();
    QSignalSpy actions(client.get(), &DesktopNotifications::ActionInvoked);
    QSignalSpy closed(client.get(), &DesktopNotifications::Closed);
    // No answer and a failed one both become 0 here, so the two ASSERT_NE lines below catch
    // either.
    const uint32_t first = Notify(*client, Sample()).value_or(0);
    const uint32_t second = Notify(*client, Sample()).value_or(0);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);

    // The foreign signal goes first on purpose. Were it reported, it would be the first entry in
    // the spy and the id check below would fail.
    Server.InvokeAction(77, "accept"); // another program's
    Server.InvokeAction(first, "accept");
    ASSERT_TRUE(actions.wait(WaitMs));
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toUInt(), first);
    EXPECT_EQ(actions[0][1].toString(), "accept");

    // The same order as above: a foreign id, then one of ours.
    Server.EmitClosed(77, 2);
    Server.EmitClosed(second, 2);
    ASSERT_TRUE(closed.wait(WaitMs));
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0].toUInt(), second);
    EXPECT_EQ(closed[0][1].toUInt(), 2u);

    // The server answers a CloseNotification with NotificationClosed.
    client->Close(first);
    client->Close(second); // gone already: nothing to close
    EXPECT_TRUE(QTest::qWaitFor([&] { return Server.Closes().size() == 1; }, WaitMs));
    // The single entry is the first id. The second was forgotten when its closed signal arrived,
    // so Close sent nothing for it.
    EXPECT_EQ(Server.Closes(), std::vector<uint>{first});
    // The client gave this id up when it closed it, so a late action on it must not come through.
    Server.InvokeAction(first, "accept");
    QTest::qWait(200); // a signal that would be reported has had its time
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(actions.size(), 1);
}

TEST_F(FreedesktopNotificationsTest, NoServerFailsAtOnce) {
    // Nobody ever connected a bus under this name, so QtDBus gives a connection that is not
    // connected.
    const QDBusConnection noBus(QStringLiteral("mindlark-test-no-bus"));
    ASSERT_FALSE(noBus.isConnected());
    const std::pair<const char*, QDBusConnection> buses[] = {
        {"bus without a server", Server.Connection()},
        {"no bus", noBus},
    };
    // Long on purpose: an answer within half of it, 15 seconds, can only come from noticing that
    // there is no server, not from the timeout running out.
    constexpr int timeoutMs = 30000;
    for (const auto& [name, bus] : buses) {
        SCOPED_TRACE(name);
        FreedesktopNotifications client(bus, timeoutMs);
        QElapsedTimer elapsed;
        elapsed.start();
        std::optional<std::optional<QStringList>> capabilities;
        client.Capabilities(
            &Context, [&](std::optional<QStringList> answer) { capabilities = std::move(answer); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return capabilities.has_value(); }, timeoutMs / 2));
        // The callback did run, but with no list: that is how failure is told.
        EXPECT_FALSE(capabilities->has_value());
        EXPECT_EQ(Notify(client, Sample()), 0u);
        EXPECT_LT(elapsed.elapsed(), timeoutMs / 2);
    }
}

TEST_F(FreedesktopNotificationsTest, ServerThatDoesNotAnswerInTimeFails) {
    StartServer();
    // Checked because a mock that refused the delay would answer Notify at once, and the timeout
    // would not be tested.
    ASSERT_EQ(Server.AnswerNotifyAfter(2).type(), QDBusMessage::ReplyMessage);
    auto client = Client(300);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(Notify(*client, Sample()), 0u);
    // Well above the client's 300 ms but far below WaitMs, so the timeout given to the constructor
    // must be the one in use.
    EXPECT_LT(elapsed.elapsed(), 1500);
}

// The one who asked has gone before the server answered: nobody would ever answer or close
// that notification, so it goes at once.
TEST_F(FreedesktopNotificationsTest, NotificationWhoseAskerWentIsClosed) {
    StartServer();
    auto client = Client();
    bool answered = false;
    {
        // Nothing waits for events inside this block, so the asker is destroyed before the
        // server's answer can be handled.
        QObject asker;
        client->Notify(Sample(), &asker, [&](uint32_t) { answered = true; });
    }
    // The expected 1 is the id the mock gives to its first notification.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Server.Closes() == std::vector<uint>{1}; }, WaitMs));
    EXPECT_FALSE(answered);
}

// The program's end waits for its Close calls: the notification is gone from the server
// before the client is.
TEST_F(FreedesktopNotificationsTest, CloseCallsAreDeliveredBeforeTheClientGoes) {
    StartServer();
    auto client = Client();
    const uint32_t id = Notify(*client, Sample()).value_or(0);
    ASSERT_NE(id, 0u);
    client->Close(id);
    // No event loop runs between Close and this line, so the destructor itself has to see the call
    // through. The server is then asked at once, without a wait.
    client.reset();
    EXPECT_EQ(Server.Closes(), std::vector<uint>{id});
}

} // namespace
