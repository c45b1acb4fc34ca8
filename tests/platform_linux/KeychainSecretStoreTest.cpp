#include "KeychainSecretStore.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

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
