// The CalDAV client against a real Radicale server (tests/support/RadicaleServer.h).
#include "CalDavClient.h"
#include "CannedDavServer.h"
#include "HttpServerProcess.h"
#include "RadicaleServer.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <algorithm>
#include <ostream>
#include <set>
#include <thread>

// Drives CalDavClient against running servers and checks the results, failures and etags its calls
// give back. One fixture starts a Radicale server for each test, a second does so over https, and
// a third queues scripted answers per request and can list the requests it got. Calls return a
// variant of a result or a CalDavFailure, which the Value and Failure helpers unwrap. A fixture's
// SetUp fills the collection URL only after its server has started, so clients are built in the
// test bodies. PrintTo must stay in the global namespace, QString's own, because GoogleTest finds
// it by argument-dependent lookup.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// These two constants go both to the servers and to the clients, so a login works unless a test
// swaps one of them.
const QString User = QStringLiteral("ann");
// The space and the non-ASCII letter matter: client and server must encode the password to the
// same bytes, or every login in these tests fails.
const QString Password = QStringLiteral("s3cret pässword");

// Builds the smallest calendar object the tests need, with the CRLF line ends iCalendar asks for.
// Both values go in as given, without escaping or folding. The two-argument arg() replaces both
// markers in one pass, so a UID that itself holds "%2" would not be filled in a second time.
QByteArray Todo(const QString& uid, const QString& summary) {
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Mindlark//Test//EN\r\n"
                          "BEGIN:VTODO\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%2\r\n"
                          "END:VTODO\r\nEND:VCALENDAR\r\n")
        .arg(uid, summary)
        .toUtf8();
}

// Unwraps a success of type T. A CalDavFailure is recorded with its status and text, but
// ADD_FAILURE does not stop the test: the caller gets an empty T and its next checks run on that.
// Where later steps need a real value, follow up with an ASSERT.
template <typename T> T Value(const auto& result) {
    if (const CalDavFailure* failure = std::get_if<CalDavFailure>(&result))
        ADD_FAILURE() << "failed: " << failure->httpStatus << " " << failure->text.toStdString();
    const T* value = std::get_if<T>(&result);
    return value != nullptr ? *value : T{};
}

// The counterpart of Value for calls that must fail. An unexpected success is recorded and a
// default failure comes back, so a check on the text that follows will normally fail too.
CalDavFailure Failure(const auto& result) {
    const CalDavFailure* failure = std::get_if<CalDavFailure>(&result);
    if (failure == nullptr) {
        ADD_FAILURE() << "no failure";
        return {};
    }
    return *failure;
}

// Keeps only the hrefs of the changed entries. Order and etags are dropped and a repeated href
// counts once, so comparisons do not depend on the order in which the server lists things. The
// removed entries are not looked at.
std::set<QString> Hrefs(const CalDavListing& listing) {
    std::set<QString> hrefs;
    for (const auto& [href, etag] : listing.changed)
        hrefs.insert(href);
    return hrefs;
}

// GoogleTest makes a new fixture object for each test, so each one gets its own server and its own
// "tasks" collection, and nothing a test writes is seen by the next.
class CalDavClientTest : public ::testing::Test {
protected:
    // Both helpers return an empty string on success and the reason otherwise. The server must run
    // before the calendar can be created. A failed ASSERT here makes GoogleTest skip the test
    // body, so no test goes on with an unset collection.
    void SetUp() override {
        const QString failure = server.Start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        const QString created = server.CreateCalendar(QStringLiteral("tasks"), collection);
        ASSERT_TRUE(created.isEmpty()) << created.toStdString();
    }

    // Reads collection at the time of the call, so it is useful only after SetUp. Options not
    // named here, such as the timeout and the body limit, keep their defaults.
    CalDavOptions Options() const { return CalDavOptions{collection, User, Password}; }

    RadicaleServer server{User, Password};
    QUrl collection;
};

