/*
 * Exercises the two ways of sending mail: CurlSmtpSender against a local SMTP server, and
 * SendmailSender against small shell scripts that play the sendmail program. Send returns an empty
 * string for success and otherwise the text of the error. The server stores each mail as JSON and
 * the scripts write their input to files beside themselves, so the tests read back what really
 * went out. The last case drives both senders through their common base and cancels them from
 * another thread.
 */
#include "CurlSmtpSender.h"
#include "MailFixture.h"
#include "SenderAddress.h"
#include "SendmailSender.h"
#include "SmtpSinkProcess.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <future>
#include <initializer_list>

namespace {

// A file that cannot be opened reads as empty, so output that a script never wrote shows up as a
// mismatch in the comparison.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds the interpreter line, so callers pass only the commands. It returns nothing because a fatal
// assertion can be used only in a void function.
void WriteScript(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + text);
    // Closed before it is run: the system refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(CurlSmtpSender, UrlFromSettings) {
    struct Case {
        QString host, port, greeting;
        QString url;
    };
    // An empty, non-numeric or too large port (70000 is above 65535) becomes 25, and spaces around
    // host and port are dropped. The greeting becomes the path with its space written as %20, and
    // an IPv6 address gets brackets so that its colons are not taken for the port's.
    const Case cases[] = {
        {"mail.example", "", "", "smtp://mail.example:25"},
        {"mail.example", "abc", "", "smtp://mail.example:25"},
        {"mail.example", "70000", "", "smtp://mail.example:25"},
        {" mail.example ", " 587 ", "desk 7", "smtp://mail.example:587/desk%207"},
        {"::1", "2525", "", "smtp://[::1]:2525"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurlSmtpSender(c.host, c.port, c.greeting).Url(), c.url)
            << c.host.toStdString() << " " << c.port.toStdString();
    }
}

// A real SMTP server on 127.0.0.1 that stores what it receives.
using SmtpServerTest = SmtpSinkProcess;

TEST_F(SmtpServerTest, MailArrivesWithItsFields) {
    MailMessage message = SampleMessage();
    // Letters outside ASCII must be encoded in a mail header; the server's decoded subject has to
    // equal this text again.
    message.Subject = QStringLiteral("Dentysta: zażółć");
    CurlSmtpSender sender(QStringLiteral("127.0.0.1"), port, QStringLiteral("desk-7"));
    // Off the thread that made the sender, as the reminder does it.
    EXPECT_EQ(std::async(std::launch::async, [&] { return sender.Send(message); }).get(),
              QString());

    // Mails are numbered from 1 in the order they arrive; the second one, sent below, is read as
    // number 2.
    const QJsonObject mail = Received(1);
    EXPECT_EQ(mail["mail_from"].toString(), "me@host.example");
    EXPECT_EQ(mail["rcpt_tos"].toArray(), QJsonArray({"0048600100200@sms.example"}));
    EXPECT_EQ(mail["helo"].toString(), "desk-7");
    EXPECT_EQ(mail["subject"].toString(), "Dentysta: zażółć");
    EXPECT_EQ(mail["from_name"].toString(), "Nudgelet");
    EXPECT_EQ(mail["from_address"].toString(), "me@host.example");
    EXPECT_EQ(mail["to"].toString(), "0048600100200@sms.example");
    EXPECT_EQ(mail["body"].toString(), "Call+Bring the card\n");
    EXPECT_EQ(QDateTime::fromString(mail["date"].toString(), Qt::ISODate), message.Date);
    EXPECT_EQ(mail["defects"].toArray(), QJsonArray());

    // Without a user identification the client still greets with some name.
    EXPECT_EQ(CurlSmtpSender(QStringLiteral("127.0.0.1"), port, QString()).Send(message),
              QString());
    // The exact name depends on the machine, so only its presence is checked.
    EXPECT_FALSE(Received(2)["helo"].toString().isEmpty());
}

