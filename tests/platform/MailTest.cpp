/*
 * Exercises mail composition and two ways of sending the result. ComposeMail output is split into
 * headers and body by Parse, and DecodeHeader turns encoded words back into text, so a test can
 * compare what a mail reader would show. CurlSmtpSender talks to a server process that stores mail
 * as numbered JSON files, which Received reads back; SendmailSender runs shell scripts that
 * WriteScript puts in a temporary folder. Both Send calls report by string: empty for success,
 * otherwise the error text.
 */
#include "MailMessage.h"
#include "SenderAddress.h"
#include "linux/CurlSmtpSender.h"
#include "linux/SendmailSender.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimeZone>

#include <future>

namespace {

// The baseline is plain ASCII, so a test that sets a non-ASCII field knows that field alone caused
// any encoding it sees.
MailMessage SampleMessage() {
    MailMessage message;
    message.To = QStringLiteral("0048600100200@sms.example");
    message.Subject = QStringLiteral("Dentist");
    message.Body = QStringLiteral("Call+Bring the card");
    message.SenderName = QStringLiteral("Nudgelet");
    message.SenderAddress = QStringLiteral("me@host.example");
    // The zone is a fixed offset of 3600 seconds, so the header must end in +0100 whatever zone
    // the machine runs in.
    message.Date = QDateTime(QDate(2026, 12, 15), QTime(13, 45), QTimeZone(3600));
    return message;
}

// Headers are a list and not a map, so their order is kept and a header that was smuggled in or
// repeated shows as an entry of its own.
struct ParsedMail {
    QList<QPair<QByteArray, QByteArray>> headers; // unfolded
    // Still folded, as sent, for checks on physical line lengths. The line break after the last
    // header is not included.
    QByteArray headerBlock;
    QByteArray body;

    // The first header of that name wins, in any letter case. A missing header and an empty one
    // both give an empty array.
    QByteArray Header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return {};
    }
};

// Cuts the mail at its first blank line, which must be there. For "A: b\r\n\r\nxy" the cut is at
// 4, so the header block is "A: b" and the body, 4 bytes further on, is "xy".
ParsedMail Parse(const QByteArray& mail) {
    ParsedMail parsed;
    const qsizetype end = mail.indexOf("\r\n\r\n");
    parsed.headerBlock = mail.left(end);
    parsed.body = mail.mid(end + 4);
    // The last header gets its line break back so that each piece ends in CR and can lose one byte
    // below. Splitting "A: b\r\n" gives "A: b\r" and an empty piece, which is removed.
    QByteArrayList lines = (parsed.headerBlock + "\r\n").split('\n');
    lines.removeLast();
    for (const QByteArray& line : lines) {
        const QByteArray text = line.chopped(1); // the CR
        if (text.startsWith(' ') || text.startsWith('\t')) {
            // A continuation line keeps its leading white space, so unfolding takes out the line
            // break and nothing else. It needs a header before it, because last() must not be
            // called on an empty list.
            parsed.headers.last().second += text;
        } else {
            // The first colon ends the name; later ones, as in the time 13:45:00, stay in the
            // value.
            const qsizetype colon = text.indexOf(':');
            parsed.headers.append({text.left(colon), text.mid(colon + 1).trimmed()});
        }
    }
    return parsed;
}

// Reads RFC 2047 "B" words, dropping the white space between adjacent words. Each word is
// decoded on its own, as readers do, so a character split across two words shows.
QString DecodeHeader(const QByteArray& value) {
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(value);
    QString decoded;
    qsizetype at = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString between = text.mid(at, match.capturedStart() - at);
        // Text ahead of the first word is kept as it is. After that, a gap is kept if it holds
        // more than white space, since folding puts white space between words that belong
        // together.
        if (at == 0 || !between.trimmed().isEmpty()) {
            decoded += between;
        }
        decoded += QString::fromUtf8(QByteArray::fromBase64(match.captured(1).toLatin1()));
        at = match.capturedEnd();
    }
    // With no encoded word at all, at is still 0 and the value comes back unchanged.
    return decoded + text.mid(at);
}

