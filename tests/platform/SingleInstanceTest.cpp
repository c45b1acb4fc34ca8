/*
 * Tests the single-instance guard both across processes and inside one. The fixture starts probe
 * processes on a temporary folder of their own, gathers what they print and judges them by their
 * lines: "first" for the holder, "second" for a copy that gave way, "show" for a request the
 * holder received. Where a probe has to meet a holder in an exact state, the test process takes
 * the lock file itself and plays that holder. Probes that take the guard keep running, so the
 * fixture kills what is left after each test.
 */
#include "SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int kTimeoutMs = 15000;

// One run of single_instance_probe, with everything it has printed so far (stdout and the
// diagnostics on stderr together).
struct Probe {
    QProcess process;
    QByteArray output;

    // Output is added up and never dropped, so a line that arrived during an earlier wait still
    // counts in a later one.
    void Collect() { output += process.readAll(); }

    // Counts whole lines that equal `line`, so a diagnostic that merely contains the word does not
    // count. For "first\nshow\nshow\n" the count of "show" is 2.
    int Lines(const QByteArray& line) {
        Collect();
        int count = 0;
        for (const QByteArray& l : output.split('\n'))
            count += l == line ? 1 : 0;
        return count;
    }

    // Waits until the probe has printed `line` `count` times, or has printed something
    // containing `line` when `count` is 0.
    bool WaitFor(const QByteArray& line, int count = 1) {
        // One deadline covers the whole wait: output that does not match wakes the loop but cannot
        // prolong it.
        const QDeadlineTimer deadline(kTimeoutMs);
        for (;;) {
            const bool done =
                count == 0 ? (Collect(), output.contains(line)) : Lines(line) >= count;
            if (done)
                return true;
            // Looks once more before giving up, because the probe may have printed the line and
            // ended after the check above.
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return count == 0 ? (Collect(), output.contains(line)) : Lines(line) >= count;
            process.waitForReadyRead(int(deadline.remainingTime()));
        }
    }

    // The probe ends by itself with exit code 0 after printing "second".
    void ExpectSecond() {
        // A failed ASSERT leaves just this function; the calling test goes on after it.
        ASSERT_TRUE(process.waitForFinished(kTimeoutMs)) << output.constData();
        Collect();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(Lines("second"), 1) << output.constData();
        EXPECT_EQ(Lines("first"), 0) << output.constData();
    }
};

class SingleInstanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QLockFile records the owner's program name, which needs the application object.
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv, so they must live as long as the
            // application object, hence static.
            static int argc = 1;
            static char name[] = "platform_single_instance_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // A probe that printed "first" does not end by itself in time. Waiting after the kill makes
    // sure the process is gone before the folder is removed.
    void TearDown() override {
        for (const auto& probe : probes) {
            if (probe->process.state() != QProcess::NotRunning) {
                probe->process.kill();
                probe->process.waitForFinished(kTimeoutMs);
            }
        }
    }

    // The returned reference stays valid when later calls grow the vector, because the vector
    // holds pointers and the Probe itself does not move. The tests rely on this when they keep one
    // probe and start others.
    Probe& Start(const QString& name = QStringLiteral("MindlarkMutex"), bool diagnostics = false) {
        auto probe = std::make_unique<Probe>();
        probe->process.setProcessChannelMode(QProcess::MergedChannels);
        if (diagnostics) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The probe's own lines are just "first", "second" and "show"; the guard's debug
            // messages reach `output` through this rule and the merged channels.
            env.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("mindlark.instance.debug=true"));
            probe->process.setProcessEnvironment(env);
        }
        probe->process.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {folder.path(), name});
        EXPECT_TRUE(probe->process.waitForStarted(kTimeoutMs));
        probes.push_back(std::move(probe));
        return *probes.back();
    }

    QTemporaryDir folder;
    // Declared after `folder`, so the probes are destroyed before the folder they work in.
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(SingleInstanceTest, SecondCopyHandsOverAndKilledCopyDoesNotBlockTheNext) {
    // Used for its paths alone: it never takes the guard, so it does not compete with the probes.
    const SingleInstance names(QStringLiteral("MindlarkMutex"), folder.path());

    Probe& a = Start();
    ASSERT_TRUE(a.WaitFor("first")) << a.output.constData();

    Start().ExpectSecond();
    EXPECT_TRUE(a.WaitFor("show")) << a.output.constData();

    // A killed process runs no clean-up code, so its lock file and socket stay behind. The two
    // checks below make sure the next copy really starts against such leftovers.
    a.process.kill();
    ASSERT_TRUE(a.process.waitForFinished(kTimeoutMs));
    ASSERT_TRUE(QFileInfo::exists(names.LockFilePath())) << "the killed copy left its lock";
    ASSERT_TRUE(QFileInfo::exists(names.ServerName())) << "the killed copy left its socket";

    Probe& c = Start();
    ASSERT_TRUE(c.WaitFor("first")) << c.output.constData();
    Start().ExpectSecond();
    Start().ExpectSecond();
    // Two copies handed over to this holder, so two "show" lines must come; the one printed by the
    // killed copy is in another probe's output.
    EXPECT_TRUE(c.WaitFor("show", 2)) << c.output.constData();
}

