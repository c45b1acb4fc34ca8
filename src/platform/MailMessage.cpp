#include "MailMessage.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");

// SMTP's limit on a line, without its CR LF.
constexpr qsizetype MaxLineLength = 998;
// UTF-8 bytes per encoded word: their 40 base64 characters keep each word, with its
// "=?UTF-8?B?" and "?=", well inside a 76-character line.
constexpr qsizetype EncodedWordBytes = 30;

bool IsAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0x7E || (c.unicode() < 0x20 && c != QLatin1Char('\t'))) {
            return false;
        }
    }
    return true;
}

// A header value on one line: line breaks become spaces, the runs they leave collapse.
QString OneLine(const QString& value) {
    static const QRegularExpression breaks(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t]*"));
    QString line = value;
    line.replace(breaks, QStringLiteral(" "));
    return line.trimmed();
}

// An address keeps no spaces, line breaks or angle brackets: it goes between < and >.
QByteArray AddressText(const QString& address) {
    QString clean;
    for (const QChar c : address) {
        if (!c.isSpace() && c != QLatin1Char('<') && c != QLatin1Char('>')) {
            clean += c;
        }
    }
    return clean.toUtf8();
}

// UTF-8 encoded words (RFC 2047, "B" encoding), folded onto continuation lines. A word
// never splits a character's bytes.
QByteArray EncodedWords(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArrayList words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + EncodedWordBytes, utf8.size());
        // Back off continuation bytes (10xxxxxx) so the word ends on a character boundary.
        while (end < utf8.size() && end > start &&
               (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            --end;
        }
        words << "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return words.join(CrLf + ' ');
}

bool LooksLikeEncodedWord(const QString& text) {
    return text.contains(QStringLiteral("=?"));
}

// Unstructured header text (Subject): plain when it is short ASCII that no reader could
// take for an encoded word, encoded otherwise.
QByteArray UnstructuredText(const QString& value) {
    const QString line = OneLine(value);
    if (IsAscii(line) && !LooksLikeEncodedWord(line) && line.size() <= 900) {
        return line.toLatin1();
    }
    return EncodedWords(line);
}

// The display name of an address: a quoted string when ASCII, encoded words otherwise.
QByteArray DisplayName(const QString& value) {
    const QString line = OneLine(value);
    if (IsAscii(line) && !LooksLikeEncodedWord(line) && line.size() <= 200) {
        QByteArray quoted = line.toLatin1();
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + quoted + '"';
    }
    return EncodedWords(line);
}

QByteArray DomainOf(const QByteArray& address) {
    const qsizetype at = address.lastIndexOf('@');
    const QByteArray domain = at >= 0 ? address.mid(at + 1) : QByteArray();
    return domain.isEmpty() ? QByteArrayLiteral("localhost") : domain;
}

} // namespace

QByteArray ComposeMail(const MailMessage& message) {
    const QDateTime date = message.Date.isValid() ? message.Date : QDateTime::currentDateTime();
    const QByteArray sender = AddressText(message.SenderAddress);

    // The body's lines as they are, each ending in CR LF. ASCII within SMTP's line limit
    // goes as it is; anything else as base64, which every relay passes unharmed.
    const QStringList lines =
        message.Body.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    bool plain = IsAscii(QString(message.Body).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    for (const QString& line : lines) {
        plain = plain && line.size() <= MaxLineLength;
    }
    const QByteArray bodyText = lines.join(QStringLiteral("\r\n")).toUtf8() + CrLf;

    QByteArray mail;
    const auto header = [&mail](const char* name, const QByteArray& value) {
        mail += name;
        mail += ": ";
        mail += value;
        mail += CrLf;
    };
    header("Date", date.toString(Qt::RFC2822Date).toLatin1());
    // Without an address of our own the mail system fills in who sends.
    if (!sender.isEmpty())
        header("From", DisplayName(message.SenderName) + " <" + sender + '>');
    header("To", AddressText(message.To));
    header("Subject", UnstructuredText(message.Subject));
    header("Message-ID", '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
                             DomainOf(sender) + '>');
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=UTF-8");
    if (plain) {
        header("Content-Transfer-Encoding", "7bit");
        mail += CrLf;
        mail += bodyText;
    } else {
        header("Content-Transfer-Encoding", "base64");
        mail += CrLf;
        const QByteArray encoded = bodyText.toBase64();
        for (qsizetype at = 0; at < encoded.size(); at += 76) {
            mail += encoded.mid(at, 76) + CrLf;
        }
    }
    return mail;
}
