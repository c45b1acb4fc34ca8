#include "KeychainSecretStore.h"
#include "KeyringDaemon.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// One call's answer, once it came.
struct Answer {
    bool came = false;
    std::optional<QString> secret;
    QString error;
};

Answer Read(SecretStore& store, const QString& key) {
    Answer answer;
    store.Read(key, [&](std::optional<QString> secret, QString error) {
        answer = {true, std::move(secret), std::move(error)};
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.came; }, 20000)) << "no answer to a read";
    return answer;
}

QString Change(const std::function<void(SecretStore::ChangeDone)>& call) {
    bool came = false;
    QString error;
    call([&](QString e) {
        came = true;
        error = std::move(e);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return came; }, 20000)) << "no answer to a change";
    return error;
}

// Every message the program logs while it lives, debug ones included.
class LogCapture {
public:
    LogCapture() {
        Lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        FPrevious = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { Lines() << text; });
    }
    ~LogCapture() {
        qInstallMessageHandler(FPrevious);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

private:
    QtMessageHandler FPrevious = nullptr;
};

// The files under `root` whose bytes hold `text` in clear, as UTF-8 or UTF-16.
QStringList FilesHolding(const QString& root, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QStringList found;
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (bytes.contains(utf8) || bytes.contains(utf16))
            found << file.fileName();
    }
    return found;
}

} // namespace

// A session bus with no secret service on it: the store says so and keeps the secrets in
// memory for the run.
TEST(KeychainSecretStore, WithoutSecretServiceKeepsSecretsInMemory) {
    PrivateBus bus(QStringLiteral("secret-store-test"));
    const QString failure = bus.Start();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // QtKeychain talks to the session bus of the environment.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());

    KeychainSecretStore store(QStringLiteral("MindlarkTest"));
    EXPECT_EQ(store.AvailabilityText(), QString()) << "it cannot know before it asks";

    EXPECT_EQ(Change([&](auto done) { store.Write(SecretKeys::SmtpPassword, "s3cret", done); }),
              QString());
    EXPECT_EQ(store.AvailabilityText(), SecretsOnlyInMemoryText());

    const Answer kept = Read(store, SecretKeys::SmtpPassword);
    EXPECT_EQ(kept.secret, std::optional<QString>(QStringLiteral("s3cret")));
    EXPECT_EQ(kept.error, QString());
    EXPECT_EQ(Read(store, QStringLiteral("sync-password")).secret, std::nullopt);

    EXPECT_EQ(Change([&](auto done) { store.Remove(SecretKeys::SmtpPassword, done); }), QString());
    EXPECT_EQ(Read(store, SecretKeys::SmtpPassword).secret, std::nullopt);
    // Removing what is not there is no error.
    EXPECT_EQ(Change([&](auto done) { store.Remove(SecretKeys::SmtpPassword, done); }), QString());

    // A new store (the next run) finds nothing: the memory was this run's only.
    KeychainSecretStore next(QStringLiteral("MindlarkTest"));
    EXPECT_EQ(Read(next, SecretKeys::SmtpPassword).secret, std::nullopt);
    EXPECT_EQ(next.AvailabilityText(), SecretsOnlyInMemoryText());
}

// gnome-keyring's Secret Service on a private bus, with every file of it in a temporary
// folder: the secret goes to the service and comes back from it, and lands nowhere in clear.
TEST(KeychainSecretStore, KeepsSecretsInRunningSecretService) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    PrivateBus bus(QStringLiteral("secret-service-test"));
    const QString failure = bus.Start();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    KeyringDaemon keyring;
    const QString started = keyring.Start(bus, root.path());
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    // QtKeychain finds the bus, and would put a fallback file, where this process's
    // environment says.
    const QProcessEnvironment environment = KeyringDaemon::Environment(bus, root.path());
    for (const QString& name : environment.keys())
        qputenv(name.toUtf8().constData(), environment.value(name).toUtf8());
    // On a KDE desktop QtKeychain would ask KWallet: here no desktop is named.
    for (const char* desktop :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
        qunsetenv(desktop);

    const QString secret = QStringLiteral("p\u00e4ss-w0rd-4711");
    LogCapture log;
    {
        KeychainSecretStore store(QStringLiteral("MindlarkTest"));
        EXPECT_EQ(Change([&](auto done) { store.Write(SecretKeys::SmtpPassword, secret, done); }),
                  QString());
        EXPECT_EQ(store.AvailabilityText(), QString());
    }

    // A second store has nothing in memory: what it reads came from the service.
    KeychainSecretStore second(QStringLiteral("MindlarkTest"));
    const Answer read = Read(second, SecretKeys::SmtpPassword);
    EXPECT_EQ(read.secret, std::optional<QString>(secret));
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(second.AvailabilityText(), QString());
    // Entries of another program name are others' entries.
    KeychainSecretStore other(QStringLiteral("MindlarkOther"));
    EXPECT_EQ(Read(other, SecretKeys::SmtpPassword).secret, std::nullopt);

    const QStringList files = FilesHolding(root.path(), secret);
    EXPECT_TRUE(files.isEmpty()) << "the secret in clear in " << files.join(", ").toStdString();
    const QStringList logged = LogCapture::Lines().filter(secret);
    EXPECT_TRUE(logged.isEmpty()) << "the secret logged: " << logged.join("\n").toStdString();

    EXPECT_EQ(Change([&](auto done) { second.Remove(SecretKeys::SmtpPassword, done); }), QString());
    KeychainSecretStore third(QStringLiteral("MindlarkTest"));
    const Answer removed = Read(third, SecretKeys::SmtpPassword);
    EXPECT_EQ(removed.secret, std::nullopt);
    EXPECT_EQ(removed.error, QString());
    EXPECT_EQ(Change([&](auto done) { third.Remove(SecretKeys::SmtpPassword, done); }), QString())
        << "removing what is not there is no error";
    EXPECT_EQ(third.AvailabilityText(), QString());
}
