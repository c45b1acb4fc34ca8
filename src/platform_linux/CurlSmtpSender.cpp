#include "CurlSmtpSender.h"

#include "SenderAddress.h"

#include <QByteArray>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

void InitCurlOnce() {
    // curl_global_init is not thread-safe; the first Send may well run on a worker thread.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int PortFromText(const QString& text) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : CurlSmtpSender::DefaultPort;
}

struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* userData) {
    auto* upload = static_cast<Upload*>(userData);
    const size_t left = static_cast<size_t>(upload->data.size() - upload->offset);
    const size_t chunk = std::min(size * count, left);
    std::memcpy(buffer, upload->data.constData() + upload->offset, chunk);
    upload->offset += static_cast<qsizetype>(chunk);
    return chunk;
}

// libcurl hands the server's reply lines to the header callback. The last refusal (a 4xx or
// 5xx reply) says why a command failed; the polite replies that follow it do not.
size_t KeepLastRefusal(char* buffer, size_t size, size_t count, void* userData) {
    const QByteArray line = QByteArray(buffer, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith('4') || line.startsWith('5')) {
        *static_cast<QByteArray*>(userData) = line;
    }
    return size * count;
}

// libcurl's progress callback, called about once a second even while nothing moves: a
// non-zero answer aborts the transfer.
int AbortWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

CurlSmtpSender::CurlSmtpSender(QString host, const QString& port, QString greetingName,
                               SmtpLogin login)
    : FHost(std::move(host).trimmed()), FPort(PortFromText(port)),
      FGreetingName(std::move(greetingName).trimmed()), FLogin(std::move(login)) {
    FLogin.User = FLogin.User.trimmed();
}

bool CurlSmtpSender::LogsIn() const {
    return !FLogin.User.isEmpty();
}

bool CurlSmtpSender::ImplicitTls() const {
    if (!LogsIn())
        return false;
    return FLogin.Mode == SmtpLogin::Tls::Implicit ||
           (FLogin.Mode == SmtpLogin::Tls::ByPort && FPort == ImplicitTlsPort);
}

QString CurlSmtpSender::Url() const {
    // An IPv6 literal goes in brackets.
    const QString host = FHost.contains(QLatin1Char(':')) && !FHost.startsWith(QLatin1Char('['))
                             ? QLatin1Char('[') + FHost + QLatin1Char(']')
                             : FHost;
    // libcurl takes the URL's path, percent-decoded, as the name to greet the server with.
    QString url = QStringLiteral("%1://%2:%3")
                      .arg(ImplicitTls() ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
                      .arg(FPort);
    if (!FGreetingName.isEmpty()) {
        url += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(FGreetingName));
    }
    return url;
}

void CurlSmtpSender::Cancel() {
    FCancelled = true;
}

QString CurlSmtpSender::Send(const MailMessage& message) {
    if (FCancelled) {
        return CancelledMailText();
    }
    InitCurlOnce();
    const std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl) {
        return QStringLiteral("Cannot start the SMTP client.");
    }
    CURL* handle = curl.get();

    // An SMTP server wants to know who sends: without an address of the user's own, the
    // user at this machine.
    MailMessage mail = message;
    mail.SenderAddress = mail.SenderAddress.trimmed();
    if (mail.SenderAddress.isEmpty()) {
        mail.SenderAddress = DefaultSenderAddress();
    }
    const QByteArray url = Url().toUtf8();
    const QByteArray from = '<' + mail.SenderAddress.toUtf8() + '>';
    const QByteArray to = '<' + mail.To.trimmed().toUtf8() + '>';
    const std::unique_ptr<curl_slist, SlistCleanup> recipients(
        curl_slist_append(nullptr, to.constData()));
    Upload upload{ComposeMail(mail)};
    QByteArray refusal;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    const QByteArray user = FLogin.User.toUtf8();
    const QByteArray password = FLogin.Password.toUtf8();
    const QByteArray caFile = FLogin.CaFile.toUtf8();
    if (LogsIn()) {
        // A password goes only over TLS, to a server whose certificate verifies.
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty())
            curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    } else {
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &KeepLastRefusal);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &refusal);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, TimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, TimeoutSeconds);
    // Signals for time-outs do not mix with threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &AbortWhenCancelled);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &FCancelled);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK) {
        return {};
    }
    if (result == CURLE_ABORTED_BY_CALLBACK && FCancelled) {
        return CancelledMailText();
    }
    QString error = QString::fromUtf8(curl_easy_strerror(result));
    // The failures a user can act on, said plainly before libcurl's own words.
    if (result == CURLE_LOGIN_DENIED) {
        error = QStringLiteral("The mail server refused the user name or password. ") + error;
    } else if (result == CURLE_USE_SSL_FAILED) {
        error = QStringLiteral("The mail server offers no encryption (STARTTLS), so the "
                               "password was not sent. ") +
                error;
    } else if (result == CURLE_PEER_FAILED_VERIFICATION || result == CURLE_SSL_CACERT_BADFILE) {
        error = QStringLiteral("The mail server's certificate cannot be trusted. ") + error;
    }
    const QString detail = QString::fromUtf8(errorBuffer).trimmed();
    if (!detail.isEmpty() && detail != error) {
        error += QStringLiteral(": ") + detail;
    }
    if (!refusal.isEmpty()) {
        error += QStringLiteral(" (server said: %1)").arg(QString::fromUtf8(refusal));
    }
    return error;
}
