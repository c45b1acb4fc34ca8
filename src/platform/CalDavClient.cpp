/*
 * Talks to one calendar collection over CalDAV, with blocking calls built on Qt's asynchronous
 * network classes. The constructor checks the address and the TLS options and keeps a reason for
 * refusal in FRefused, with which Begin sends nothing. Requests go through Begin, which starts
 * them, and Await, which runs an event loop until they end and copies out the answers. Changes has
 * Discover find out what the server offers, then picks a sync report or a full listing. Hrefs pass
 * through PathOf, so that paths are compared in one canonical form.
 */
#include "CalDavClient.h"

#include "CalDavAnswer.h"
#include "DavMultistatus.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcCalDav, "mindlark.caldav", QtCriticalMsg)

constexpr int MostReportRounds = 100;

// The href form of a path: each segment decoded and encoded again with everything outside the
// unreserved characters encoded. An encoded '/' stays encoded, so segments stay as they were.
QString CanonicalPath(const QByteArray& encodedPath) {
    // "/c%61l/a%2fb@c" becomes "/cal/a%2Fb%40c". Two spellings of one path end up as the same
    // string, so the rest of the code can compare paths with == and startsWith.
    QList<QByteArray> segments = encodedPath.split('/');
    for (QByteArray& segment : segments)
        segment = QByteArray::fromPercentEncoding(segment).toPercentEncoding();
    return QString::fromLatin1(segments.join('/'));
}

// Whether a decoded path climbs or stays put anywhere; a server that decodes %2F or takes '\'
// for a separator would see the same segments.
bool HasDotSegment(const QString& decodedPath) {
    // Only whole segments count: "a..b" passes, while "..%2Fx" arrives here decoded as "../x" and
    // is caught.
    const QStringList segments = decodedPath.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    for (const QString& segment : segments) {
        if (segment == u"." || segment == u"..")
            return true;
    }
    return false;
}

bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

QByteArray XmlText(const QString& text) {
    // The sync token is the server's text and may hold & or <, which would break the XML it is put
    // into.
    return text.toHtmlEscaped().toUtf8();
}

const QByteArray PropfindCollection =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:sync-token/>"
    "<d:supported-report-set/></d:prop></d:propfind>";

const QByteArray PropfindMembers =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/><d:getcontenttype/>"
    "<d:sync-token/></d:prop></d:propfind>";

const std::pair<QByteArray, QByteArray> XmlBody{"Content-Type", "application/xml; charset=utf-8"};

bool IsCalendarMember(const DavResponse& response) {
    if (response.isCollection)
        return false;
    if (response.status != 0 && (response.status < 200 || response.status >= 300))
        return false;
    return response.contentType.isEmpty() ||
           response.contentType.startsWith(u"text/calendar", Qt::CaseInsensitive);
}

// The bytes of a digest written in hex, with or without ':' or spaces between them; empty when
// it is not hex.
QByteArray DigestBytes(const QString& text) {
    QString hex = text;
    hex.remove(QRegularExpression(QStringLiteral("[:\\s]")));
    static const QRegularExpression hexOnly(QStringLiteral("^[0-9A-Fa-f]*$"));
    // fromHex skips characters that are not hex, so they are turned down here first; "AB:CD" gives
    // two bytes, "AB:C" gives none.
    if (hex.size() % 2 != 0 || !hexOnly.match(hex).hasMatch())
        return {};
    return QByteArray::fromHex(hex.toLatin1());
}

// Keeps one entry per href in a listing that later rounds of a report may correct.
void Forget(CalDavListing& listing, const QString& href) {
    // The href leaves both lists before the caller adds it to one, so the latest round decides: a
    // member removed and then made again ends up in changed only.
    std::erase_if(listing.changed, [&](const auto& entry) { return entry.first == href; });
    std::erase(listing.removed, href);
}

} // namespace

// A request on its way: its answer is filled in as it arrives.
struct CalDavClient::Pending {
    // The reply's handlers write here through a raw pointer, so a Pending has to stay at one
    // address until Await has deleted the reply; that is why it is passed around in a unique_ptr.
    CalDavAnswer answer;
    QNetworkReply* reply = nullptr; // null when it was never sent
    QByteArray verb;
    QUrl url;
};

