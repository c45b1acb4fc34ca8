// The wake alarm's helper, run for real: as root it arms a timer on CLOCK_REALTIME_ALARM,
// which the kernel shows in the helper's /proc fdinfo; without CAP_WAKE_ALARM it says waking
// is not available; and it takes nothing but the lines it expects.
#include "WakeHelperAlarm.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <optional>

namespace {

// The tests hand this path to WakeHelperAlarm as its only candidate, or start it directly where
// they write the input lines themselves.
const QString Helper = QStringLiteral(MINDLARK_WAKE_HELPER);
// An upper limit for each wait on the helper, not a delay: the waits return as soon as the awaited
// thing happens.
constexpr int TimeoutMs = 10000;
// CLOCK_REALTIME_ALARM as the kernel numbers it in fdinfo.
constexpr int RealtimeAlarmClockId = 8;

// The -1 defaults do not reach a test: ReadTimer fills in both fields or returns nothing.
struct ArmedTimer {
    int ClockId = -1;
    // Seconds until it expires, as the kernel counts them now.
    qint64 SecondsLeft = -1;
};

// The timerfd the process holds, read from its fdinfo.
std::optional<ArmedTimer> ReadTimer(qint64 pid) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    // An anonymous inode is neither a regular file nor a directory, so the System filter is needed
    // to have its entry listed.
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
        // "anon_inode:[timerfd]"; QFileInfo would resolve it as a path.
        char target[128] = {};
        const QByteArray link = QFile::encodeName(fds + '/' + fd);
        // readlink writes no terminator. The zeroed buffer and the byte held back keep the text
        // terminated even when the target is cut short. A descriptor closed since the listing
        // fails here and is passed over.
        if (readlink(link.constData(), target, sizeof target - 1) < 0 ||
            !QByteArray(target).contains("timerfd"))
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QString text = QString::fromLatin1(info.readAll());
        ArmedTimer timer;
        const auto clock = QRegularExpression(QStringLiteral("clockid:\\s*(\\d+)")).match(text);
        // For "it_value: (599, 250000000)" the first group is 599 whole seconds. The nanoseconds
        // are matched but dropped, so the result can be almost a second low.
        const auto value =
            QRegularExpression(QStringLiteral("it_value:\\s*\\((\\d+),\\s*(\\d+)\\)")).match(text);
        if (!clock.hasMatch() || !value.hasMatch())
            return std::nullopt;
        timer.ClockId = clock.captured(1).toInt();
        timer.SecondsLeft = value.captured(1).toLongLong();
        return timer;
    }
    return std::nullopt;
}

// The effective capabilities of the process, from its status.
QString EffectiveCapabilities(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    // Without a match captured(1) is empty, which no expected mask equals, so a failed read shows
    // up as a failed comparison.
    const auto match = QRegularExpression(QStringLiteral("CapEff:\\s*([0-9a-f]+)"))
                           .match(QString::fromLatin1(status.readAll()));
    return match.captured(1);
}

