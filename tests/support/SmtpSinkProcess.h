/*
 * Runs a mail server as a child process around each test. SetUp starts it and learns its port from
 * the first line it prints, the test reads stored messages through Received, and TearDown ends the
 * process.
 */
#pragma once

// A real SMTP server on 127.0.0.1 (smtp_sink.py under Debian's interpreter) that stores
// what it receives, for the tests of the mail senders.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SmtpSinkProcess : public ::testing::Test {
protected:
    static constexpr const char* Refused = "refuse@example.invalid";

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        server.setProgram(QStringLiteral("/usr/bin/python3"));
        server.setArguments(QStringList{QStringLiteral(MINDLARK_SMTP_SINK), folder.path(),
                                        QString::fromLatin1(Refused)} +
                            options);
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000)) << server.errorString().toStdString();
        const QDeadlineTimer deadline(20000);
        QByteArray line;
        // The line may arrive in pieces, so they are joined until the newline; a server that exits
        // ends the wait early.
        while (!line.endsWith('\n') && !deadline.hasExpired() &&
               server.state() == QProcess::Running) {
            if (server.canReadLine() || server.waitForReadyRead(int(deadline.remainingTime()))) {
                line += server.readLine();
            }
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
        // "ready 2525" gives port "2525"; anything else fails here and leaves port empty.
        ASSERT_TRUE(words.size() == 2 && words[0] == "ready")
            << "no SMTP server: " << line.constData() << server.readAllStandardError().constData();
        port = QString::fromLatin1(words[1]);
    }

    void TearDown() override {
        // End of input is the cue to finish; kill follows only after five seconds.
        server.closeWriteChannel();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    }

    // Received(1) parses 1.json; a missing file or invalid JSON gives an empty object.
    QJsonObject Received(int number) const {
        QFile file(folder.filePath(QString::number(number) + ".json"));
        return QJsonDocument::fromJson(file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                      : QByteArray())
            .object();
    }

    // The server's options (see smtp_sink.py), set before SetUp.
    QStringList options;
    // Declared before server, so it is removed only after the process is gone.
    QTemporaryDir folder;
    QProcess server;
    QString port;
};