// Follows one resource through its life. An empty etag in Put means "create only", a given one
// means "replace exactly this version". A is created, B is refused because A exists, C replaces A,
// and D is refused because it still names A's etag.
TEST_F(CalDavClientTest, WritesOnlyWhenTheConditionHolds) {
    CalDavClient client(Options());
    const QString href = client.HrefForUid("one@example");

    const CalDavWrite created = Value<CalDavWrite>(client.Put(href, Todo("one@example", "A"), {}));
    EXPECT_EQ(created.status, 201);
    // Fatal, because an empty etag would turn the next conditional Put into a create-only one and
    // the rest would test something else.
    ASSERT_FALSE(created.etag.isEmpty());
    // A condition that does not hold is an answer, not a failure: the 412 arrives in CalDavWrite,
    // so callers must look at the status even when the call succeeded.
    EXPECT_EQ(Value<CalDavWrite>(client.Put(href, Todo("one@example", "B"), {})).status, 412)
        << "If-None-Match: * must not replace what is there";

    const CalDavWrite changed =
        Value<CalDavWrite>(client.Put(href, Todo("one@example", "C"), created.etag));
    // Only the class of the status is fixed, since a server may answer a replacement with 200, 201
    // or 204.
    EXPECT_TRUE(changed.status >= 200 && changed.status < 300) << changed.status;
    ASSERT_FALSE(changed.etag.isEmpty());
    EXPECT_NE(changed.etag, created.etag);
    EXPECT_EQ(Value<CalDavWrite>(client.Put(href, Todo("one@example", "D"), created.etag)).status,
              412)
        << "a stale etag must not overwrite";

    // Reading back C shows that the two refused writes, B and D, left no trace.
    const CalDavResource stored = Value<CalDavResource>(client.Get(href));
    EXPECT_TRUE(stored.body.contains("SUMMARY:C")) << stored.body.constData();
    EXPECT_EQ(stored.etag, changed.etag);

    EXPECT_EQ(Value<CalDavWrite>(client.Delete(href, created.etag)).status, 412);
    const CalDavWrite deleted = Value<CalDavWrite>(client.Delete(href, changed.etag));
    EXPECT_TRUE(deleted.status >= 200 && deleted.status < 300) << deleted.status;
    // A missing resource is a CalDavFailure for Get, while the Delete below reports the same 404
    // as an ordinary CalDavWrite.
    EXPECT_EQ(Failure(client.Get(href)).httpStatus, 404);
    EXPECT_EQ(Value<CalDavWrite>(client.Delete(href, changed.etag)).status, 404)
        << "deleting what is gone already is done";
}

// An empty token asks for everything, and the token that comes back asks for the difference since
// then. The test takes two such steps: a and b exist at the first token, then c is added and a is
// deleted before the second.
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
    // Sorted in a copy because the server may list members in another order. The hrefs differ only
    // in their letter, so a comes before b.
    Entries listed = all.changed;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Entries{{a, etagA}, {b, etagB}})) << "the collection itself is no member";
    EXPECT_TRUE(all.removed.empty());

    const QByteArray etagC = Value<CalDavWrite>(client.Put(c, Todo("c", "C"), {})).etag;
    // Called for its side effect. Going through Value still reports a CalDavFailure, though not a
    // 412, which the check on removed below would bring to light.
    Value<CalDavWrite>(client.Delete(a, etagA));
    // Only c and a may show up here. Listing the unchanged b as well would mean the token was
    // ignored.
    const CalDavListing changes = Value<CalDavListing>(client.Changes(all.syncToken));
    EXPECT_FALSE(changes.complete);
    EXPECT_EQ(changes.changed, (Entries{{c, etagC}}));
    EXPECT_EQ(changes.removed, std::vector<QString>{a});
    EXPECT_NE(changes.syncToken, all.syncToken);

    // With the newest token both lists are empty and complete is false. That pair means "nothing
    // changed"; with complete set, empty lists would mean an empty collection.
    const CalDavListing none = Value<CalDavListing>(client.Changes(changes.syncToken));
    EXPECT_FALSE(none.complete);
    EXPECT_TRUE(none.changed.empty());
    EXPECT_TRUE(none.removed.empty());
}