// FRefused keeps the first reason found, as the later checks run only while it is empty. The
// address is cleaned before it is checked, and its path is brought into canonical form because the
// path tests further down compare against FCollectionPath.
CalDavClient::CalDavClient(CalDavOptions options) : FOptions(std::move(options)) {
    // A password written into the address would end up in error texts: it is never used.
    FOptions.collection.setUserInfo({});
    // Begin copies this address and sets only the path, so a query left here would be sent with
    // each request.
    FOptions.collection.setQuery(QString());
    FOptions.collection.setFragment(QString());
    FRefused = RefusedAddress(FOptions.collection, FOptions.allowUnencrypted);
    // "/cal" becomes "/cal/". The final '/' is what keeps "/cal2/x" from passing as a member of
    // "/cal" in MemberHref.
    FCollectionPath = CanonicalPath(FOptions.collection.path(QUrl::FullyEncoded).toLatin1());
    if (!FCollectionPath.endsWith(u'/'))
        FCollectionPath += u'/';
    if (!FCollectionPath.startsWith(u'/'))
        FCollectionPath.prepend(u'/');
    // Relative hrefs resolve against the collection itself, also when the address was given
    // without its final '/'.
    FOptions.collection.setPath(FCollectionPath, QUrl::TolerantMode);
    // A mistyped digest stops the client here; an empty FPinnedDigest would otherwise just mean
    // that no certificate is pinned.
    if (FRefused.isEmpty())
        FRefused = RefusedCertificateDigest(FOptions.certificateSha256);
    FPinnedDigest = DigestBytes(FOptions.certificateSha256);
    FTls = QSslConfiguration::defaultConfiguration();
    if (FRefused.isEmpty() && !FOptions.caFile.isEmpty()) {
        const QList<QSslCertificate> authorities =
            QSslCertificate::fromPath(FOptions.caFile, QSsl::Pem);
        if (authorities.isEmpty())
            FRefused = QStringLiteral("the CA file %1 holds no certificate").arg(FOptions.caFile);
        FTls.addCaCertificates(authorities);
    }
}

QString CalDavClient::RefusedCertificateDigest(const QString& digest) {
    // 64 digits are 32 bytes. Text that is not hex comes back from DigestBytes empty and fails the
    // size test; a blank digest is accepted and means that none is pinned.
    if (digest.trimmed().isEmpty() || DigestBytes(digest).size() == 32)
        return {};
    return QStringLiteral("the certificate's SHA-256 digest must be 64 hexadecimal digits");
}

CalDavClient::~CalDavClient() = default;

QString CalDavClient::RefusedAddress(const QUrl& collection, bool allowUnencrypted) {
    if (!collection.isValid() || collection.host().isEmpty())
        return QStringLiteral("the address of the calendar is not a valid web address");
    const QString scheme = collection.scheme().toLower();
    if (scheme == u"https")
        return {};
    if (scheme != u"http")
        return QStringLiteral("the address of the calendar must start with https://");
    const QString host = collection.host();
    // QHostAddress parses literal addresses only; another host name gives a null address, which is
    // not loopback, and nothing is looked up.
    const bool loopback =
        host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
    if (loopback || allowUnencrypted)
        return {};
    return QStringLiteral("the address %1 is not encrypted: use https://, or allow unencrypted "
                          "connections")
        .arg(collection.toString(QUrl::RemoveUserInfo));
}

// An incremental report needs both a token from an earlier listing and a server that offers the
// report. Otherwise, and when the server refuses the token, the whole collection is listed, which
// needs no token.
std::variant<CalDavListing, CalDavFailure> CalDavClient::Changes(const QString& syncToken) {
    if (std::optional<CalDavFailure> failure = Discover())
        return *failure;
    if (!syncToken.isEmpty() && FSyncTokens.value_or(false)) {
        bool tokenRefused = false;
        auto listing = SyncReport(syncToken, tokenRefused);
        if (!tokenRefused)
            return listing;
        qCDebug(lcCalDav) << "the server no longer knows the sync token; listing everything";
    }
    return CompleteListing();
}