// A file that cannot be opened reads as empty, so a missing result shows up as a failed comparison
// in the calling test.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function that returns void, and its failure leaves this helper, not the test
// that called it.
void WriteScript(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + text);
    // Linux refuses to execute a file that is still open for writing, so it is closed before a
    // test runs it.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(ComposeMail, HeadersAreWellFormedAndSubjectsSurvive) {
    struct Case {
        QString subject;
        QString expected; // as a reader decodes it
        bool plain;       // sent without encoded words
    };
    // The last subject takes 1 + 40 * 2 + 3 = 84 bytes in UTF-8, more than one header line may
    // hold even before base64 makes it longer.
    const Case cases[] = {
        {"Dentist at 10", "Dentist at 10", true},
        {"Zażółć gęślą jaźń", "Zażółć gęślą jaźń", false},
        // A line break must not open a header of its own.
        {"Hi\r\nBcc: victim@example.com", "Hi Bcc: victim@example.com", true},
        {"Hi\nBcc: victim@example.com\r\n", "Hi Bcc: victim@example.com", true},
        // ASCII that a reader would take for an encoded word is encoded itself.
        {"=?UTF-8?B?eA==?=", "=?UTF-8?B?eA==?=", false},
        // Long enough for several words, and odd-aligned so that a fixed cut would fall
        // inside a character; none may split one.
        {"a" + QString(40, QChar(0x017C)) + "€", "a" + QString(40, QChar(0x017C)) + "€", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        MailMessage message = SampleMessage();
        message.Subject = c.subject;
        const QByteArray mail = ComposeMail(message);
        const ParsedMail parsed = Parse(mail);

        QStringList names;
        for (const auto& header : parsed.headers) {
            names << QString::fromLatin1(header.first);
        }
        // The whole list is compared, in order, so a Bcc header born from a line break in the
        // subject would fail here.
        EXPECT_EQ(names, QStringList({"Date", "From", "To", "Subject", "Message-ID", "MIME-Version",
                                      "Content-Type", "Content-Transfer-Encoding"}));
        // Splitting at LF leaves the CR on the lines before the last, so there it counts toward
        // the 78.
        for (const QByteArray& line : parsed.headerBlock.split('\n')) {
            EXPECT_LE(line.size(), 78) << line.constData();
        }
        // The two counts agree just when each LF has a CR in front of it.
        EXPECT_EQ(mail.count('\n'), mail.count("\r\n")) << "a bare line feed";

        const QByteArray subject = parsed.Header("Subject");
        EXPECT_EQ(subject.contains("=?UTF-8?B?"), !c.plain) << subject.constData();
        EXPECT_EQ(DecodeHeader(subject), c.expected);
        // Plain char may be signed, and a byte such as 0xC5 would then be negative and pass the
        // comparison; the cast prevents that.
        for (const char byte : subject) {
            EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << subject.constData();
        }
        EXPECT_EQ(parsed.Header("Content-Type"), "text/plain; charset=UTF-8");
        EXPECT_EQ(parsed.Header("MIME-Version"), "1.0");
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[^<>@\\s]+@host\\.example>$"))
                        .match(QString::fromLatin1(parsed.Header("Message-ID")))
                        .hasMatch())
            << parsed.Header("Message-ID").constData();
    }
}