TEST_F(CalDavClientTest, ATokenTheServerDoesNotKnowGivesACompleteListing) {
    CalDavClient client(Options());
    const QString a = client.HrefForUid("a");
    Value<CalDavWrite>(client.Put(a, Todo("a", "A"), {}));
    // The second token also holds markup characters, so it must be escaped to keep the request
    // well-formed XML.
    const QString tokens[] = {
        QStringLiteral("http://radicale.org/ns/sync/") + QString(64, u'0'), // well formed, unknown
        QStringLiteral("not a token <&>"),
    };
    for (const QString& token : tokens) {
        SCOPED_TRACE(token.toStdString());
        const CalDavListing listing = Value<CalDavListing>(client.Changes(token));
        // The flag is what tells a caller to replace its whole state rather than add to it: a is
        // listed again although it has not changed since it was written.
        EXPECT_TRUE(listing.complete);
        EXPECT_EQ(Hrefs(listing), std::set<QString>{a});
        EXPECT_FALSE(listing.syncToken.isEmpty());
    }
}

// Hostile or awkward UIDs: each resource lands inside the collection (and is listed there
// under the very href the client made), and the same UID always gives the same href.
TEST_F(CalDavClientTest, HrefsForUidsStayInsideTheCollection) {
    CalDavClient client(Options());
    // Path separators, dot segments, a leading dot, an empty name, 300 characters (more than the
    // 255 bytes many file systems allow in a name) and UTF-8 bytes beyond ASCII. The last entry is
    // decoded as UTF-8 again by fromStdString below.
    const std::string uids[] = {"../x",       "a/b", "a@b c",        "..\\y",
                                ".hidden",    "",    "plain-1.2_3~", std::string(300, 'l'),
                                "caf\xc3\xa9"};
    std::set<QString> made;
    for (const std::string& uid : uids) {
        SCOPED_TRACE(uid);
        const QString href = client.HrefForUid(uid);
        EXPECT_EQ(href, client.HrefForUid(uid));
        // Fatal, because the next line cuts off the prefix by its length and means something only
        // if the prefix is there.
        ASSERT_TRUE(href.startsWith(client.CollectionPath())) << href.toStdString();
        // What is left must be a single path segment. A slash kept from "a/b" would point into a
        // collection below this one.
        EXPECT_FALSE(href.mid(client.CollectionPath().size()).contains(u'/'));
        // A task always has a UID; the empty one only asks for a name.
        const QString bodyUid = uid.empty() ? QStringLiteral("empty") : QString::fromStdString(uid);
        const CalDavWrite write = Value<CalDavWrite>(client.Put(href, Todo(bodyUid, "x"), {}));
        // Put with an empty etag only creates, so 201 also proves that no two of these UIDs share
        // an href; a clash would give 412.
        EXPECT_EQ(write.status, 201);
        made.insert(href);
    }
    // Letters, digits and the marks - . _ ~ stay as they are, while other characters such as @ and
    // the space are percent-encoded. Changing this would give resources already stored under these
    // names a different href.
    EXPECT_EQ(client.HrefForUid("plain-1.2_3~"), client.CollectionPath() + "plain-1.2_3~.ics");
    EXPECT_EQ(client.HrefForUid("a@b c"), client.CollectionPath() + "a%40b%20c.ics");
    // The listing must spell each href exactly as HrefForUid does, or a caller could not match the
    // server's entries to its own.
    EXPECT_EQ(Hrefs(Value<CalDavListing>(client.Changes({}))), made);
}

