// The CalDAV client against a real Radicale server (tests/support/RadicaleServer.h).
#include "CalDavClient.h"
#include "HttpServerProcess.h"
#include "RadicaleServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <ostream>
#include <set>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString User = QStringLiteral("ann");
const QString Password = QStringLiteral("s3cret pässword");

QByteArray Todo(const QString& uid, const QString& summary) {
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Mindlark//Test//EN\r\n"
                          "BEGIN:VTODO\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%2\r\n"
                          "END:VTODO\r\nEND:VCALENDAR\r\n")
        .arg(uid, summary)
        .toUtf8();
}

template <typename T> T Value(const auto& result) {
    if (const CalDavFailure* failure = std::get_if<CalDavFailure>(&result))
        ADD_FAILURE() << "failed: " << failure->httpStatus << " " << failure->text.toStdString();
    const T* value = std::get_if<T>(&result);
    return value != nullptr ? *value : T{};
}

CalDavFailure Failure(const auto& result) {
    const CalDavFailure* failure = std::get_if<CalDavFailure>(&result);
    if (failure == nullptr) {
        ADD_FAILURE() << "no failure";
        return {};
    }
    return *failure;
}

std::set<QString> Hrefs(const CalDavListing& listing) {
    std::set<QString> hrefs;
    for (const auto& [href, etag] : listing.changed)
        hrefs.insert(href);
    return hrefs;
}

class CalDavClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString failure = server.Start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        const QString created = server.CreateCalendar(QStringLiteral("tasks"), collection);
        ASSERT_TRUE(created.isEmpty()) << created.toStdString();
    }

    CalDavOptions Options() const { return CalDavOptions{collection, User, Password}; }

    RadicaleServer server{User, Password};
    QUrl collection;
};

TEST_F(CalDavClientTest, WritesOnlyWhenTheConditionHolds) {
    CalDavClient client(Options());
    const QString href = client.HrefForUid("one@example");

    const CalDavWrite created = Value<CalDavWrite>(client.Put(href, Todo("one@example", "A"), {}));
    EXPECT_EQ(created.status, 201);
    ASSERT_FALSE(created.etag.isEmpty());
    EXPECT_EQ(Value<CalDavWrite>(client.Put(href, Todo("one@example", "B"), {})).status, 412)
        << "If-None-Match: * must not replace what is there";

    const CalDavWrite changed =
        Value<CalDavWrite>(client.Put(href, Todo("one@example", "C"), created.etag));
    EXPECT_TRUE(changed.status >= 200 && changed.status < 300) << changed.status;
    ASSERT_FALSE(changed.etag.isEmpty());
    EXPECT_NE(changed.etag, created.etag);
    EXPECT_EQ(Value<CalDavWrite>(client.Put(href, Todo("one@example", "D"), created.etag)).status,
              412)
        << "a stale etag must not overwrite";

    const CalDavResource stored = Value<CalDavResource>(client.Get(href));
    EXPECT_TRUE(stored.body.contains("SUMMARY:C")) << stored.body.constData();
    EXPECT_EQ(stored.etag, changed.etag);

    EXPECT_EQ(Value<CalDavWrite>(client.Delete(href, created.etag)).status, 412);
    const CalDavWrite deleted = Value<CalDavWrite>(client.Delete(href, changed.etag));
    EXPECT_TRUE(deleted.status >= 200 && deleted.status < 300) << deleted.status;
    EXPECT_EQ(Failure(client.Get(href)).httpStatus, 404);
    EXPECT_EQ(Value<CalDavWrite>(client.Delete(href, changed.etag)).status, 404)
        << "deleting what is gone already is done";
}

TEST_F(CalDavClientTest, ChangesListEverythingFirstThenOnlyWhatChanged) {
    CalDavClient client(Options());
    const QString a = client.HrefForUid("a"), b = client.HrefForUid("b"),
                  c = client.HrefForUid("c");
    const QByteArray etagA = Value<CalDavWrite>(client.Put(a, Todo("a", "A"), {})).etag;
    const QByteArray etagB = Value<CalDavWrite>(client.Put(b, Todo("b", "B"), {})).etag;

    const CalDavListing all = Value<CalDavListing>(client.Changes({}));
    EXPECT_TRUE(all.complete);
    EXPECT_FALSE(all.syncToken.isEmpty());
    using Entries = std::vector<std::pair<QString, QByteArray>>;
    Entries listed = all.changed;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Entries{{a, etagA}, {b, etagB}})) << "the collection itself is no member";
    EXPECT_TRUE(all.removed.empty());

    const QByteArray etagC = Value<CalDavWrite>(client.Put(c, Todo("c", "C"), {})).etag;
    Value<CalDavWrite>(client.Delete(a, etagA));
    const CalDavListing changes = Value<CalDavListing>(client.Changes(all.syncToken));
    EXPECT_FALSE(changes.complete);
    EXPECT_EQ(changes.changed, (Entries{{c, etagC}}));
    EXPECT_EQ(changes.removed, std::vector<QString>{a});
    EXPECT_NE(changes.syncToken, all.syncToken);

    const CalDavListing none = Value<CalDavListing>(client.Changes(changes.syncToken));
    EXPECT_FALSE(none.complete);
    EXPECT_TRUE(none.changed.empty());
    EXPECT_TRUE(none.removed.empty());
}