// A stand-in for the installed helper that runs the real one without CAP_WAKE_ALARM: as root
// the capability is dropped from the bounding set, so the helper cannot get it; anyone else
// lacks it anyway (the build tree's helper has no file capability).
QString HelperWithoutCapability(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("mindlark-wake"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // Quoted for the shell: a path /a'b becomes '/a'\''b'. The copy is needed because replace()
    // changes the string in place and Helper is const.
    const QString quoted = "'" + QString(Helper).replace("'", "'\\''") + "'";
    // With exec the helper takes the place of the shell, so the process id, exit code and streams
    // the caller sees are the helper's own.
    script.write(
        ("#!/bin/sh\n" +
         (geteuid() == 0 ? "exec setpriv --bounding-set -wake_alarm " + quoted : "exec " + quoted) +
         "\n")
            .toUtf8());
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(WakeHelper, ArmsTheRealtimeAlarmClockAndReplacesAndStops) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, which holds CAP_WAKE_ALARM";
    WakeHelperAlarm alarm(QStringList{Helper});
    if (!alarm.IsAvailable())
        GTEST_SKIP() << "CAP_WAKE_ALARM cannot be had here: "
                     << alarm.UnavailableWhy().toStdString();
    const qint64 pid = alarm.HelperProcessId();
    ASSERT_GT(pid, 0);
    // The mask is hexadecimal: the 8 followed by eight zeros is bit 35, the number of
    // CAP_WAKE_ALARM, and no other bit is set.
    EXPECT_EQ(EffectiveCapabilities(pid), "0000000800000000")
        << "the helper keeps CAP_WAKE_ALARM alone once the alarm clock is open";

    // The second round shows the replacement: a timer left from the first would have about 600
    // seconds to go, not 1500.
    for (const int minutes : {10, 25}) {
        SCOPED_TRACE(minutes);
        const QDateTime moment = QDateTime::currentDateTime().addSecs(minutes * 60);
        alarm.Arm(moment);
        // The timer may be read only after the helper has confirmed it, or the second round could
        // still see the first one's time.
        ASSERT_TRUE(alarm.WaitUntilArmed(TimeoutMs));
        EXPECT_EQ(alarm.HelperProcessId(), pid) << "a new time goes to the same helper";
        const std::optional<ArmedTimer> timer = ReadTimer(pid);
        ASSERT_TRUE(timer);
        EXPECT_EQ(timer->ClockId, RealtimeAlarmClockId);
        // Counted from now, not from the call to Arm, so the time spent waiting is off both sides.
        // The tolerance of 2 covers the dropped fractions and the moment between the two readings.
        const qint64 expected = QDateTime::currentDateTime().secsTo(moment);
        EXPECT_NEAR(double(timer->SecondsLeft), double(expected), 2.0);
    }

    alarm.Disarm();
    EXPECT_EQ(alarm.HelperProcessId(), 0);
    // Looks up the id saved at the start, since the alarm itself now reports 0.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1/fdinfo").arg(pid)))
        << "the helper, and its alarm with it, is gone";
}

TEST(WakeHelper, SaysWakingIsNotAvailableWithoutTheCapabilityOrWithoutTheHelper) {
    if (geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "root without setpriv cannot drop CAP_WAKE_ALARM for the helper";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString withoutCapability = HelperWithoutCapability(dir);
    ASSERT_FALSE(withoutCapability.isEmpty());

    // First the helper's own answer, without WakeHelperAlarm between. Its input stays open here,
    // so it has to end by itself and not because the input ended.
    QProcess run;
    run.start(withoutCapability, QStringList{});
    ASSERT_TRUE(run.waitForFinished(TimeoutMs));
    EXPECT_EQ(run.exitCode(), 3);
    EXPECT_EQ(run.readAllStandardOutput(), "not available: no CAP_WAKE_ALARM\n");

    struct Case {
        const char* what;
        QString candidate;
        const char* why;
    };
    const Case cases[] = {
        {"no capability", withoutCapability, "no CAP_WAKE_ALARM"},
        {"no helper", dir.filePath(QStringLiteral("missing/mindlark-wake")), "not installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WakeHelperAlarm alarm(QStringList{c.candidate});
        EXPECT_FALSE(alarm.IsAvailable());
        EXPECT_TRUE(alarm.UnavailableWhy().contains(QLatin1String(c.why)))
            << alarm.UnavailableWhy().toStdString();
        // Ten minutes ahead is a time the helper would accept, so it is the earlier failure that
        // keeps it from being started.
        alarm.Arm(QDateTime::currentDateTime().addSecs(600));
        EXPECT_EQ(alarm.HelperProcessId(), 0) << "not tried again";
        EXPECT_FALSE(alarm.IsAvailable());
    }
}

// A reminder beyond the helper's range (a task set for 2250) would only make the helper refuse
// and end, again at every change: nothing is sent, and an alarm armed before goes.
TEST(WakeHelper, AMomentOutOfRangeDisarmsWithoutAskingTheHelper) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This helper would end with "no CAP_WAKE_ALARM", so an empty reason below shows that it was
    // not started.
    WakeHelperAlarm alarm(QStringList{HelperWithoutCapability(dir)});
    alarm.Arm(QDateTime(QDate(2250, 1, 1), QTime(9, 0)));
    EXPECT_FALSE(alarm.Armed().isValid());
    EXPECT_TRUE(alarm.UnavailableWhy().isEmpty()) << "the helper was not even started";
}

TEST(WakeHelper, TakesOnlyWholeSecondsInRangeAndStop) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, which holds CAP_WAKE_ALARM";
    struct Case {
        const char* what;
        QByteArray input;
        int exitCode;
        QByteArray lastLine;
    };
    const QByteArray refused = "refused: not a time in seconds since the epoch";
    const QByteArray notALine = "refused: not a line of the expected form";
    // Several refused inputs spell the accepted 1800000000 another way (0x6b49d200, 18e8, a
    // leading zero), so the form alone is at fault. The range cases are the first seconds of 2000
    // and of 2200, UTC. The NUL case gives its length, 12, because the array would otherwise end
    // at the NUL, and splits the literal so that the zeros after \0 are not read as part of the
    // escape.
    const Case cases[] = {
        {"stop", "stop\n", 0, "ready"},
        {"end of input", "", 0, "ready"},
        {"a time, replaced, then stop", "1800000000\n1900000000\nstop\n", 0, "armed 1900000000"},
        {"a time, then the end of input", "1800000000\n", 0, "armed 1800000000"},
        {"negative", "-1800000000\n", 2, refused},
        {"signed", "+1800000000\n", 2, refused},
        {"leading blank", " 1800000000\n", 2, refused},
        {"trailing blank", "1800000000 \n", 2, refused},
        {"carriage return", "1800000000\r\n", 2, refused},
        {"leading zero", "01800000000\n", 2, refused},
        {"hexadecimal", "0x6b49d200\n", 2, refused},
        {"exponent", "18e8\n", 2, refused},
        {"fraction", "1800000000.5\n", 2, refused},
        {"before 2001", "946684800\n", 2, refused},
        {"in 2200", "7258118400\n", 2, refused},
        {"overflowing", "99999999999999999999\n", 2, refused},
        {"longer than any time", QByteArray(100, '1') + "\n", 2, notALine},
        {"empty line", "\n", 2, refused},
        {"other word", "STOP\n", 2, refused},
        {"embedded NUL", QByteArray("1800\0" "000000\n", 12), 2, notALine},
        {"no line break before the end", "1800000000", 2, notALine},
        {"a good time, then a bad one", "1800000000\nsoon\n", 2, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess helper;
        helper.start(Helper, QStringList{});
        ASSERT_TRUE(helper.waitForStarted(TimeoutMs));
        helper.write(c.input);
        // The end of input follows what was written. Without it the helper would go on waiting in
        // the cases that have no "stop" and no bad line.
        helper.closeWriteChannel();
        ASSERT_TRUE(helper.waitForFinished(TimeoutMs));
        // Trimming takes off the final line break, which would otherwise make the last element
        // empty. Even with no output split() gives one element, so first() and last() are valid.
        const QList<QByteArray> lines = helper.readAllStandardOutput().trimmed().split('\n');
        if (lines.first().startsWith("not available"))
            GTEST_SKIP() << "CAP_WAKE_ALARM cannot be had here: " << lines.first().toStdString();
        EXPECT_EQ(helper.exitCode(), c.exitCode);
        EXPECT_EQ(lines.last(), c.lastLine);
    }
}

} // namespace