// However an href is spelled, it names the same resource; one that leads out of the
// collection is refused before any request.
TEST_F(CalDavClientTest, HrefsAreResolvedAgainstTheCollection) {
    CalDavClient client(Options());
    const QString href = client.HrefForUid("a@b c");
    // This etag stands for the one resource: a spelling that reads back the same etag has reached
    // it.
    const QByteArray etag = Value<CalDavWrite>(client.Put(href, Todo("a@b c", "A"), {})).etag;
    const QString path = client.CollectionPath();
    // An unescaped @ in the path, a name relative to the collection, and a full URL on the same
    // server.
    const QString sameResource[] = {
        path + "a@b%20c.ics",
        "a%40b%20c.ics",
        server.Url(path + "a%40b%20c.ics").toString(),
    };
    QUrl withoutSlash = collection;
    // Without its last slash, plain URL resolution would put a relative name beside the
    // collection, under /ann/, instead of inside it. The client has to add the slash itself.
    withoutSlash.setPath(path.chopped(1));
    CalDavClient givenWithoutSlash(CalDavOptions{withoutSlash, User, Password});
    for (const QString& spelling : sameResource) {
        SCOPED_TRACE(spelling.toStdString());
        EXPECT_EQ(Value<CalDavResource>(client.Get(spelling)).etag, etag);
        EXPECT_EQ(Value<CalDavResource>(givenWithoutSlash.Get(spelling)).etag, etag);
    }
    // A sibling collection, dot segments, an encoded slash, a deeper path, the collection itself,
    // another host and another scheme. The second entry is refused although it would resolve back
    // to an existing resource, so what counts is the spelling and not only where it ends up.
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
        // Status 0 means no HTTP answer was received. A path sent to this running server would
        // have come back with a status of its own, such as 404.
        EXPECT_EQ(Failure(client.Get(spelling)).httpStatus, 0);
        EXPECT_EQ(Failure(client.Put(spelling, Todo("x", "x"), {})).httpStatus, 0);
        EXPECT_EQ(Failure(client.Delete(spelling, {})).httpStatus, 0);
    }
}

// The program calls from a worker thread: the client, made elsewhere, works there.
TEST_F(CalDavClientTest, WorksOnTheThreadThatCallsIt) {
    CalDavClient client(Options());
    // Declared outside the thread so that the results outlive it. Until the worker assigns them,
    // both hold their first alternative, default-constructed.
    std::variant<CalDavWrite, CalDavFailure> written;
    std::variant<CalDavListing, CalDavFailure> listed;
    std::thread worker([&] {
        written = client.Put(client.HrefForUid("a"), Todo("a", "A"), {});
        listed = client.Changes({});
    });
    // The join must come before the results are read: it orders the worker's writes before the
    // checks, which all run on the test's own thread.
    worker.join();
    EXPECT_EQ(Value<CalDavWrite>(written).status, 201);
    EXPECT_EQ(Hrefs(Value<CalDavListing>(listed)), std::set<QString>{client.HrefForUid("a")});
}

// An unknown user and a wrong password give the same text, and missing credentials give their own.
// The status is 401 each time, so only the text tells the cases apart.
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
        // Both passwords are looked for in every case, so a message that quoted the credentials it
        // was given would be caught.
        EXPECT_FALSE(failure.text.contains(wrong));
        EXPECT_FALSE(failure.text.contains(Password));
    }
}

TEST_F(CalDavClientTest, AnAddressThatIsNoCalendarIsAFailure) {
    // The parent of the calendar exists and the login is right, so the failure must come from
    // looking at what kind of resource answered.
    CalDavClient client(CalDavOptions{server.Url("/ann/"), User, Password});
    EXPECT_TRUE(Failure(client.Changes({})).text.endsWith("is not a calendar"));
}

// Two ways of not getting an answer: a port nobody listens on, which fails at once, and a server
// that stays silent, which only the timeout ends. Both give status 0.
TEST_F(CalDavClientTest, AServerThatIsGoneOrHungCannotBeReached) {
    server.Stop();
    CalDavClient stopped(Options());
    CalDavFailure failure = Failure(stopped.Changes({}));
    EXPECT_EQ(failure.httpStatus, 0);
    EXPECT_TRUE(failure.text.startsWith("cannot reach 127.0.0.1: ")) << failure.text.toStdString();

    // The same client works again once the server is back, on the same storage.
    const QString started = server.Start();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    // The client still holds the URL from before the stop, so this also relies on the server
    // coming back on the same port.
    EXPECT_TRUE(Value<CalDavListing>(stopped.Changes({})).complete);

    // Declared before the process that uses it, so it is destroyed after it and the folder is
    // still there while the process runs.
    QTemporaryDir folder;
    HttpServerProcess hung(folder.path(), HttpServerProcess::Mode::Silent);
    ASSERT_TRUE(hung.Started());
    CalDavOptions options{QUrl(hung.Url() + "/ann/tasks/"), User, Password};
    // Short enough to keep the test quick. The value shows up in the expected text, 300 ms as "0.3
    // s", so change both together.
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
        // An empty reason means the address may be used.
        EXPECT_EQ(!reason.isEmpty(), c.refused) << reason.toStdString();
    }
}

