// Sync rounds against a server that misbehaves on cue (canned_dav.py): a refusal mid-round, a
// copy of another task where one was asked for, a body that dribbles in, a server that dies.
// What a round did before it ended is kept, and every failure says why in one line.
#include "CannedDavServer.h"
#include "SyncMachine.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

#include <set>

namespace {

const TDateTime Now = EncodeDateTime(2026, 12, 16, 9, 0);
const QString Etag = QStringLiteral("\"e1\"");

QJsonObject Created() {
    return CannedDavServer::Answer(201, {}, {{"ETag", Etag}});
}

class SyncRoundTest : public testing::Test {
protected:
    void SetUp() override {
        const QString started = Server.Start(QStringLiteral(MINDLARK_CANNED_DAV));
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    }

    std::unique_ptr<SyncMachine> MakeMachine(int roundLimitSeconds = 600) {
        SyncSettings settings;
        settings.enabled = true;
        settings.url = Server.Collection().toString();
        settings.user = QStringLiteral("ann");
        settings.roundLimitSeconds = roundLimitSeconds;
        return std::make_unique<SyncMachine>(settings, QStringLiteral("pw"), Now);
    }

    // The paths of the PUTs the server answered with 201 so far.
    std::vector<QString> CreatedPaths(size_t first = 0) const {
        std::vector<QString> paths;
        const auto puts = Server.Requests(QStringLiteral("PUT"));
        for (size_t i = first; i < puts.size(); ++i)
            paths.push_back(puts[i]["path"].toString());
        return paths;
    }

    CannedDavServer Server;
};

} // namespace

// A server that refuses a write half-way: the failure names the status and the server's
// words, and what went through before it is not sent again.
TEST_F(SyncRoundTest, ARefusalMidRoundSaysWhyAndKeepsWhatWasDone) {
    auto machine = MakeMachine();
    for (const char* name : {"One", "Two", "Three", "Four"})
        machine->Add(name, Now + 1);
    const QJsonObject forbidden = CannedDavServer::Answer(
        403, "Access to this calendar is read-only\n", {{"Content-Type", "text/plain"}});
    Server.Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{CannedDavServer::Calendar({})}},
                   {"PROPFIND /ann/tasks/ 1", QJsonArray{CannedDavServer::Listing({})}},
                   {"PUT * ", QJsonArray{Created(), Created(), forbidden}}});

    const QString error = machine->SyncNow();
    EXPECT_EQ(error, "the server forbade the request (403 Forbidden: Access to this calendar is "
                     "read-only)");
    EXPECT_TRUE(machine->Sync.StatusText().contains(error));
    const std::vector<QString> done = {CreatedPaths()[0], CreatedPaths()[1]};
    EXPECT_EQ(machine->StateFile()["entries"].toObject().size(), 2);

    // The server takes writes again and lists the two it has.
    const size_t before = Server.Requests(QStringLiteral("PUT")).size();
    Server.Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{CannedDavServer::Calendar({})}},
                   {"PROPFIND /ann/tasks/ 1",
                    QJsonArray{CannedDavServer::Listing({{done[0], Etag}, {done[1], Etag}})}},
                   {"PUT * ", QJsonArray{Created()}}});
    EXPECT_EQ(machine->SyncNow(), QString());
    const std::vector<QString> again = CreatedPaths(before);
    ASSERT_EQ(again.size(), 2u) << "only the two the server refused";
    EXPECT_EQ(std::set<QString>(again.begin(), again.end()).count(done[0]), 0u);
    EXPECT_EQ(std::set<QString>(again.begin(), again.end()).count(done[1]), 0u);
    EXPECT_TRUE(Server.Requests(QStringLiteral("GET")).empty());
}