TEST(ComposeMail, DateSenderRecipientAndBody) {
    MailMessage message = SampleMessage();
    message.To = QStringLiteral("0048600100200@sms.example\r\nBcc: victim@example.com");
    ParsedMail parsed = Parse(ComposeMail(message));

    // English names and a numeric zone, whatever the locale.
    EXPECT_TRUE(parsed.Header("Date").endsWith("15 Dec 2026 13:45:00 +0100"))
        << parsed.Header("Date").constData();
    EXPECT_EQ(QDateTime::fromString(QString::fromLatin1(parsed.Header("Date")), Qt::RFC2822Date),
              message.Date);
    EXPECT_EQ(parsed.Header("From"), "\"Nudgelet\" <me@host.example>");
    // In an address the line break and the space are dropped altogether, whereas in a subject the
    // break becomes a space. Either way the text stays within its own header.
    EXPECT_EQ(parsed.Header("To"), "0048600100200@sms.exampleBcc:victim@example.com");
    EXPECT_EQ(parsed.Header("Content-Transfer-Encoding"), "7bit");
    EXPECT_EQ(parsed.body, "Call+Bring the card\r\n");

    // Text that is not ASCII: a name as encoded words, the body as base64.
    message.SenderName = QStringLiteral("Łucja \"Ł\"");
    message.Body = QStringLiteral("Zadzwoń+jutro");
    parsed = Parse(ComposeMail(message));
    const QByteArray from = parsed.Header("From");
    EXPECT_TRUE(from.endsWith(" <me@host.example>")) << from.constData();
    EXPECT_EQ(DecodeHeader(from.chopped(18)), message.SenderName);
    EXPECT_EQ(parsed.Header("Content-Transfer-Encoding"), "base64");
    // The closing line break is part of the encoded text, so it appears after decoding.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(parsed.body)), "Zadzwoń+jutro\r\n");

    // No date given: the mail still carries a valid one.
    message.Date = QDateTime();
    parsed = Parse(ComposeMail(message));
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(parsed.Header("Date")), Qt::RFC2822Date)
                    .isValid());
}

// One @ that is not the first character means that something stands before it, and the ending ties
// the rest to this machine's host name.
TEST(SenderAddress, IsLoginNameAtHostName) {
    const QString address = DefaultSenderAddress();
    EXPECT_EQ(address.count(QLatin1Char('@')), 1) << address.toStdString();
    EXPECT_FALSE(address.startsWith(QLatin1Char('@'))) << address.toStdString();
    EXPECT_TRUE(address.endsWith(QLatin1Char('@') + QSysInfo::machineHostName()))
        << address.toStdString();
}

TEST(CurlSmtpSender, UrlFromSettings) {
    struct Case {
        QString host, port, greeting;
        QString url;
    };
    // A port that is empty, not a number or above 65535 falls back to 25. Spaces around host and
    // port are trimmed, the greeting becomes the percent-encoded path, and an IPv6 address is put
    // in brackets.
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
class SmtpServerTest : public ::testing::Test {
protected:
    // Handed to the server at its start as the recipient it must turn down.
    static constexpr const char* Refused = "refuse@example.invalid";

    // A started process may not be listening yet, so this waits for its line "ready" plus a port
    // number. For "ready 40123" the tests would connect to port 40123.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        server.setProgram(QStringLiteral("/usr/bin/python3"));
        server.setArguments(
            {QStringLiteral(MINDLARK_SMTP_SINK), folder.path(), QString::fromLatin1(Refused)});
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000)) << server.errorString().toStdString();
        // One limit of 20 seconds covers the whole wait, not each read. The loop also ends if the
        // server exits, and pieces of a line are joined until the line feed arrives.
        const QDeadlineTimer deadline(20000);
        QByteArray line;
        while (!line.endsWith('\n') && !deadline.hasExpired() &&
               server.state() == QProcess::Running) {
            if (server.canReadLine() || server.waitForReadyRead(int(deadline.remainingTime()))) {
                line += server.readLine();
            }
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
        ASSERT_TRUE(words.size() == 2 && words[0] == "ready")
            << "no SMTP server: " << line.constData() << server.readAllStandardError().constData();
        port = QString::fromLatin1(words[1]);
    }

    // gtest runs this even if SetUp failed. The server gets 5 seconds to end after its input
    // closes and is killed if it does not, so that no process is left behind.
    void TearDown() override {
        server.closeWriteChannel();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    }

    // Numbers start at 1 for each test, as the folder and server are new. A missing file gives an
    // empty object, whose fields then read as empty.
    QJsonObject Received(int number) const {
        return QJsonDocument::fromJson(ReadFile(folder.filePath(QString::number(number) + ".json")))
            .object();
    }

    // Declared ahead of the server so that it is destroyed after it: the server's folder outlasts
    // the process object.
    QTemporaryDir folder;
    QProcess server;
    QString port;
};