// A refused address is never asked: the password would travel in clear text.
TEST(CalDavAddressTest, ARefusedAddressIsNeverContacted) {
    // Asked, it would fail as a name no resolver knows.
    const QUrl address(QStringLiteral("http://dav.example.invalid/ann/tasks/"));
    CalDavClient client(CalDavOptions{address, User, Password});
    const CalDavFailure failure = Failure(client.Changes({}));
    // Comparing with the text of the address check tells this refusal from a failed name lookup,
    // which would also be a failure but with other words.
    EXPECT_EQ(failure.text, CalDavClient::RefusedAddress(address, false));
}

TEST(CalDavTlsTest, AnUntrustedCertificateIsAFailure) {
    RadicaleServer server(User, Password, RadicaleServer::Transport::Https);
    const QString started = server.Start();
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    QUrl collection;
    const QString created = server.CreateCalendar(QStringLiteral("tasks"), collection);
    ASSERT_TRUE(created.isEmpty()) << created.toStdString();

    // No CA file and no digest are given, so only the system's certificate store can vouch for the
    // server, and it does not know a self-signed certificate.
    CalDavClient client(CalDavOptions{collection, User, Password});
    const CalDavFailure failure = Failure(client.Changes({}));
    EXPECT_EQ(failure.httpStatus, 0);
    EXPECT_TRUE(failure.text.startsWith("the certificate of 127.0.0.1 could not be verified: "))
        << failure.text.toStdString();
    // The reason comes from the TLS library, which spells the word with or without the hyphen
    // depending on its release.
    EXPECT_TRUE(failure.text.contains("self signed", Qt::CaseInsensitive) ||
                failure.text.contains("self-signed", Qt::CaseInsensitive))
        << failure.text.toStdString();
}

// A server that answers what the test scripts (canned_dav.py), for answers Radicale does not
// give on demand.
class CannedDavTest : public ::testing::Test, protected CannedDavServer {
protected:
    void SetUp() override {
        // QStringLiteral needs a literal, so the build must define the macro as a quoted string.
        const QString started = Start(QStringLiteral(MINDLARK_CANNED_DAV));
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        collection = Collection();
    }

    QUrl collection;
};