TEST_F(CalDavClientTest, ATokenTheServerDoesNotKnowGivesACompleteListing) {
    CalDavClient client(Options());
    const QString a = client.HrefForUid("a");
    Value<CalDavWrite>(client.Put(a, Todo("a", "A"), {}));
    const QString tokens[] = {
        QStringLiteral("http://radicale.org/ns/sync/") + QString(64, u'0'), // well formed, unknown
        QStringLiteral("not a token <&>"),
    };
    for (const QString& token : tokens) {
        SCOPED_TRACE(token.toStdString());
        const CalDavListing listing = Value<CalDavListing>(client.Changes(token));
        EXPECT_TRUE(listing.complete);
        EXPECT_EQ(Hrefs(listing), std::set<QString>{a});
        EXPECT_FALSE(listing.syncToken.isEmpty());
    }
}

// Hostile or awkward UIDs: each resource lands inside the collection (and is listed there
// under the very href the client made), and the same UID always gives the same href.
TEST_F(CalDavClientTest, HrefsForUidsStayInsideTheCollection) {
    CalDavClient client(Options());
    const std::string uids[] = {"../x",       "a/b", "a@b c",        "..\\y",
                                ".hidden",    "",    "plain-1.2_3~", std::string(300, 'l'),
                                "caf\xc3\xa9"};
    std::set<QString> made;
    for (const std::string& uid : uids) {
        SCOPED_TRACE(uid);
        const QString href = client.HrefForUid(uid);
        EXPECT_EQ(href, client.HrefForUid(uid));
        ASSERT_TRUE(href.startsWith(client.CollectionPath())) << href.toStdString();
        EXPECT_FALSE(href.mid(client.CollectionPath().size()).contains(u'/'));
        // A task always has a UID; the empty one only asks for a name.
        const QString bodyUid = uid.empty() ? QStringLiteral("empty") : QString::fromStdString(uid);
        const CalDavWrite write = Value<CalDavWrite>(client.Put(href, Todo(bodyUid, "x"), {}));
        EXPECT_EQ(write.status, 201);
        made.insert(href);
    }
    EXPECT_EQ(client.HrefForUid("plain-1.2_3~"), client.CollectionPath() + "plain-1.2_3~.ics");
    EXPECT_EQ(client.HrefForUid("a@b c"), client.CollectionPath() + "a%40b%20c.ics");
    EXPECT_EQ(Hrefs(Value<CalDavListing>(client.Changes({}))), made);
}

// However an href is spelled, it names the same resource; one that leads out of the
// collection is refused before any request.
TEST_F(CalDavClientTest, HrefsAreResolvedAgainstTheCollection) {
    CalDavClient client(Options());
    const QString href = client.HrefForUid("a@b c");
    const QByteArray etag = Value<CalDavWrite>(client.Put(href, Todo("a@b c", "A"), {})).etag;
    const QString path = client.CollectionPath();
    const QString sameResource[] = {
        path + "a@b%20c.ics",
        "a%40b%20c.ics",
        server.Url(path + "a%40b%20c.ics").toString(),
    };
    for (const QString& spelling : sameResource) {
        SCOPED_TRACE(spelling.toStdString());
        EXPECT_EQ(Value<CalDavResource>(client.Get(spelling)).etag, etag);
    }
    const QString outside[] = {
        "/ann/other/a.ics",
        path + "../tasks/a%40b%20c.ics",
        path + "..%2Fa.ics",
        path + "sub/a.ics",
        path,
        QStringLiteral("http://127.0.0.2:%1%2a.ics").arg(server.Port()).arg(path),
        QStringLiteral("https://127.0.0.1:%1%2a.ics").arg(server.Port()).arg(path),
    };
    for (const QString& spelling : outside) {
        SCOPED_TRACE(spelling.toStdString());
        EXPECT_EQ(Failure(client.Get(spelling)).httpStatus, 0);
        EXPECT_EQ(Failure(client.Put(spelling, Todo("x", "x"), {})).httpStatus, 0);
        EXPECT_EQ(Failure(client.Delete(spelling, {})).httpStatus, 0);
    }
}