std::variant<CalDavResource, CalDavFailure> CalDavClient::Get(const QString& href) {
    const QString path = MemberHref(href);
    if (path.isEmpty())
        return CalDavFailure{0, QStringLiteral("%1 is not inside the calendar").arg(href)};
    const CalDavAnswer answer = Send("GET", path, {}, {});
    if (answer.status == 200)
        return CalDavResource{answer.body, answer.etag};
    return FailureOf(answer, FOptions, FRefused);
}

std::variant<CalDavWrite, CalDavFailure>
CalDavClient::Put(const QString& href, const QByteArray& body, const QByteArray& ifMatch) {
    return PutAll({CalDavPut{href, body, ifMatch}}).front();
}

// Results keep the order of puts. The requests are all begun before the first is awaited, so they
// can run side by side instead of one round trip after another.
std::vector<std::variant<CalDavWrite, CalDavFailure>>
CalDavClient::PutAll(const std::vector<CalDavPut>& puts) {
    std::vector<std::variant<CalDavWrite, CalDavFailure>> results(puts.size());
    std::vector<std::unique_ptr<Pending>> sent(puts.size());
    std::vector<Pending*> waiting;
    for (size_t i = 0; i < puts.size(); ++i) {
        const QString path = MemberHref(puts[i].href);
        if (path.isEmpty()) {
            results[i] =
                CalDavFailure{0, QStringLiteral("%1 is not inside the calendar").arg(puts[i].href)};
            continue;
        }
        std::vector<std::pair<QByteArray, QByteArray>> headers{
            {"Content-Type", "text/calendar; charset=utf-8"}};
        // Without a known ETag the resource must be new: the server answers 412 if something
        // already has that href. With one, it is replaced only while it is still that version.
        if (puts[i].ifMatch.isEmpty())
            headers.emplace_back("If-None-Match", "*");
        else
            headers.emplace_back("If-Match", puts[i].ifMatch);
        sent[i] = Begin("PUT", path, puts[i].body, headers);
        waiting.push_back(sent[i].get());
    }
    Await(waiting);
    for (size_t i = 0; i < puts.size(); ++i) {
        if (sent[i] == nullptr)
            continue;
        const CalDavAnswer& answer = sent[i]->answer;
        // 412 is a result and not a failure: the condition sent along did not hold, and the caller
        // has to decide what to do about it.
        if (answer.status >= 200 && answer.status < 300)
            results[i] = CalDavWrite{answer.status, answer.etag};
        else if (answer.status == 412)
            results[i] = CalDavWrite{412, {}};
        else
            results[i] = FailureOf(answer, FOptions, FRefused);
    }
    return results;
}

std::variant<CalDavWrite, CalDavFailure> CalDavClient::Delete(const QString& href,
                                                              const QByteArray& ifMatch) {
    const QString path = MemberHref(href);
    if (path.isEmpty())
        return CalDavFailure{0, QStringLiteral("%1 is not inside the calendar").arg(href)};
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    if (!ifMatch.isEmpty())
        headers.emplace_back("If-Match", ifMatch);
    const CalDavAnswer answer = Send("DELETE", path, {}, headers);
    // 404 means the resource is already gone and 412 that it has changed since; both go back as a
    // CalDavWrite, so the caller must look at the status.
    if ((answer.status >= 200 && answer.status < 300) || answer.status == 404 ||
        answer.status == 412)
        return CalDavWrite{answer.status, {}};
    return FailureOf(answer, FOptions, FRefused);
}

QString CalDavClient::HrefForUid(const std::string& uid) const {
    const QByteArray bytes = QByteArray::fromStdString(uid);
    // "a b@c" becomes "a%20b%40c.ics". The limit of 200 counts encoded characters, so 67 bytes
    // that each need encoding (201) already lead to the digest. The name depends on the UID alone,
    // so the same UID gives the same href each time.
    QByteArray name = bytes.toPercentEncoding();
    // Percent-encoding alone does not keep every server inside the collection: some decode the
    // path before they resolve it, so "..%2Fx" would climb out. Such names, and names a server
    // would refuse for its files (hidden, empty, too long), become a digest of the UID.
    if (bytes.isEmpty() || bytes.contains('/') || bytes.contains('\\') || bytes.startsWith('.') ||
        name.size() > 200)
        name = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return FCollectionPath + QString::fromLatin1(name) + QStringLiteral(".ics");
}

