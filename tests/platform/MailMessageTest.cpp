#include "MailMessage.h"
#include "MailFixture.h"
#include "SenderAddress.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

namespace {

TEST(ComposeMail, HeadersAreWellFormedAndSubjectsSurvive) {
    struct Case {
        QString subject;
        QString expected; // as a reader decodes it
        bool plain;       // sent without encoded words
    };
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
        EXPECT_EQ(names, QStringList({"Date", "From", "To", "Subject", "Message-ID", "MIME-Version",
                                      "Content-Type", "Content-Transfer-Encoding"}));
        for (const QByteArray& line : parsed.headerBlock.split('\n')) {
            EXPECT_LE(line.size(), 78) << line.constData();
        }
        EXPECT_EQ(mail.count('\n'), mail.count("\r\n")) << "a bare line feed";

        const QByteArray subject = parsed.Header("Subject");
        EXPECT_EQ(subject.contains("=?UTF-8?B?"), !c.plain) << subject.constData();
        EXPECT_EQ(DecodeHeader(subject), c.expected);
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
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(parsed.body)), "Zadzwoń+jutro\r\n");

    // No date given: the mail still carries a valid one.
    message.Date = QDateTime();
    parsed = Parse(ComposeMail(message));
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(parsed.Header("Date")), Qt::RFC2822Date)
                    .isValid());
}

TEST(SenderAddress, IsLoginNameAtHostName) {
    const QString address = DefaultSenderAddress();
    EXPECT_EQ(address.count(QLatin1Char('@')), 1) << address.toStdString();
    EXPECT_FALSE(address.startsWith(QLatin1Char('@'))) << address.toStdString();
    EXPECT_TRUE(address.endsWith(QLatin1Char('@') + QSysInfo::machineHostName()))
        << address.toStdString();
}

} // namespace