TEST_F(CalDavClientTest, AWrongPasswordIsACleanFailure) {
    const QString wrong = QStringLiteral("WrongPassw0rd");
    struct Case {
        QString user, password, text;
    };
    const Case cases[] = {
        {User, wrong, "the server refused the user name or password"},
        {"nobody", Password, "the server refused the user name or password"},
        {{}, {}, "the server asks for a user name and password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        CalDavClient client(CalDavOptions{collection, c.user, c.password});
        const CalDavFailure failure = Failure(client.Changes({}));
        EXPECT_EQ(failure.httpStatus, 401);
        EXPECT_TRUE(failure.text.startsWith(c.text)) << failure.text.toStdString();
        EXPECT_FALSE(failure.text.contains(wrong));
        EXPECT_FALSE(failure.text.contains(Password));
    }
}

TEST_F(CalDavClientTest, AnAddressThatIsNoCalendarIsAFailure) {
    CalDavClient client(CalDavOptions{server.Url("/ann/"), User, Password});
    EXPECT_TRUE(Failure(client.Changes({})).text.endsWith("is not a calendar"));
}

TEST_F(CalDavClientTest, AServerThatIsGoneOrHungCannotBeReached) {
    server.Stop();
    CalDavClient stopped(Options());
    CalDavFailure failure = Failure(stopped.Changes({}));
    EXPECT_EQ(failure.httpStatus, 0);
    EXPECT_TRUE(failure.text.startsWith("cannot reach 127.0.0.1: ")) << failure.text.toStdString();

    // The same client works again once the server is back, on the same storage.
    const QString started = server.Start();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    EXPECT_TRUE(Value<CalDavListing>(stopped.Changes({})).complete);

    QTemporaryDir folder;
    HttpServerProcess hung(folder.path(), HttpServerProcess::Mode::Silent);
    ASSERT_TRUE(hung.Started());
    CalDavOptions options{QUrl(hung.Url() + "/ann/tasks/"), User, Password};
    options.timeout = std::chrono::milliseconds(300);
    CalDavClient waiting(options);
    failure = Failure(waiting.Get(waiting.HrefForUid("a")));
    EXPECT_EQ(failure.httpStatus, 0);
    EXPECT_EQ(failure.text, "cannot reach 127.0.0.1: no answer within 0.3 s");
}

TEST(CalDavAddressTest, OnlyEncryptedOrLocalAddressesAreUsed) {
    struct Case {
        const char* address;
        bool allowUnencrypted;
        bool refused;
    };
    const Case cases[] = {
        {"https://dav.example.com/ann/tasks/", false, false},
        {"http://127.0.0.1:5232/ann/tasks/", false, false},
        {"http://127.8.9.10/ann/tasks/", false, false},
        {"http://[::1]:5232/ann/tasks/", false, false},
        {"http://LocalHost/ann/tasks/", false, false},
        {"http://dav.example.com/ann/tasks/", false, true},
        {"http://192.168.1.2/ann/tasks/", false, true},
        {"http://dav.example.com/ann/tasks/", true, false},
        {"ftp://dav.example.com/ann/tasks/", false, true},
        {"ftp://dav.example.com/ann/tasks/", true, true},
        {"/ann/tasks/", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const QString reason = CalDavClient::RefusedAddress(QUrl(c.address), c.allowUnencrypted);
        EXPECT_EQ(!reason.isEmpty(), c.refused) << reason.toStdString();
    }
}

// A refused address is never asked: the password would travel in clear text.
TEST(CalDavAddressTest, ARefusedAddressIsNeverContacted) {
    // Asked, it would fail as a name no resolver knows.
    const QUrl address(QStringLiteral("http://dav.example.invalid/ann/tasks/"));
    CalDavClient client(CalDavOptions{address, User, Password});
    const CalDavFailure failure = Failure(client.Changes({}));
    EXPECT_EQ(failure.text, CalDavClient::RefusedAddress(address, false));
}

TEST(CalDavTlsTest, AnUntrustedCertificateIsAFailure) {
    RadicaleServer server(User, Password, RadicaleServer::Transport::Https);
    const QString started = server.Start();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    QUrl collection;
    const QString created = server.CreateCalendar(QStringLiteral("tasks"), collection);
    ASSERT_TRUE(created.isEmpty()) << created.toStdString();

    CalDavClient client(CalDavOptions{collection, User, Password});
    const CalDavFailure failure = Failure(client.Changes({}));
    EXPECT_EQ(failure.httpStatus, 0);
    EXPECT_TRUE(failure.text.startsWith("the certificate of 127.0.0.1 could not be verified: "))
        << failure.text.toStdString();
    EXPECT_TRUE(failure.text.contains("self signed", Qt::CaseInsensitive) ||
                failure.text.contains("self-signed", Qt::CaseInsensitive))
        << failure.text.toStdString();
}

} // namespace