CalDavAnswer CalDavClient::Send(const QByteArray& verb, const QString& path, const QByteArray& body,
                                const std::vector<std::pair<QByteArray, QByteArray>>& headers) {
    std::unique_ptr<Pending> pending = Begin(verb, path, body, headers);
    Await({pending.get()});
    return std::move(pending->answer);
}

std::unique_ptr<CalDavClient::Pending>
CalDavClient::Begin(const QByteArray& verb, const QString& path, const QByteArray& body,
                    const std::vector<std::pair<QByteArray, QByteArray>>& headers) {
    // Starts the request without waiting for it. When nothing was sent, the Pending goes back with
    // a null reply and a flag telling why; callers hand it to Await before they read the answer.
    auto pending = std::make_unique<Pending>();
    CalDavAnswer& answer = pending->answer;
    if (!FRefused.isEmpty()) {
        answer.refused = true;
        return pending;
    }
    if (FOptions.deadline.hasExpired()) {
        answer.deadlineHit = true;
        return pending;
    }
    if (FManager == nullptr) {
        FManager = std::make_unique<QNetworkAccessManager>();
        // Every answer comes from the server: a sync must never see a stored copy.
        FManager->setCache(nullptr);
    }
    QUrl url = FOptions.collection;
    // TolerantMode takes the path as already encoded; the default mode would turn the '%' of "%2F"
    // into "%25".
    url.setPath(path, QUrl::TolerantMode);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mindlark"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The Authorization header goes along with a redirect, so a redirect may keep the scheme,
    // host and port only: the password never travels to another server nor in clear text.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(FOptions.timeout.count()));
    // Sent with every request rather than through authenticationRequired, which asks again and
    // again when the password is wrong.
    if (!FOptions.user.isEmpty())
        request.setRawHeader("Authorization",
                             "Basic " +
                                 (FOptions.user + u':' + FOptions.password).toUtf8().toBase64());
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    if (url.scheme() == u"https")
        request.setSslConfiguration(FTls);

    QNetworkReply* reply = FManager->sendCustomRequest(request, verb, body);
    pending->reply = reply;
    pending->verb = verb;
    pending->url = url;
    Pending* p = pending.get();
    const QByteArray pinned = FPinnedDigest;
    // Emitted only when verification found errors. ignoreSslErrors must be called from within this
    // handler; when it returns without that call, Qt ends the handshake and the collected texts
    // reach the user through FailureOf.
    QObject::connect(
        reply, &QNetworkReply::sslErrors, reply, [p, pinned](const QList<QSslError>& errors) {
            const QSslCertificate peer = p->reply->sslConfiguration().peerCertificate();
            const QByteArray digest = peer.digest(QCryptographicHash::Sha256);
            // The user vouched for exactly this certificate.
            if (!pinned.isEmpty() && !peer.isNull() && digest == pinned) {
                p->reply->ignoreSslErrors();
                return;
            }
            p->answer.peerDigest = digest;
            for (const QSslError& error : errors)
                p->answer.sslErrors << error.errorString();
        });
    const qint64 most = FOptions.maxBodyBytes;
    // The flag is set before abort(), which emits finished at once; it also keeps a later signal
    // from aborting again.
    auto cutOffWhenTooLarge = [p, most](qint64 received) {
        if (received > most && !p->answer.tooLarge) {
            p->answer.tooLarge = true;
            p->reply->abort();
        }
    };
    // A declared length stops the request before its body is read; answers without one are caught
    // by the running count below.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [p, cutOffWhenTooLarge] {
        const QVariant length = p->reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            cutOffWhenTooLarge(length.toLongLong());
    });
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply,
        [cutOffWhenTooLarge](qint64 received, qint64) { cutOffWhenTooLarge(received); });
    return pending;
}