// The first request already gets the unusable answer, so one scripted reply per case is enough.
// The status is passed on even when it reports success: 207 with broken XML is a failure with
// status 207, so a caller must not take a 2xx in a CalDavFailure for a success.
TEST_F(CannedDavTest, AnswersThatCannotBeUsedAreClearFailures) {
    struct Case {
        const char* name;
        QJsonObject answer;
        int status;
        QString text;
    };
    const Case cases[] = {
        {"server error", Answer(503, "busy"), 503,
         "the server failed: 503 Service Unavailable: busy"},
        {"broken XML", Multistatus("<D:multistatus xmlns:D=\"DAV:\"><D:response>"), 207,
         "the server's answer could not be read"},
        {"no multistatus", Answer(200, "<html><body>Hello</body></html>"), 200,
         "the server's answer could not be read"},
        {"another server", Answer(301, "", {{"Location", "http://127.0.0.2:1/ann/tasks/"}}), 301,
         "127.0.0.1 sent the request on to another address, which is not followed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{c.answer}}});
        CalDavClient client(CalDavOptions{collection, User, Password});
        const CalDavFailure failure = Failure(client.Changes({}));
        EXPECT_EQ(failure.httpStatus, c.status);
        EXPECT_EQ(failure.text, c.text);
    }
}

// A server without sync tokens, answering in the default namespace: every listing is
// complete, and only the calendar resources directly inside the collection are in it.
TEST_F(CannedDavTest, AListingHoldsOnlyCalendarResourcesOfTheCollection) {
    // Leaves scheme, host and port, so that an href can be written as a full URL on this very
    // server.
    const QString origin = collection.toString(QUrl::RemovePath);
    auto member = [](const QString& href, const QString& type, const QString& etag) {
        return "<response><href>" + href +
               "</href><propstat><prop><resourcetype/>"
               "<getcontenttype>" +
               type + "</getcontenttype><getetag>" + etag +
               "</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
    };
    const QString listing =
        "<multistatus xmlns=\"DAV:\">"
        "<response><href>/ann/tasks/</href><propstat><prop><resourcetype><collection/>"
        "</resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>" +
        member("/ann/tasks/a@b.ics", "text/calendar; charset=utf-8", "\"1\"") +
        member(origin + "/ann/tasks/c.ics", "text/calendar", "\"2\"") +
        member("http://127.0.0.2" + collection.path() + "d.ics", "text/calendar", "\"3\"") +
        member("/ann/tasks/../other/e.ics", "text/calendar", "\"4\"") +
        member("/ann/other/f.ics", "text/calendar", "\"5\"") +
        member("/ann/tasks/g.vcf", "text/vcard", "\"6\"") +
        "<response><href>/ann/tasks/sub/</href><propstat><prop><resourcetype><collection/>"
        "</resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
        // The etag comes under a 404 propstat: unknown, the resource is still listed.
        "<response><href>/ann/tasks/h.ics</href><propstat><prop><getetag>\"7\"</getetag>"
        "</prop><status>HTTP/1.1 404 Not Found</status></propstat></response>"
        "</multistatus>";
    // The calendar is described without a sync token, which makes the client list the members with
    // a PROPFIND of depth 1 instead of asking for a report.
    Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{Calendar({})}},
            {"PROPFIND /ann/tasks/ 1", QJsonArray{Multistatus(listing)}}});

    CalDavClient client(CalDavOptions{collection, User, Password});
    using Entries = std::vector<std::pair<QString, QByteArray>>;
    const Entries expected{
        {"/ann/tasks/a%40b.ics", "\"1\""}, {"/ann/tasks/c.ics", "\"2\""}, {"/ann/tasks/h.ics", ""}};
    // An old token changes nothing here: without support on the server the answer is complete
    // again, and no new token is handed out.
    for (const QString& token : {QString(), QStringLiteral("old")}) {
        SCOPED_TRACE(token.toStdString());
        const CalDavListing found = Value<CalDavListing>(client.Changes(token));
        EXPECT_TRUE(found.complete);
        EXPECT_TRUE(found.syncToken.isEmpty());
        EXPECT_EQ(found.changed, expected);
    }
    const std::vector<QJsonObject> requests = Requests();
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(requests.empty());
    for (const QJsonObject& request : requests) {
        EXPECT_NE(request["method"].toString(), "REPORT") << "the server offers no sync tokens";
        EXPECT_EQ(request["agent"].toString(), "Mindlark");
    }
}

