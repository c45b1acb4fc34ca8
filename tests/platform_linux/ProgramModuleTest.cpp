// The sound and mail services through the proxies the program uses, with the modules built
// beside the program: a library of theirs is mapped only once the first sound plays or the
// first mail goes out, and a missing module costs a sound or a mail, never the program.
#include "EventuallyTrue.h"
#include "MailFixture.h"
#include "MailsInFlight.h"
#include "ModuleMailTransport.h"
#include "ModuleSoundPlayer.h"
#include "SmtpSinkProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

const QStringList BuiltModules = {QStringLiteral(MINDLARK_MODULE_DIR)};

// Whether a library whose file name contains `name` is mapped into this process.
bool Mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

TEST(ModuleSoundPlayer, LoadsTheSoundLibrariesWithTheFirstSound) {
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.wav");
    QFile(junk).open(QIODevice::WriteOnly);

    ModuleSoundPlayer sounds(BuiltModules);
    sounds.Stop(); // nothing plays yet: nothing is loaded for it
    EXPECT_FALSE(sounds.IsLoaded());
    EXPECT_FALSE(Mapped("libcanberra"));
    EXPECT_FALSE(Mapped("libQt6Multimedia"));

    sounds.PlayEventSound();
    EXPECT_TRUE(sounds.IsLoaded());
    EXPECT_TRUE(Mapped("mindlark-sound.so"));
    EXPECT_TRUE(Mapped("libcanberra"));
    sounds.PlayFile(junk);
    EXPECT_TRUE(Mapped("libQt6Multimedia"));
    sounds.Stop();
}

TEST(ModuleSoundPlayer, WithoutTheModuleNothingIsHeard) {
    QTemporaryDir empty;
    ModuleSoundPlayer sounds({empty.path()});
    sounds.PlayEventSound();
    sounds.PlayFile(empty.filePath("ring.wav"));
    sounds.Stop();
    EXPECT_FALSE(sounds.IsLoaded());
}

using ModuleMailTransportTest = SmtpSinkProcess;

TEST_F(ModuleMailTransportTest, LoadsTheMailLibrariesWithTheFirstMail) {
    ModuleMailTransport mail(BuiltModules);
    EXPECT_FALSE(Mapped("libcurl"));
    std::unique_ptr<MailSender> sender =
        mail.CreateSender(true, SmtpServer{QStringLiteral("127.0.0.1"), port, QString(), {}, {}});
    EXPECT_TRUE(mail.IsLoaded());
    EXPECT_TRUE(Mapped("libcurl"));
    EXPECT_EQ(std::async(std::launch::async, [&] { return sender->Send(SampleMessage()); }).get(),
              QString());
    EXPECT_EQ(Received(1)["subject"].toString(), "Dentist");
}

TEST(ModuleMailTransport, WithoutTheModuleTheMailFailsWithTheReason) {
    QTemporaryDir empty;
    QFile(empty.filePath("mindlark-mail.so")).open(QIODevice::WriteOnly); // not a library
    struct Case {
        QStringList folders;
        QString reason;
    };
    const Case cases[] = {
        {{}, "The mail cannot be sent: The module mindlark-mail.so is not installed"},
        {{empty.path()},
         "The mail cannot be sent: Cannot load the module " + empty.filePath("mindlark-mail.so")},
    };
    for (const Case& c : cases) {
        ModuleMailTransport mail(c.folders);
        for (const bool useSmtp : {true, false}) {
            const QString error = mail.CreateSender(useSmtp, SmtpServer{})->Send(SampleMessage());
            EXPECT_TRUE(error.startsWith(c.reason)) << error.toStdString();
        }
        EXPECT_FALSE(mail.IsLoaded());
    }
}

// The end of the program (the transport's end) calls off a mail that does not finish in
// time, and is over long before the sender's own 30 seconds.
TEST(ModuleMailTransport, TheEndCallsOffAMailInFlight) {
    QTcpServer silent; // takes the connection and never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto mail = std::make_unique<ModuleMailTransport>(BuiltModules, 200ms);
    std::shared_ptr<MailSender> sender = mail->CreateSender(
        true,
        SmtpServer{QStringLiteral("127.0.0.1"), QString::number(silent.serverPort()), {}, {}, {}});
    auto sent = std::async(std::launch::async, [sender] { return sender->Send(SampleMessage()); });
    EXPECT_EVENTUALLY(mail->MailsGoing() == 1);

    const auto from = std::chrono::steady_clock::now();
    mail.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - from, 5s);
    // The sender has let go of the mail; its answer reaches the caller a moment later.
    ASSERT_EQ(sent.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(sent.get(), CancelledMailText());
}

// A sender that takes its time, or waits until it is called off.
class SlowSender : public MailSender {
public:
    explicit SlowSender(std::chrono::milliseconds time) : FTime(time) {}
    QString Send(const MailMessage&) override {
        const auto until = std::chrono::steady_clock::now() + FTime;
        while (std::chrono::steady_clock::now() < until)
            if (FCancelled)
                return CancelledMailText();
            else
                std::this_thread::sleep_for(5ms);
        Finished = true;
        return {};
    }
    void Cancel() override { FCancelled = true; }
    std::atomic<bool> Finished = false;

private:
    std::chrono::milliseconds FTime;
    std::atomic<bool> FCancelled = false;
};

TEST(MailsInFlight, TheEndWaitsForAMailThatFinishesInTime) {
    MailsInFlight mails;
    auto slow = std::make_unique<SlowSender>(300ms);
    SlowSender& inner = *slow;
    std::shared_ptr<MailSender> sender = mails.Track(std::move(slow));
    auto sent = std::async(std::launch::async, [sender] { return sender->Send(SampleMessage()); });
    EXPECT_EVENTUALLY(mails.Count() == 1);
    EXPECT_TRUE(mails.Finish(10s));
    EXPECT_TRUE(inner.Finished);
    EXPECT_EQ(sent.get(), QString());
    EXPECT_EQ(mails.Count(), 0);
    // Once finishing, a mail that had not started yet does not start.
    EXPECT_EQ(sender->Send(SampleMessage()), CancelledMailText());
}

TEST(MailsInFlight, TheEndCallsOffWhatTakesTooLong) {
    MailsInFlight mails;
    std::shared_ptr<MailSender> sender = mails.Track(std::make_unique<SlowSender>(60s));
    auto sent = std::async(std::launch::async, [sender] { return sender->Send(SampleMessage()); });
    EXPECT_EVENTUALLY(mails.Count() == 1);
    const auto from = std::chrono::steady_clock::now();
    EXPECT_TRUE(mails.Finish(100ms));
    EXPECT_LT(std::chrono::steady_clock::now() - from, 5s);
    EXPECT_EQ(sent.get(), CancelledMailText());
}

} // namespace
