// Logging in to an SMTP server over TLS, against a real server (aiosmtpd) with a self-signed
// certificate the test makes with the openssl command. The sender trusts it through
// SmtpLogin::CaFile (libcurl's CURLOPT_CAINFO).
#include "CurlSmtpSender.h"
#include "MailFixture.h"
#include "SmtpSinkProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <optional>

namespace {

const QString User = QStringLiteral("desk@mail.example");
const QString Password = QStringLiteral("p4ss wörd");

// A certificate for 127.0.0.1, valid and self-signed, in `folder`: cert.pem and key.pem.
QString MakeCertificate(const QString& folder, const QString& name) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=" + name, "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   folder + "/" + name + "-key.pem", "-out", folder + "/" + name + ".pem"});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return "openssl could not make a certificate (is the openssl command installed?): " +
               openssl.errorString() + " " + QString::fromLocal8Bit(openssl.readAllStandardError());
    return {};
}

class SmtpLoginServer : public SmtpSinkProcess {
protected:
    // The server's TLS: "--starttls", "--implicit-tls" or none.
    void Start(const QString& tls) {
        const QString failure = MakeCertificate(certificates.path(), QStringLiteral("server"));
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        options = QStringList{"--login", User, Password};
        if (!tls.isEmpty())
            options +=
                {tls, Certificate(), certificates.filePath(QStringLiteral("server-key.pem"))};
        SmtpSinkProcess::SetUp();
    }
    void SetUp() override {} // each test starts the server it needs

    QString Certificate() const { return certificates.filePath(QStringLiteral("server.pem")); }

    QString Send(const QString& password, SmtpLogin::Tls mode,
                 std::optional<QString> caFile = std::nullopt) {
        CurlSmtpSender sender(QStringLiteral("127.0.0.1"), port, QString(),
                              SmtpLogin{User, password, mode, caFile.value_or(Certificate())});
        return sender.Send(SampleMessage());
    }

    QByteArray Logins() const {
        QFile file(folder.filePath(QStringLiteral("logins")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool Delivered() const { return QFile::exists(folder.filePath(QStringLiteral("1.json"))); }

    QTemporaryDir certificates;
};

} // namespace

TEST(CurlSmtpSender, UrlWithALogin) {
    struct Case {
        QString port, user;
        SmtpLogin::Tls mode;
        QString url;
    };
    const Case cases[] = {
        {"465", "me", SmtpLogin::Tls::ByPort, "smtps://mail.example:465"},
        {"587", "me", SmtpLogin::Tls::ByPort, "smtp://mail.example:587"},
        {"465", "me", SmtpLogin::Tls::StartTls, "smtp://mail.example:465"},
        {"2525", "me", SmtpLogin::Tls::Implicit, "smtps://mail.example:2525"},
        // Without a user nothing changes from a sender without a login.
        {"465", " ", SmtpLogin::Tls::ByPort, "smtp://mail.example:465"},
    };
    for (const Case& c : cases) {
        SmtpLogin login;
        login.User = c.user;
        login.Mode = c.mode;
        EXPECT_EQ(CurlSmtpSender("mail.example", c.port, QString(), login).Url(), c.url)
            << c.port.toStdString();
    }
}

TEST_F(SmtpLoginServer, StartTlsWithTheRightPasswordDelivers) {
    Start(QStringLiteral("--starttls"));
    EXPECT_EQ(Send(Password, SmtpLogin::Tls::ByPort), QString());
    EXPECT_EQ(Logins(), User.toUtf8() + " accepted\n");
    EXPECT_EQ(Received(1)["rcpt_tos"].toArray(), QJsonArray({"0048600100200@sms.example"}));
}

TEST_F(SmtpLoginServer, WrongPasswordSaysSoAndDeliversNothing) {
    Start(QStringLiteral("--starttls"));
    const QString error = Send(QStringLiteral("guess"), SmtpLogin::Tls::ByPort);
    EXPECT_TRUE(error.startsWith("The mail server refused the user name or password."))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("guess")));
    EXPECT_EQ(Logins(), User.toUtf8() + " refused\n");
    EXPECT_FALSE(Delivered());
}

// The server would take the password in the clear; the sender does not offer it.
TEST_F(SmtpLoginServer, WithoutStartTlsThePasswordIsNotSent) {
    Start(QString());
    const QString error = Send(Password, SmtpLogin::Tls::ByPort);
    EXPECT_TRUE(error.startsWith("The mail server offers no encryption (STARTTLS)"))
        << error.toStdString();
    EXPECT_EQ(Logins(), QByteArray());
    EXPECT_FALSE(Delivered());
}

TEST_F(SmtpLoginServer, ImplicitTlsDelivers) {
    Start(QStringLiteral("--implicit-tls"));
    EXPECT_EQ(Send(Password, SmtpLogin::Tls::Implicit), QString());
    EXPECT_EQ(Logins(), User.toUtf8() + " accepted\n");
    EXPECT_TRUE(Delivered());
}

// A certificate the sender does not trust (here: the system's authorities only, or another
// self-signed one) ends the send before the password goes out.
TEST_F(SmtpLoginServer, UntrustedCertificateSaysSo) {
    Start(QStringLiteral("--starttls"));
    ASSERT_TRUE(MakeCertificate(certificates.path(), QStringLiteral("other")).isEmpty());
    for (const QString& caFile : {QString(), certificates.filePath(QStringLiteral("other.pem"))}) {
        SCOPED_TRACE(caFile.toStdString());
        const QString error = Send(Password, SmtpLogin::Tls::ByPort, caFile);
        EXPECT_TRUE(error.startsWith("The mail server's certificate cannot be trusted."))
            << error.toStdString();
    }
    EXPECT_EQ(Logins(), QByteArray());
    EXPECT_FALSE(Delivered());
}