// A server that cuts its report short (507 on the collection) is asked again from the token
// it gave, and the rounds add up to one listing.
TEST_F(CannedDavTest, AReportCutShortIsContinued) {
    // Uses the prefix x where the listing test uses the default namespace, so elements must be
    // matched by namespace and not by prefix.
    auto change = [](const QString& name, const QString& etag) {
        return "<x:response><x:href>/ann/tasks/" + name +
               "</x:href><x:propstat><x:prop>"
               "<x:getetag>" +
               etag +
               "</x:getetag></x:prop><x:status>HTTP/1.1 200 OK"
               "</x:status></x:propstat></x:response>";
    };
    // The 507 entry names the collection without its last slash. It must still be recognised as
    // the collection, since it is the mark that more is to come, and must not be listed as a
    // change.
    const QString first = "<x:multistatus xmlns:x=\"DAV:\">" + change("a.ics", "\"a1\"") +
                          change("b.ics", "\"b1\"") +
                          "<x:response><x:href>/ann/tasks</x:href><x:status>HTTP/1.1 507 "
                          "Insufficient Storage</x:status></x:response>"
                          "<x:sync-token>t2</x:sync-token></x:multistatus>";
    const QString second = "<x:multistatus xmlns:x=\"DAV:\">"
                           "<x:response><x:href>/ann/tasks/a.ics</x:href><x:status>HTTP/1.1 404 "
                           "Not Found</x:status></x:response>" +
                           change("c.ics", "\"c1\"") + change("b.ics", "\"b2\"") +
                           "<x:sync-token>t3</x:sync-token></x:multistatus>";
    // The two reports are queued in order: the first REPORT gets the part that was cut short, the
    // second the rest.
    Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{Calendar("t1")}},
            {"REPORT /ann/tasks/ 0", QJsonArray{Multistatus(first), Multistatus(second)}}});

    CalDavClient client(CalDavOptions{collection, User, Password});
    const CalDavListing found = Value<CalDavListing>(client.Changes("t1 & <more>"));
    using Entries = std::vector<std::pair<QString, QByteArray>>;
    EXPECT_FALSE(found.complete);
    // The later round wins. a changed in the first and is gone in the second, so it appears only
    // under removed. b is listed once, with "b2" in place of "b1", and takes its later position,
    // after c.
    EXPECT_EQ(found.changed,
              (Entries{{"/ann/tasks/c.ics", "\"c1\""}, {"/ann/tasks/b.ics", "\"b2\""}}));
    EXPECT_EQ(found.removed, std::vector<QString>{"/ann/tasks/a.ics"});
    // The last round's token is the one to keep. Keeping t2 would fetch the second round's changes
    // again.
    EXPECT_EQ(found.syncToken, "t3");

    std::vector<QString> tokensSent;
    for (const QJsonObject& request : Requests()) {
        if (request["method"].toString() == "REPORT")
            tokensSent.push_back(request["body"].toString());
    }
    // Fatal, because both entries are read by index below.
    ASSERT_EQ(tokensSent.size(), 2u);
    // The caller's token goes out escaped in the first request, and the second asks from t2 rather
    // than from the caller's token again.
    EXPECT_TRUE(tokensSent[0].contains("<d:sync-token>t1 &amp; &lt;more&gt;</d:sync-token>"))
        << tokensSent[0].toStdString();
    EXPECT_TRUE(tokensSent[1].contains("<d:sync-token>t2</d:sync-token>"));
}

} // namespace

namespace {

// Radicale over https with its self-signed certificate, and a collection on it.
class CalDavTrustTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString started = server.Start();
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        const QString created = server.CreateCalendar(QStringLiteral("tasks"), collection);
        ASSERT_TRUE(created.isEmpty()) << created.toStdString();
    }

    // The certificate is this server's own, so the tests read it from the server object rather
    // than from a fixed file.
    RadicaleServer server{User, Password, RadicaleServer::Transport::Https};
    QUrl collection;
};

} // namespace

