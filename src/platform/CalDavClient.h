#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class QNetworkAccessManager;
struct CalDavAnswer;
struct DavMultistatus;

struct CalDavOptions {
    QUrl collection;  // the collection's address, e.g. http://127.0.0.1:5232/ann/tasks/
    QString user;     // "" = no authentication
    QString password; // never logged, never in an error text
    bool allowUnencrypted = false;
    std::chrono::milliseconds timeout{30000}; // the longest wait for the next bytes
    // When every request has to be done, however steadily the bytes come: after it a request
    // is cut off, and no new one starts.
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
    // The largest answer read; a larger one is cut off and is a failure.
    qint64 maxBodyBytes = 64 * 1024 * 1024;
    // Trust for a server the system's store does not vouch for: its CA's certificates (PEM),
    // or the SHA-256 digest of the server's own certificate (hex; ':' and spaces allowed).
    // Either only adds to the system's store.
    QString caFile{};
    QString certificateSha256{};
};

// What went wrong, as one line for the user; httpStatus is 0 when no answer arrived.
struct CalDavFailure {
    int httpStatus = 0;
    QString text;
};

struct CalDavListing {
    QString syncToken;     // "" when the server offers none
    bool complete = false; // a full listing: a resource not in `changed` is gone
    std::vector<std::pair<QString, QByteArray>> changed; // href, etag (empty when not given)
    std::vector<QString> removed;                        // hrefs reported gone
};

struct CalDavResource {
    QByteArray body;
    QByteArray etag;
};

// status: the server's 2xx status when done (Delete also gives 404: it was gone already), or
// 412 when the If-Match / If-None-Match condition failed. etag may be empty when the server
// sends none.
struct CalDavWrite {
    int status = 0;
    QByteArray etag;
};

// One PUT of PutAll.
struct CalDavPut {
    QString href;
    QByteArray body;
    QByteArray ifMatch;
};

// A blocking client of one CalDAV collection (RFC 4791, changes through RFC 6578).
//
// Every call makes its request on the client's own network access manager, created on the
// first call in the thread that calls (so the client may be built on one thread and used on
// another, but only ever on that one, and destroyed there or after that thread has ended),
// and waits in a local event loop until the answer is in or nothing arrived for the time-out.
//
// hrefs are paths on the collection's server, in one form: each segment percent-decoded and
// encoded again with every byte outside the unreserved characters encoded, so the same
// resource always has the same href however a server spells it. An href outside the
// collection (another server, another path, a "." or ".." segment) is never fetched nor
// written, and one that a server lists is left out of the listing.
class CalDavClient {
public:
    explicit CalDavClient(CalDavOptions options);
    ~CalDavClient();

    CalDavClient(const CalDavClient&) = delete;
    CalDavClient& operator=(const CalDavClient&) = delete;

    // "" when the address may be used: https; or http only to a loopback host (127.0.0.0/8,
    // ::1, localhost) or with allowUnencrypted. Otherwise the reason, for the user.
    static QString RefusedAddress(const QUrl& collection, bool allowUnencrypted);
    // "" when `digest` is empty or a SHA-256 digest in hex (':' and spaces between the bytes
    // allowed); else why not, for the user.
    static QString RefusedCertificateDigest(const QString& digest);

    // The changes since `syncToken`. Through REPORT sync-collection when the server offers
    // sync tokens; with an empty token, a token the server no longer accepts, or a server
    // without sync tokens: a complete listing of the collection's calendar resources.
    std::variant<CalDavListing, CalDavFailure> Changes(const QString& syncToken);
    // A 404 is a failure with httpStatus 404.
    std::variant<CalDavResource, CalDavFailure> Get(const QString& href);
    // PUT text/calendar. An empty `ifMatch` creates only (If-None-Match: *), else If-Match.
    std::variant<CalDavWrite, CalDavFailure> Put(const QString& href, const QByteArray& body,
                                                 const QByteArray& ifMatch);
    // Several PUTs at once, each as Put does it, on connections of their own (up to six to a
    // server, as the network access manager allows): the answers in the order of `puts`.
    std::vector<std::variant<CalDavWrite, CalDavFailure>>
    PutAll(const std::vector<CalDavPut>& puts);
    // DELETE, with If-Match when `ifMatch` is not empty.
    std::variant<CalDavWrite, CalDavFailure> Delete(const QString& href, const QByteArray& ifMatch);

    // The href of a new resource for a task UID: the collection's path, the UID with every
    // byte outside the unreserved characters percent-encoded, and ".ics". A UID that some
    // server would still turn into a path of its own or refuse as a name (one with '/' or '\',
    // one starting with '.', an empty or a very long one) gets the hex SHA-256 of the UID as
    // its name instead. Always the same href for the same UID.
    QString HrefForUid(const std::string& uid) const;

    // The collection's path in href form, ending in '/'.
    QString CollectionPath() const { return FCollectionPath; }

private:
    struct Pending;

    CalDavAnswer Send(const QByteArray& verb, const QString& path, const QByteArray& body,
                      const std::vector<std::pair<QByteArray, QByteArray>>& headers);
    // Sends a request (or, refused or past the deadline, says so in its answer at once).
    std::unique_ptr<Pending> Begin(const QByteArray& verb, const QString& path,
                                   const QByteArray& body,
                                   const std::vector<std::pair<QByteArray, QByteArray>>& headers);
    // Waits until every request has its answer, or the deadline cuts the rest off.
    void Await(const std::vector<Pending*>& pending);
    std::optional<CalDavFailure> Discover();
    std::variant<CalDavListing, CalDavFailure> SyncReport(const QString& syncToken,
                                                          bool& tokenRefused);
    std::variant<CalDavListing, CalDavFailure> CompleteListing();
    // The href form of the path `href` resolves to on the collection's server, or "" when it
    // leads to another server or has a "." or ".." segment.
    QString PathOf(const QString& href) const;
    bool IsCollectionHref(const QString& href) const;
    // The member's href, or "" when `href` is not a resource directly inside the collection.
    QString MemberHref(const QString& href) const;
    std::optional<CalDavFailure> ReadMultistatus(const CalDavAnswer& answer,
                                                 DavMultistatus& result) const;

    CalDavOptions FOptions;
    QString FRefused;
    QByteArray FPinnedDigest;
    QSslConfiguration FTls;
    QString FCollectionPath;
    std::unique_ptr<QNetworkAccessManager> FManager;
    std::optional<bool> FSyncTokens; // known after the first Changes
};