// A 412 fetches the server's copy to merge; a copy that holds another task (a server that
// redirected, or mixed resources up) is not merged into this one.
TEST_F(SyncRoundTest, AConflictCopyOfAnotherTaskIsNotMerged) {
    auto machine = MakeMachine();
    const std::string uid = machine->Add("Mine", Now + 1).UID;
    Server.Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{CannedDavServer::Calendar({})}},
                   {"PROPFIND /ann/tasks/ 1", QJsonArray{CannedDavServer::Listing({})}},
                   {"PUT * ", QJsonArray{Created()}}});
    ASSERT_EQ(machine->SyncNow(), QString());
    const QString href = CreatedPaths().at(0);

    machine->Find(uid)->Name = "Mine, renamed";
    ASSERT_TRUE(machine->Book.Save());
    const QString other =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
        "BEGIN:VTODO\r\nUID:someone-else@example.org\r\nDTSTAMP:20261216T090000Z"
        "\r\nSUMMARY:Someone else's task\r\nDESCRIPTION:not yours\r\nDUE:20261217T100000Z\r\n"
        "END:VTODO\r\nEND:VCALENDAR\r\n";
    Server.Script(
        {{"PROPFIND /ann/tasks/ 0", QJsonArray{CannedDavServer::Calendar({})}},
         {"PROPFIND /ann/tasks/ 1", QJsonArray{CannedDavServer::Listing({{href, Etag}})}},
         {"PUT * ", QJsonArray{CannedDavServer::Answer(412, {})}},
         {"GET * ", QJsonArray{CannedDavServer::Answer(
                        200, other, {{"Content-Type", "text/calendar"}, {"ETag", "\"e2\""}})}}});
    EXPECT_EQ(machine->SyncNow(), QString());
    const TTask* task = machine->Find(uid);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->Name, "Mine, renamed");
    EXPECT_EQ(task->Text, "");
    EXPECT_EQ(machine->Book.Tasks().size(), 1u);
    EXPECT_TRUE(machine->Sync.StatusText().contains("holds another task"))
        << machine->Sync.StatusText().toStdString();
}

// A body sent a byte at a time never trips the silence time-out; the round's own limit ends
// it, and the next round goes on.
TEST_F(SyncRoundTest, ADribblingServerIsCutOffAtTheRoundsLimit) {
    auto machine = MakeMachine(2);
    machine->Add("One", Now + 1);
    QJsonObject slow = CannedDavServer::Calendar({});
    slow["seconds_per_byte"] = 0.05; // some 25 s for the whole answer
    Server.Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{slow}}});
    QElapsedTimer took;
    took.start();
    const QString error = machine->SyncNow();
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_EQ(error, "the round took longer than its limit; what it did is kept and the next "
                     "round goes on");
}

// A round's decisions reach the book and the state file while it runs, so a round that never
// ends (a program killed, a server that dies) keeps what it did.
TEST_F(SyncRoundTest, ProgressIsSavedWhileTheRoundRuns) {
    auto machine = MakeMachine();
    for (int i = 0; i < 60; ++i)
        machine->Add(qPrintable(QStringLiteral("Task %1").arg(i)), Now + 1);
    QJsonArray puts;
    for (int i = 0; i < 55; ++i)
        puts.append(Created());
    // The 56th write is answered slowly, then the server dies.
    QJsonObject slow = CannedDavServer::Answer(201, QString(60, u'x'), {{"ETag", Etag}});
    slow["seconds_per_byte"] = 0.05;
    puts.append(slow);
    QJsonObject dies;
    dies["exit"] = true;
    puts.append(dies);
    Server.Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{CannedDavServer::Calendar({})}},
                   {"PROPFIND /ann/tasks/ 1", QJsonArray{CannedDavServer::Listing({})}},
                   {"PUT * ", puts}});
    bool done = false;
    QString error;
    machine->Sync.SyncNow([&](QString why) {
        done = true;
        error = why;
    });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return done || machine->StateFile()["entries"].toObject().size() >= 50; },
        SyncMachine::RoundWaitMs));
    EXPECT_FALSE(done) << "a batch is saved before the round ends";
    EXPECT_TRUE(machine->Sync.RoundRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, SyncMachine::RoundWaitMs));
    EXPECT_TRUE(error.startsWith("cannot reach 127.0.0.1")) << error.toStdString();
    EXPECT_EQ(machine->StateFile()["entries"].toObject().size(), 56);
}

// Writes go several at once; a server that answers one of them "busy" gets that one again,
// and the rest of the round one at a time.
TEST_F(SyncRoundTest, AWriteTheServerIsTooBusyForIsSentAgain) {
    auto machine = MakeMachine();
    for (const char* name : {"One", "Two", "Three", "Four", "Five", "Six"})
        machine->Add(name, Now + 1);
    const QJsonObject busy =
        CannedDavServer::Answer(503, "Too many requests at once\n", {{"Retry-After", "1"}});
    Server.Script({{"PROPFIND /ann/tasks/ 0", QJsonArray{CannedDavServer::Calendar({})}},
                   {"PROPFIND /ann/tasks/ 1", QJsonArray{CannedDavServer::Listing({})}},
                   {"PUT * ", QJsonArray{Created(), busy, Created()}}});
    EXPECT_EQ(machine->SyncNow(), QString());
    EXPECT_EQ(machine->StateFile()["entries"].toObject().size(), 6);
    const std::vector<QString> puts = CreatedPaths();
    EXPECT_EQ(puts.size(), 7u) << "the refused one twice";
    EXPECT_EQ(std::set<QString>(puts.begin(), puts.end()).size(), 6u);
}