// The default address has to appear both in the envelope and in the From header, while the display
// name stays that of the message.
TEST_F(SmtpServerTest, WithoutSenderAddressTheUserAtThisMachineSends) {
    MailMessage message = SampleMessage();
    message.SenderAddress.clear();
    EXPECT_EQ(CurlSmtpSender(QStringLiteral("127.0.0.1"), port, QString()).Send(message),
              QString());
    const QJsonObject mail = Received(1);
    EXPECT_EQ(mail["mail_from"].toString(), DefaultSenderAddress());
    EXPECT_EQ(mail["from_address"].toString(), DefaultSenderAddress());
    EXPECT_EQ(mail["from_name"].toString(), "Nudgelet");
}

TEST_F(SmtpServerTest, RefusedRecipientIsAnError) {
    MailMessage message = SampleMessage();
    message.To = QString::fromLatin1(Refused);
    const QString error =
        CurlSmtpSender(QStringLiteral("127.0.0.1"), port, QString()).Send(message);
    // The server's own reason reaches the user.
    EXPECT_TRUE(error.contains(QStringLiteral("550 5.1.1"))) << error.toStdString();
    // The first accepted mail would be stored under this name, so its absence shows that nothing
    // was delivered.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("1.json"))));
}

TEST(CurlSmtpSender, NothingListeningIsAnError) {
    // Listening without a port number makes the system pick a free one. Closing the probe then
    // leaves a port on which a connection is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    const QString error =
        CurlSmtpSender(QStringLiteral("127.0.0.1"), port, QString()).Send(SampleMessage());
    EXPECT_FALSE(error.isEmpty());
}

TEST(SendmailSender, HandsTheMailToSendmail) {
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("sendmail"));
    // The script writes its arguments one to a line and its standard input unchanged, both into
    // its own folder, which it finds from the path it was started by.
    WriteScript(script, "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                        "cat > \"$(dirname \"$0\")/stdin\"\n");

    const MailMessage message = SampleMessage();
    EXPECT_EQ(
        std::async(std::launch::async, [&] { return SendmailSender(script).Send(message); }).get(),
        QString());

    // With -t sendmail takes the recipients from the headers, so none is on the command line. With
    // -i a line holding a single dot does not end the mail.
    EXPECT_EQ(ReadFile(folder.filePath(QStringLiteral("args"))), "-t\n-i\n");
    const ParsedMail parsed = Parse(ReadFile(folder.filePath(QStringLiteral("stdin"))));
    EXPECT_EQ(parsed.Header("To"), "0048600100200@sms.example");
    EXPECT_EQ(parsed.Header("From"), "\"Nudgelet\" <me@host.example>");
    EXPECT_EQ(parsed.Header("Subject"), "Dentist");
    EXPECT_EQ(QDateTime::fromString(QString::fromLatin1(parsed.Header("Date")), Qt::RFC2822Date),
              message.Date);
    // The script keeps the raw bytes, so the line ending is the CRLF that was sent, whereas the
    // SMTP server's stored body shows a plain newline.
    EXPECT_EQ(parsed.body, "Call+Bring the card\r\n");
}

