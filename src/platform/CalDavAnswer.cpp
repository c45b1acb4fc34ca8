/*
 * Turns what a request brought back into one line of text for the user. FailureOf tests the causes
 * one after another and returns at the first that fits, so their order matters: what the client
 * itself stopped comes first, then TLS and redirects, then a missing HTTP answer, and last the
 * HTTP status. ServerMessage adds the server's own words to the status cases, cut down to plain
 * text. Neither keeps state between calls.
 */
#include "CalDavAnswer.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// What a server said about a refusal, in its answer's body: one short line of its text.
QString ServerMessage(const QByteArray& body, const QString& contentType) {
    if (body.isEmpty() || body.size() > 64 * 1024)
        return {};
    QString text = QString::fromUtf8(body);
    if (contentType.contains(u"html", Qt::CaseInsensitive) || text.trimmed().startsWith(u'<')) {
        // Enough of HTML and XML to read the words: a page's title and text, no markup.
        static const QRegularExpression hidden(QStringLiteral("<(script|style|head)\\b.*?</\\1>"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        // Goes before the tags are stripped: otherwise the text between the script and style tags
        // would stay behind as words.
        text.remove(hidden);
        text.replace(tag, QStringLiteral(" "));
        // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded
        // twice into "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }
    text = text.simplified();
    constexpr int Most = 200;
    // Keeps 199 characters and the ellipsis, so the result is never longer than Most.
    if (text.size() > Most)
        text = text.left(Most - 1) + QChar(0x2026);
    return text;
}

} // namespace

CalDavFailure FailureOf(const CalDavAnswer& answer, const CalDavOptions& options,
                        const QString& refused) {
    const QString host = options.collection.host();
    if (answer.refused)
        return {0, refused};
    // This and the size test have to precede the one for a missing answer: an aborted request has
    // status 0 and the error of a cancelled one, and would read as a server that gave no answer in
    // time.
    if (answer.deadlineHit)
        return {0, QStringLiteral("the round took longer than its limit; what it did is kept and "
                                  "the next round goes on")};
    if (answer.tooLarge)
        return {0, QStringLiteral("%1 sent an answer larger than %2, which is not read")
                       .arg(host, QLocale::c().formattedDataSize(options.maxBodyBytes))};
    // Certificate errors end in SslHandshakeFailedError as well, so they are told before that more
    // general case.
    if (!answer.sslErrors.isEmpty()) {
        QString why = answer.sslErrors.join(QStringLiteral("; "));
        if (!answer.peerDigest.isEmpty())
            why += QStringLiteral(" (its SHA-256 digest is %1)")
                       .arg(QString::fromLatin1(answer.peerDigest.toHex(':').toUpper()));
        return {0,
                QStringLiteral("the certificate of %1 could not be verified: %2").arg(host, why)};
    }
    if (answer.error == QNetworkReply::SslHandshakeFailedError)
        // No certificate was looked at: the other end does not speak TLS (a plain-HTTP port),
        // or no protocol was agreed on.
        return {0, QStringLiteral("no secure connection to %1 could be made (is it an https "
                                  "server on that port?): %2")
                       .arg(host, answer.errorText)};
    // A redirect has a status such as 302, so without this test it would reach the last line as a
    // refusal.
    if (answer.error == QNetworkReply::InsecureRedirectError ||
        answer.error == QNetworkReply::TooManyRedirectsError)
        return {answer.status,
                QStringLiteral("%1 sent the request on to another address, which is not followed")
                    .arg(host)};
    if (answer.status == 0) {
        // Qt reports its transfer time-out as a cancelled operation; a timeout of 30000 ms reads
        // as "30 s".
        if (answer.error == QNetworkReply::OperationCanceledError ||
            answer.error == QNetworkReply::TimeoutError)
            return {0, QStringLiteral("cannot reach %1: no answer within %2 s")
                           .arg(host)
                           .arg(options.timeout.count() / 1000.0)};
        return {0, QStringLiteral("cannot reach %1: %2").arg(host, answer.errorText)};
    }
    // Trimmed because the reason may be empty, which would leave "404 " with its space.
    QString status = QStringLiteral("%1 %2").arg(answer.status).arg(answer.reason).trimmed();
    if (const QString said = ServerMessage(answer.body, answer.contentType);
        !said.isEmpty() && said != answer.reason)
        status += QStringLiteral(": ") + said;
    if (answer.status == 401)
        return {
            answer.status,
            options.user.isEmpty()
                ? QStringLiteral("the server asks for a user name and password (%1)").arg(status)
                : QStringLiteral("the server refused the user name or password (%1)").arg(status)};
    if (answer.status == 403)
        return {403, QStringLiteral("the server forbade the request (%1)").arg(status)};
    if (answer.status == 404)
        return {404, QStringLiteral("the server has no such resource (%1)").arg(status)};
    if (answer.status >= 500)
        return {answer.status, QStringLiteral("the server failed: %1").arg(status)};
    return {answer.status, QStringLiteral("the server refused the request: %1").arg(status)};
}