TEST_F(SmtpServerTest, MailArrivesWithItsFields) {
    MailMessage message = SampleMessage();
    message.Subject = QStringLiteral("Dentysta: zażółć");
    // The lambda borrows the sender and the message by reference, which holds because get() waits
    // for the thread before either goes away.
    CurlSmtpSender sender(QStringLiteral("127.0.0.1"), port, QStringLiteral("desk-7"));
    // Off the thread that made the sender, as the reminder does it.
    EXPECT_EQ(std::async(std::launch::async, [&] { return sender.Send(message); }).get(),
              QString());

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
    EXPECT_FALSE(Received(2)["helo"].toString().isEmpty());
}

TEST_F(SmtpServerTest, RefusedRecipientIsAnError) {
    MailMessage message = SampleMessage();
    message.To = QString::fromLatin1(Refused);
    const QString error =
        CurlSmtpSender(QStringLiteral("127.0.0.1"), port, QString()).Send(message);
    // The server's own reason reaches the user.
    EXPECT_TRUE(error.contains(QStringLiteral("550 5.1.1"))) << error.toStdString();
    // The first mail stored would be 1.json, so its absence shows that nothing was accepted.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("1.json"))));
}

TEST(CurlSmtpSender, NothingListeningIsAnError) {
    // Listening without a port number lets the system pick a free one. Once closed, that port has
    // no listener and the connection is refused.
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
    // The script stands in for sendmail: it writes its arguments, one to a line, and its standard
    // input to files beside itself, which it finds through $0.
    const QString script = folder.filePath(QStringLiteral("sendmail"));
    WriteScript(script, "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                        "cat > \"$(dirname \"$0\")/stdin\"\n");

    const MailMessage message = SampleMessage();
    EXPECT_EQ(
        std::async(std::launch::async, [&] { return SendmailSender(script).Send(message); }).get(),
        QString());

    // With -t sendmail takes the recipients from the headers, so none is on the command line; with
    // -i a line holding a single dot does not end the mail.
    EXPECT_EQ(ReadFile(folder.filePath(QStringLiteral("args"))), "-t\n-i\n");
    const ParsedMail parsed = Parse(ReadFile(folder.filePath(QStringLiteral("stdin"))));
    EXPECT_EQ(parsed.Header("To"), "0048600100200@sms.example");
    EXPECT_EQ(parsed.Header("From"), "\"Nudgelet\" <me@host.example>");
    EXPECT_EQ(parsed.Header("Subject"), "Dentist");
    EXPECT_EQ(QDateTime::fromString(QString::fromLatin1(parsed.Header("Date")), Qt::RFC2822Date),
              message.Date);
    EXPECT_EQ(parsed.body, "Call+Bring the card\r\n");
}

TEST(SendmailSender, Failures) {
    QTemporaryDir folder;
    const QString failing = folder.filePath(QStringLiteral("failing"));
    // The script reads its whole input before failing, so the error comes from the exit code and
    // message and not from a broken pipe.
    WriteScript(failing, "cat > /dev/null\necho 'relay denied' >&2\nexit 1\n");
    const QString hanging = folder.filePath(QStringLiteral("hanging"));
    // With exec the sleep takes over the shell's process, so ending that process leaves no child
    // behind. It would run 30 seconds, far beyond the 300 ms limit given below.
    WriteScript(hanging, "echo 'queue locked' >&2\nexec sleep 30\n");
    const QString notExecutable = folder.filePath(QStringLiteral("plain"));
    // The temporary object creates an empty file and closes it at once; no execute permission is
    // set.
    QFile(notExecutable).open(QIODevice::WriteOnly);

    struct Case {
        QString program;
        int timeoutMs;
        QString exact;    // the whole error text, when it is fixed
        QString contains; // otherwise a part of it
    };
    const QString noTransport = QStringLiteral(
        "No mail transport: install a sendmail-compatible mail system or choose SMTP.");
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
        // An empty exact text selects the check for a part of the error.
        if (!c.exact.isEmpty()) {
            EXPECT_EQ(error, c.exact);
        } else {
            EXPECT_TRUE(error.contains(c.contains)) << error.toStdString();
        }
    }
}
