// The Linux services as the program builds them at its start: building them connects to no
// bus and loads no sound, mail or speech library; each does so when it is first used.
#include "FreedesktopNotifications.h"
#include "LogindSessionControl.h"
#include "ModuleMailTransport.h"
#include "ModuleSoundPlayer.h"
#include "ModuleSpeaker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Whether a thread whose name starts with `prefix` runs in this process.
bool ThreadRuns(const QByteArray& prefix) {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith(prefix))
            return true;
    }
    return false;
}

bool Mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

TEST(ServicesAtStart, ConnectToNoBusAndLoadNoModule) {
    ASSERT_FALSE(ThreadRuns("QDBus"));
    LogindSessionControl session;
    ModuleSoundPlayer sounds;
    ModuleMailTransport mail;
    ModuleSpeaker voice;
    FreedesktopNotifications notifications;
    EXPECT_FALSE(ThreadRuns("QDBus")); // D-Bus starts its thread with the first connection
    EXPECT_FALSE(Mapped("mindlark-sound"));
    EXPECT_FALSE(Mapped("mindlark-mail"));
    EXPECT_FALSE(Mapped("mindlark-speech"));
    voice.Stop(); // nothing was said: nothing to silence, and nothing loads for it
    EXPECT_FALSE(voice.IsLoaded());
}

} // namespace