void CalDavClient::Await(const std::vector<Pending*>& pending) {
    int open = 0;
    QEventLoop loop;
    for (Pending* p : pending)
        if (p->reply != nullptr && !p->reply->isFinished()) {
            // A reply that finished earlier is not counted: its signal has gone by and would never
            // bring open back to 0.
            ++open;
            QObject::connect(p->reply, &QNetworkReply::finished, &loop, [&open, &loop] {
                if (--open == 0)
                    loop.quit();
            });
        }
    // The transfer time-out only measures silence: a server sending a byte now and then would
    // hold the request for ever without this.
    QTimer limit;
    limit.setSingleShot(true);
    // abort() makes each reply emit finished, so the last one aborted also ends the loop.
    QObject::connect(&limit, &QTimer::timeout, &loop, [&pending] {
        for (Pending* p : pending)
            if (p->reply != nullptr && !p->reply->isFinished()) {
                p->answer.deadlineHit = true;
                p->reply->abort();
            }
    });
    // A deadline that passed since Begin gives 0, and the timer fires as soon as the loop runs.
    if (!FOptions.deadline.isForever())
        limit.start(std::max<qint64>(0, FOptions.deadline.remainingTime()));
    // With nothing open no signal would end the loop. Clicks and key presses wait until it ends,
    // so the user cannot start another action from inside this call.
    if (open > 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();

    for (Pending* p : pending) {
        QNetworkReply* reply = std::exchange(p->reply, nullptr);
        if (reply == nullptr)
            continue;
        CalDavAnswer& answer = p->answer;
        // Without an HTTP answer the attribute is missing and toInt gives 0.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (reply->isOpen() && !answer.tooLarge)
            answer.body = reply->readAll();
        answer.etag = reply->rawHeader("ETag");
        answer.contentType = QString::fromLatin1(reply->rawHeader("Content-Type"));
        answer.error = reply->error();
        answer.errorText = reply->errorString();
        delete reply;
        if (answer.deadlineHit || answer.tooLarge) { // a part of an answer is no answer
            // Status 0 fails the callers' success tests and leads them to FailureOf, which looks
            // at the two flags before the status.
            answer.status = 0;
            answer.body.clear();
        }
        qCDebug(lcCalDav) << p->verb << p->url.toString(QUrl::RemoveUserInfo) << answer.status
                          << answer.error;
    }
}

std::optional<CalDavFailure> CalDavClient::Discover() {
    // FSyncTokens has a value only after a successful answer, so a failed discovery is tried again
    // with the next call to Changes.
    if (FSyncTokens.has_value())
        return std::nullopt;
    const CalDavAnswer answer =
        Send("PROPFIND", FCollectionPath, PropfindCollection, {{"Depth", "0"}, XmlBody});
    DavMultistatus found;
    if (std::optional<CalDavFailure> failure = ReadMultistatus(answer, found))
        return failure;
    const DavResponse* collection = nullptr;
    for (const DavResponse& response : found.responses) {
        if (IsCollectionHref(response.href))
            collection = &response;
    }
    if (collection == nullptr && found.responses.size() == 1)
        collection = &found.responses.front(); // a server that names it its own way
    if (collection == nullptr)
        return CalDavFailure{answer.status,
                             QStringLiteral("the server's answer could not be read")};
    if (!collection->isCalendar)
        return CalDavFailure{0, QStringLiteral("%1 is not a calendar")
                                    .arg(FOptions.collection.toString(QUrl::RemoveUserInfo))};
    // Either sign is enough: a token on the collection, or the report named among those it
    // supports.
    FSyncTokens = !collection->syncToken.isEmpty() || collection->offersSyncCollection;
    return std::nullopt;
}

std::variant<CalDavListing, CalDavFailure> CalDavClient::SyncReport(const QString& syncToken,
                                                                    bool& tokenRefused) {
    // Follows a cut-off answer round by round: a 507 with token B leads to a new request from B,
    // and an answer without 507 and with token C ends the loop with C in the listing. After
    // MostReportRounds the listing holds the token reached, from which a later call can go on.
    CalDavListing listing;
    QString token = syncToken;
    for (int round = 0; round < MostReportRounds; ++round) {
        const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                                XmlText(token) +
                                "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/>"
                                "<d:getcontenttype/><d:resourcetype/></d:prop></d:sync-collection>";
        const CalDavAnswer answer =
            Send("REPORT", FCollectionPath, body, {{"Depth", "0"}, XmlBody});
        // Both the status and the named condition are needed: a 403 without it may be a lack of
        // rights and has to reach the user. What earlier rounds gathered is dropped, as the full
        // listing replaces it.
        if ((answer.status == 403 || answer.status == 409) &&
            DavMultistatus::ErrorCondition(answer.body) == u"valid-sync-token") {
            tokenRefused = true;
            return CalDavFailure{answer.status, {}};
        }
        DavMultistatus found;
        if (std::optional<CalDavFailure> failure = ReadMultistatus(answer, found))
            return *failure;
        bool truncated = false;
        for (const DavResponse& response : found.responses) {
            const QString href = MemberHref(response.href);
            if (href.isEmpty()) {
                // The collection itself says 507 when it has more changes than it listed.
                truncated =
                    truncated || (response.status == 507 && IsCollectionHref(response.href));
                continue;
            }
            if (response.status == 404) {
                Forget(listing, href);
                listing.removed.push_back(href);
            } else if (IsCalendarMember(response)) {
                Forget(listing, href);
                listing.changed.emplace_back(href, response.etag);
            }
        }
        // Without a new token neither the next round nor the next sync would know where to start.
        if (found.syncToken.isEmpty())
            return CalDavFailure{answer.status,
                                 QStringLiteral("the server's answer could not be read")};
        listing.syncToken = found.syncToken;
        // An unchanged token would only repeat the same request, so it ends the loop even if the
        // server still reports more.
        if (!truncated || found.syncToken == token)
            break;
        token = found.syncToken;
    }
    return listing;
}

std::variant<CalDavListing, CalDavFailure> CalDavClient::CompleteListing() {
    const CalDavAnswer answer =
        Send("PROPFIND", FCollectionPath, PropfindMembers, {{"Depth", "1"}, XmlBody});
    DavMultistatus found;
    if (std::optional<CalDavFailure> failure = ReadMultistatus(answer, found))
        return *failure;
    CalDavListing listing;
    // removed stays empty here: a member that is gone shows only by its absence, and complete
    // marks the listing as one to be read that way.
    listing.complete = true;
    for (const DavResponse& response : found.responses) {
        const QString href = MemberHref(response.href);
        if (!href.isEmpty()) {
            if (IsCalendarMember(response))
                listing.changed.emplace_back(href, response.etag);
        } else if (IsCollectionHref(response.href)) {
            // Asked in the same request, the token cannot be newer than the listing.
            listing.syncToken = response.syncToken;
        }
    }
    return listing;
}

QString CalDavClient::PathOf(const QString& href) const {
    // Gives the canonical path of an href, or "" when it is not on the collection's origin. With
    // the collection at /cal/, "a b.ics" and "/cal/a%20b.ics" both give "/cal/a%20b.ics".
    const QUrl given(href);
    // Tested before resolved(), which would fold the dot segments away and hide them.
    if (!given.isValid() || HasDotSegment(given.path(QUrl::FullyDecoded)))
        return {};
    const QUrl url = FOptions.collection.resolved(given);
    if (!SameOrigin(url, FOptions.collection))
        return {};
    return CanonicalPath(url.path(QUrl::FullyEncoded).toLatin1());
}

bool CalDavClient::IsCollectionHref(const QString& href) const {
    QString path = PathOf(href);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(u'/'))
        path += u'/';
    return path == FCollectionPath;
}

QString CalDavClient::MemberHref(const QString& href) const {
    const QString path = PathOf(href);
    // FCollectionPath is never empty, so the "" of a refused href fails here as well.
    if (!path.startsWith(FCollectionPath))
        return {};
    const QStringView name = QStringView(path).mid(FCollectionPath.size());
    // Direct children only: under /cal/, the collection itself and "sub/a.ics" give "", while a
    // "%2F" in a name is still encoded and does not count as '/'.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    return path;
}

std::optional<CalDavFailure> CalDavClient::ReadMultistatus(const CalDavAnswer& answer,
                                                           DavMultistatus& result) const {
    // Success needs 207; another 2xx means the server accepted the request but did not answer with
    // a multistatus. result is written only when parsing worked.
    if (answer.status != 207) {
        if (answer.status >= 200 && answer.status < 300)
            return CalDavFailure{answer.status,
                                 QStringLiteral("the server's answer could not be read")};
        return FailureOf(answer, FOptions, FRefused);
    }
    std::optional<DavMultistatus> parsed = DavMultistatus::Parse(answer.body);
    if (!parsed.has_value())
        return CalDavFailure{answer.status,
                             QStringLiteral("the server's answer could not be read")};
    result = std::move(*parsed);
    return std::nullopt;
}
