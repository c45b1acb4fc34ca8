// Reminders read aloud as the program does it: the speech module loaded from the build, Qt's
// speech-dispatcher plugin, and a real speech-dispatcher that it starts on demand, speaking
// with espeak-ng into ALSA's null device in a private home. Skipped where speech-dispatcher or
// its espeak-ng module is not installed.
#include "ModuleSpeaker.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#if defined(__SANITIZE_ADDRESS__)
// libspeechd reads the service's voice list (thousands of espeak-ng variants) with strstr from
// the start of the whole answer for every line; under the sanitizer's checked strstr, which
// measures the string at each call, that takes many minutes. The library is not ours to check.
// Its allocations go through GLib, which the fast unwinder cannot walk: the full unwind lets
// the leak suppressions name the library.
extern "C" const char* __asan_default_options() {
    return "intercept_strstr=0:fast_unwind_on_malloc=0";
}
#endif

namespace {

const QString Dispatcher = QStringLiteral("/usr/bin/speech-dispatcher");
const QString EspeakModule = QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng");

// A home of its own for the speech service: its configuration (ALSA output, the most detailed
// log), ALSA's default device the null one, and the runtime folder where its socket and log
// go. The service the test started ends with it.
class SpeechHome {
public:
    SpeechHome() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "SPEECHD_ADDRESS"})
            FSaved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        QDir home(FDir.path());
        home.mkpath(QStringLiteral("config/speech-dispatcher"));
        home.mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Write(home.filePath(QStringLiteral(".asoundrc")), "pcm.!default { type null }\n");
        Write(home.filePath(QStringLiteral("config/speech-dispatcher/speechd.conf")),
              "AudioOutputMethod \"alsa\"\n"
              "LogLevel 5\n"
              "Timeout 30\n"
              "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
              "DefaultModule espeak-ng\n");
        qputenv("HOME", QFile::encodeName(FDir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("runtime"))));
        qunsetenv("SPEECHD_ADDRESS");
    }

    ~SpeechHome() {
        QFile pid(RuntimePath(QStringLiteral("speech-dispatcher/pid/speech-dispatcher.pid")));
        if (pid.open(QIODevice::ReadOnly)) {
            const int id = pid.readAll().trimmed().toInt();
            if (id > 0)
                ::kill(id, SIGTERM);
        }
        for (const Saved& saved : FSaved) {
            if (saved.Set)
                qputenv(saved.Name, saved.Value);
            else
                qunsetenv(saved.Name);
        }
    }

    QString RuntimePath(const QString& name) const {
        return QDir(FDir.path()).filePath(QStringLiteral("runtime/") + name);
    }

    // What the service has logged so far: at this level, every text it was given.
    QString Log() const {
        QFile log(RuntimePath(QStringLiteral("speech-dispatcher/log/speech-dispatcher.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    struct Saved {
        const char* Name;
        QByteArray Value;
        bool Set;
    };

    static void Write(const QString& path, const char* text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir FDir;
    QList<Saved> FSaved;
};

TEST(Speech, AReminderIsSpokenByTheRealSpeechService) {
    if (!QFileInfo::exists(Dispatcher) || !QFileInfo::exists(EspeakModule))
        GTEST_SKIP() << "speech-dispatcher with its espeak-ng module is not installed here";
    SpeechHome home;
    ModuleSpeaker voice({QStringLiteral(MINDLARK_MODULE_DIR)});
    EXPECT_EQ(voice.Unavailable(), QString()) << "the service starts on demand";
    ASSERT_TRUE(voice.IsLoaded());
    voice.Say(QString::fromUtf8("Zadzwo\xC5\x84 do Bolka.\nW sprawie auta"),
              QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return home.Log().contains(QString::fromUtf8("Zadzwo\xC5\x84 do Bolka")); }, 30000))
        << home.Log().right(2000).toStdString();
    voice.Stop();
}

// No service at the address the desktop names: the settings are told why, and saying something
// is no fault.
TEST(Speech, WithoutAServiceTheSettingsAreToldWhy) {
    SpeechHome home;
    qputenv("SPEECHD_ADDRESS",
            "unix_socket:" + QFile::encodeName(home.RuntimePath(QStringLiteral("nobody.sock"))));
    ModuleSpeaker voice({QStringLiteral(MINDLARK_MODULE_DIR)});
    const QString problem = voice.Unavailable();
    EXPECT_TRUE(problem.startsWith("The speech service does not answer")) << problem.toStdString();
    voice.Say(QStringLiteral("Call"), QLocale::c());
    voice.Stop();
}

// Where the module cannot be found, nothing is heard and the settings say why.
TEST(Speech, WithoutTheModuleNothingIsHeardAndTheReasonIsGiven) {
    QTemporaryDir empty;
    ModuleSpeaker voice({empty.path()});
    voice.Say(QStringLiteral("Call"), QLocale::c());
    EXPECT_FALSE(voice.IsLoaded());
    EXPECT_TRUE(voice.Unavailable().startsWith("Speech is not installed with Mindlark"));
}

} // namespace