// The mail system knows who sends; a From of our own goes in only when the user named one.
TEST(SendmailSender, FromOnlyWithASenderAddress) {
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("sendmail"));
    WriteScript(script, "cat > \"$(dirname \"$0\")/stdin\"\n");
    struct Case {
        QString address;
        QByteArray from; // empty: no From header at all
    };
    // An address of nothing but white space counts as no address, so the third row expects the
    // same as the second.
    const Case cases[] = {
        {QStringLiteral("me@host.example"), "\"Nudgelet\" <me@host.example>"},
        {QString(), {}},
        {QStringLiteral(" \r\n"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        MailMessage message = SampleMessage();
        message.SenderAddress = c.address;
        // The script overwrites its output file at each run, so every row reads its own mail.
        EXPECT_EQ(SendmailSender(script).Send(message), QString());
        const ParsedMail parsed = Parse(ReadFile(folder.filePath(QStringLiteral("stdin"))));
        EXPECT_EQ(parsed.Header("From"), c.from);
        // Comparing the value with an empty one cannot tell a missing header from one sent without
        // content, so the names themselves are searched, without regard to case.
        const bool hasFrom =
            std::any_of(parsed.headers.begin(), parsed.headers.end(), [](const auto& header) {
                return header.first.compare("From", Qt::CaseInsensitive) == 0;
            });
        EXPECT_EQ(hasFrom, !c.from.isEmpty());
        EXPECT_EQ(parsed.Header("To"), "0048600100200@sms.example");
        EXPECT_FALSE(parsed.Header("Message-ID").isEmpty());
    }
}

TEST(SendmailSender, Failures) {
    QTemporaryDir folder;
    const QString failing = folder.filePath(QStringLiteral("failing"));
    // It reads the whole mail before failing, so the sender meets the exit code and the message on
    // standard error, not a pipe closed early.
    WriteScript(failing, "cat > /dev/null\necho 'relay denied' >&2\nexit 1\n");
    const QString hanging = folder.filePath(QStringLiteral("hanging"));
    // It never reads the mail. Through exec the sleep takes the shell's place, so ending the
    // started process ends the sleep too and leaves no child behind.
    WriteScript(hanging, "echo 'queue locked' >&2\nexec sleep 30\n");
    const QString notExecutable = folder.filePath(QStringLiteral("plain"));
    // Created empty and without permission to execute, so the path exists but cannot be started.
    QFile(notExecutable).open(QIODevice::WriteOnly);

    struct Case {
        QString program;
        int timeoutMs;
        QString exact;    // the whole error text, when it is fixed
        QString contains; // otherwise a part of it
    };
    const QString noTransport = QStringLiteral(
        "No mail transport: install a sendmail-compatible mail system or choose SMTP.");
    // The first three programs cannot be started and must give the same fixed advice. The last is
    // given 300 ms against its 30 seconds of sleep, and what it wrote before hanging must still be
    // in the error.
    const Case cases[] = {
        {folder.filePath(QStringLiteral("missing")), 30000, noTransport, {}},
        {notExecutable, 30000, noTransport, {}},
        {QStringLiteral("mindlark-no-such-sendmail"), 30000, noTransport, {}},
        {failing, 30000, {}, QStringLiteral("relay denied")},
        {hanging, 300, {}, QStringLiteral("queue locked")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const QString error = SendmailSender(c.program, c.timeoutMs).Send(SampleMessage());
        if (!c.exact.isEmpty()) {
            EXPECT_EQ(error, c.exact);
        } else {
            EXPECT_TRUE(error.contains(c.contains)) << error.toStdString();
        }
    }
}

// The program's end calls off a mail in flight: the sender gives up at once, long before its
// own time limit, and says why.
TEST(MailSenders, CancelEndsASendInFlight) {
    // Both senders are stuck on purpose: one waits for a program that sleeps for 30 seconds, the
    // other for a server that stays silent.
    QTemporaryDir folder;
    const QString hanging = folder.filePath(QStringLiteral("hanging"));
    WriteScript(hanging, "cat > /dev/null\nexec sleep 30\n");
    // A server that takes the connection and never greets.
    QTcpServer silent;
    // The system completes connections to a listening port by itself, even though the test never
    // accepts one, so the client gets through and then waits for a greeting.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));

    SendmailSender sendmail(hanging);
    CurlSmtpSender smtp(QStringLiteral("127.0.0.1"), QString::number(silent.serverPort()),
                        QString());
    for (MailSender* sender : std::initializer_list<MailSender*>{&sendmail, &smtp}) {
        auto sent = std::async(std::launch::async, [&] { return sender->Send(SampleMessage()); });
        // Still running after 300 ms means that the send is really under way; one that had failed
        // early would make the rest of the case meaningless.
        EXPECT_EQ(sent.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        // Called from this thread while Send runs in another. It also stays in force afterwards,
        // which the second Send below relies on.
        sender->Cancel();
        // Five seconds leave room for a slow machine, yet are far fewer than the script's 30, so a
        // sender that merely waited for its program to end would fail here.
        ASSERT_EQ(sent.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(sent.get(), CancelledMailText());
        // Called off before it starts: it does not start.
        EXPECT_EQ(sender->Send(SampleMessage()), CancelledMailText());
    }
}
