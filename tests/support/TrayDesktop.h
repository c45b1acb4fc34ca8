#pragma once

#include "PrivateBus.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A desktop of the test's own for a program in the tray: a private X server (Xvfb), a private
// session bus, and on that bus a StatusNotifierWatcher with a registered host (sni_watcher.py,
// under Debian's interpreter), so that Qt docks its tray icon over D-Bus as on KDE or GNOME.
// Each item that docks adds a "REGISTER" line to the watcher's log.
class TrayDesktop {
public:
    static constexpr int TimeoutMs = 20000;

    ~TrayDesktop() {
        for (QProcess* process : {&FMapWatch, &FWatcher, &FServer})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    // Empty on success, else what is missing or went wrong.
    QString Start() {
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xwininfo", "/usr/bin/python3"})
            if (!QFileInfo::exists(QString::fromLatin1(tool)))
                return QString::fromLatin1(tool) + " is not installed";
        // Without -noreset the server resets whenever its last client leaves, and a reset
        // drops every connection accepted in that moment.
        FServer.start("/usr/bin/Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset",
                                        "-screen", "0", "1280x1024x24"});
        if (!FServer.waitForStarted(TimeoutMs) || !FServer.waitForReadyRead(TimeoutMs))
            return "Xvfb did not start";
        FDisplay = ":" + QString::fromLatin1(FServer.readLine().trimmed());
        if (const QString error = FBus.Start(); !error.isEmpty())
            return error;
        FWatcher.setProcessEnvironment(FBus.Environment(QProcessEnvironment::systemEnvironment()));
        FWatcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FWatcher.start("/usr/bin/python3", {QStringLiteral(MINDLARK_SNI_WATCHER), LogPath()});
        if (!FWatcher.waitForStarted(TimeoutMs) ||
            !QTest::qWaitFor([this] { return Log().contains("READY"); }, TimeoutMs))
            return "the StatusNotifierWatcher did not start";
        return {};
    }

    // `base` with this desktop's display and session bus, and Qt on X.
    QProcessEnvironment Environment(QProcessEnvironment base) const {
        base.insert("DISPLAY", FDisplay);
        base.insert("QT_QPA_PLATFORM", "xcb");
        return FBus.Environment(base);
    }
    PrivateBus& Bus() { return FBus; }

    // How many tray items have docked so far.
    int Docked() const { return static_cast<int>(Log().count("REGISTER ")); }
    // The bus name of the item that docked last; empty when none has.
    QString LastItem() const {
        const QRegularExpressionMatch last =
            QRegularExpression("REGISTER \\S+ from (\\S+)\\n(?!.*REGISTER)",
                               QRegularExpression::DotMatchesEverythingOption)
                .match(Log());
        return last.hasMatch() ? last.captured(1) : QString();
    }

    // Starts logging every window mapped on this display (xev on the root window); false
    // when it could not. It listens once this returns: a probe window of its own was seen.
    bool WatchMappedWindows() {
        FMapWatch.setProcessEnvironment(Environment(QProcessEnvironment::systemEnvironment()));
        FMapWatch.setStandardOutputFile(FDir.filePath("mapped.log"));
        // xev writes to a file in blocks; each event must reach it as it comes.
        FMapWatch.start("/usr/bin/stdbuf",
                        {"-oL", "/usr/bin/xev", "-root", "-event", "substructure"});
        if (!FMapWatch.waitForStarted(TimeoutMs))
            return false;
        // xev may not listen yet when a probe maps its window: probes come until one is seen.
        const QDeadlineTimer deadline(TimeoutMs);
        while (!deadline.hasExpired())
            if (Probe())
                return true;
        return false;
    }

    // How many windows others mapped since WatchMappedWindows. The server orders every map
    // it was asked for before a probe's map, so the count is complete up to this call.
    int MappedWindows() {
        if (!Probe())
            return -1;
        return MapEvents() - FProbes;
    }

    // What xwininfo says of the windows on this display.
    QString WindowTree() const { return XWinInfo({"-root", "-tree"}); }
    QString WindowNamed(const QString& name) const { return XWinInfo({"-name", name}); }

    QString MapLog() const {
        QFile log(FDir.filePath("mapped.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    // Maps a window of its own and waits until the log shows it; true when it did.
    bool Probe() {
        const int before = MapEvents();
        QProcess probe;
        probe.setProcessEnvironment(FMapWatch.processEnvironment());
        probe.start("/usr/bin/xev", {"-event", "structure"});
        const bool seen = QTest::qWaitFor([&] { return MapEvents() > before; }, 1000);
        probe.kill();
        probe.waitForFinished(5000);
        if (seen)
            ++FProbes;
        return seen;
    }
    int MapEvents() const {
        QFile log(FDir.filePath("mapped.log"));
        return log.open(QIODevice::ReadOnly)
                   ? static_cast<int>(log.readAll().count("MapNotify event"))
                   : 0;
    }
    QString LogPath() const { return FDir.filePath("watcher.log"); }
    QString Log() const {
        QFile log(LogPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    QString XWinInfo(const QStringList& arguments) const {
        QProcess info;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", FDisplay);
        info.setProcessEnvironment(env);
        info.start("/usr/bin/xwininfo", arguments);
        info.waitForFinished(10000);
        return QString::fromUtf8(info.readAllStandardOutput());
    }

    QTemporaryDir FDir;
    QProcess FServer;
    PrivateBus FBus{QStringLiteral("tray-desktop")};
    QProcess FWatcher;
    QProcess FMapWatch;
    int FProbes = 0;
    QString FDisplay;
};