// Beyond the system's store, the user may vouch for a server through its CA's certificate or
// the digest of its own; anything else still fails, and the failure shows the digest to check.
TEST_F(CalDavTrustTest, ACaFileOrTheCertificatesDigestIsTrusted) {
    // value(0) gives a null certificate when the file holds none, which the next check catches,
    // where indexing an empty list would not be allowed.
    const QSslCertificate certificate =
        QSslCertificate::fromPath(server.CertificateFile()).value(0);
    ASSERT_FALSE(certificate.isNull());
    // Gives 32 pairs in capitals joined by colons, 95 characters in all. This is also the form in
    // which the failure text must show the digest.
    const QString digest =
        QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    QTemporaryDir folder;
    const QString notPem = folder.filePath(QStringLiteral("empty.pem"));
    QFile empty(notPem);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // Closed right away: the file only has to exist and be empty, so that it can be read but
    // yields no certificate.
    empty.close();

    struct Case {
        const char* name;
        QString caFile;
        QString sha256;
        QString failure; // "" when the listing works
    };
    // The 64 times "a" is well formed but matches nothing, so it fails only at the certificate.
    // "ab:cd" has 4 digits and is refused for its form, and the empty CA file for its content,
    // each with a text that names the setting. Capitals and colons in a digest make no difference.
    const Case cases[] = {
        {"the system's store only", {}, {}, "the certificate of 127.0.0.1 could not be verified"},
        {"its CA file", server.CertificateFile(), {}, {}},
        {"its digest", {}, digest, {}},
        {"its digest, lower case without colons", {}, digest.toLower().remove(u':'), {}},
        {"another certificate's digest",
         {},
         QString(64, u'a'),
         "the certificate of 127.0.0.1 could not be verified"},
        {"a CA file without certificates",
         notPem,
         {},
         "the CA file " + notPem + " holds no certificate"},
        {"a digest too short",
         {},
         QStringLiteral("ab:cd"),
         "the certificate's SHA-256 digest must be 64 hexadecimal digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalDavOptions options{collection, User, Password};
        options.caFile = c.caFile;
        options.certificateSha256 = c.sha256;
        CalDavClient client(options);
        const auto listed = client.Changes({});
        if (c.failure.isEmpty()) {
            EXPECT_TRUE(Value<CalDavListing>(listed).complete);
            continue;
        }
        const CalDavFailure failure = Failure(listed);
        EXPECT_TRUE(failure.text.startsWith(c.failure)) << failure.text.toStdString();
        // Only a failed verification has a server certificate to show. The digest must be the
        // server's own, not the one that was configured, since that is what the user compares.
        if (c.failure.contains("could not be verified")) {
            EXPECT_TRUE(failure.text.contains(digest)) << failure.text.toStdString();
        }
    }
}

// https:// to a port that speaks plain HTTP: no certificate was ever looked at, and the
// failure says what did happen.
TEST_F(CalDavClientTest, HttpsToAPlainHttpPortIsNoCertificateFailure) {
    QUrl secure = collection;
    // Only the scheme changes. The port stays, so the TLS handshake goes to a server that answers
    // in plain HTTP.
    secure.setScheme(QStringLiteral("https"));
    CalDavClient client(CalDavOptions{secure, User, Password});
    const CalDavFailure failure = Failure(client.Changes({}));
    EXPECT_EQ(failure.httpStatus, 0);
    EXPECT_TRUE(failure.text.startsWith("no secure connection to 127.0.0.1 could be made (is it "
                                        "an https server on that port?): "))
        << failure.text.toStdString();
    // Blaming the certificate would send the user looking for a CA file or a digest, neither of
    // which helps here.
    EXPECT_FALSE(failure.text.contains("certificate")) << failure.text.toStdString();
}

// A refusal names the status and what the server said; an answer larger than the bound is
// cut off rather than read into memory.
TEST_F(CannedDavTest, RefusalsCarryTheServersWordsAndHugeAnswersAreCutOff) {
    struct Case {
        const char* name;
        QJsonObject answer;
        qint64 most;
        QString text;
    };
    // The server's words are tidied first: the line break at the end goes, and of an HTML page
    // only the body's text stays, with tags removed and "&amp;" turned into "&". In the second
    // text the first "Conflict" is the status phrase and the next one is the page's heading.
    const Case cases[] = {
        {"a text refusal",
         Answer(403, "Access to this calendar is read-only\n", {{"Content-Type", "text/plain"}}),
         1 << 20,
         "the server forbade the request (403 Forbidden: Access to this calendar is "
         "read-only)"},
        {"an HTML page",
         Answer(409,
                "<html><head><title>409</title></head><body><h1>Conflict</h1>"
                "<p>Calendar &amp; tasks are locked</p></body></html>",
                {{"Content-Type", "text/html"}}),
         1 << 20,
         "the server refused the request: 409 Conflict: Conflict Calendar & tasks are "
         "locked"},
        {"a huge answer", Answer(207, QString(5000, u'x')), 1000,
         "127.0.0.1 sent an answer larger than 1000 bytes, which is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{c.answer}}});
        CalDavOptions options{collection, User, Password};
        // The limit counts bytes of the body: 5000 against 1000 in the last case, while 1 << 20
        // (1048576) leaves the short answers alone.
        options.maxBodyBytes = c.most;
        CalDavClient client(options);
        EXPECT_EQ(Failure(client.Changes({})).text, c.text);
    }
}