TEST_F(SingleInstanceTest, DifferentNamesDoNotShareTheGuard) {
    Probe& alpha = Start(QStringLiteral("Alpha"));
    Probe& beta = Start(QStringLiteral("Beta"));
    // Both must hold their guards before the third copy starts, or that copy could become the
    // first "Alpha" itself.
    ASSERT_TRUE(alpha.WaitFor("first")) << alpha.output.constData();
    ASSERT_TRUE(beta.WaitFor("first")) << beta.output.constData();

    Start(QStringLiteral("Alpha")).ExpectSecond();
    EXPECT_TRUE(alpha.WaitFor("show")) << alpha.output.constData();
    // Checked after alpha has reported its request, so a request sent to both would have had its
    // chance to show up here.
    EXPECT_EQ(beta.Lines("show"), 0);
}

// A copy holds the lock but does not listen yet; the new copy keeps trying for a while.
TEST_F(SingleInstanceTest, LockHolderThatDoesNotListenYet) {
    enum class Then { Listen, ReleaseLock, StaySilent };
    const struct {
        const char* what;
        const char* name;
        Then then;
    } cases[] = {
        {"holder starts listening: the request arrives", "Listen", Then::Listen},
        {"holder quits: the new copy takes its place", "Quit", Then::ReleaseLock},
        {"holder never listens: the new copy gives up", "Silent", Then::StaySilent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.name);
        const SingleInstance names(name, folder.path());
        // The test process is the holder here. Each case uses its own name, so a lock or socket
        // from one case cannot affect the next.
        QLockFile holder(names.LockFilePath());
        ASSERT_TRUE(holder.tryLock(0));

        Probe& probe = Start(name, true);
        // The count of 0 asks for a part of a line, as the message has more text around it.
        // Waiting for it proves the probe has already met the held lock before the holder changes
        // its behaviour.
        ASSERT_TRUE(probe.WaitFor("not reachable yet", 0)) << probe.output.constData();

        switch (c.then) {
        case Then::Listen: {
            QLocalServer server;
            // The lock stays held while the server listens, so handing over is the way left for
            // the probe.
            ASSERT_TRUE(server.listen(names.ServerName())) << server.errorString().toStdString();
            ASSERT_TRUE(server.waitForNewConnection(kTimeoutMs));
            QLocalSocket* socket = server.nextPendingConnection();
            ASSERT_NE(socket, nullptr);
            const QDeadlineTimer deadline(kTimeoutMs);
            // The request may arrive in pieces; reading waits for a full line or the deadline.
            while (!socket->canReadLine() && !deadline.hasExpired())
                socket->waitForReadyRead(int(deadline.remainingTime()));
            EXPECT_EQ(socket->readLine(), QByteArray("show\n"));
            probe.ExpectSecond();
            break;
        }
        case Then::ReleaseLock:
            holder.unlock();
            EXPECT_TRUE(probe.WaitFor("first")) << probe.output.constData();
            break;
        case Then::StaySilent:
            // Nothing changes for the probe, so it must end by its own limit, within the time-out
            // of this wait.
            probe.ExpectSecond();
            break;
        }
    }
}

} // namespace

namespace {

// The command line's short writes: the lock alone, shared with the running copy's guard.
TEST_F(SingleInstanceTest, TakingOnlyTheLockExcludesOtherHoldersAndNeverListens) {
    const QString name = QStringLiteral("TakeLockTest");
    SingleInstance writer(name, folder.path());
    // A wait of 0 tries once; the 100 used further down lets the attempt go on for a moment before
    // it fails.
    ASSERT_TRUE(writer.TakeLock(0));
    EXPECT_FALSE(QFileInfo::exists(writer.ServerName())) << "a writer does not listen";

    SingleInstance other(name, folder.path());
    EXPECT_FALSE(other.TakeLock(100)) << "a second writer waits";

    writer.Release();
    EXPECT_TRUE(other.TakeLock(0));
    // Without this release the Acquire below would find the lock taken by `other`.
    other.Release();

    // A running copy holds the lock for its life: a writer finds it taken.
    SingleInstance running(name, folder.path());
    ASSERT_TRUE(running.Acquire());
    EXPECT_FALSE(writer.TakeLock(100));
}

} // namespace
