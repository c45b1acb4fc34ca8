#include "LogindSessionControl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace {

constexpr int kTimeoutMs = 15000;

const QString Login1 = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString SessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString MockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// A dbus-daemon of our own, so that nothing reaches the machine's buses.
class PrivateBus {
public:
    explicit PrivateBus(QString name) : FName(std::move(name)) {}
    ~PrivateBus() { Stop(); }

    // Empty on success, else what went wrong.
    QString Start() {
        QProcess daemon;
        daemon.start(QStringLiteral("dbus-daemon"),
                     {"--session", "--fork", "--print-address=1", "--print-pid=1"});
        if (!daemon.waitForFinished(kTimeoutMs) || daemon.exitCode() != 0)
            return "dbus-daemon did not start: " + daemon.errorString() + " " +
                   QString::fromLocal8Bit(daemon.readAllStandardError());
        const QStringList lines =
            QString::fromLocal8Bit(daemon.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (lines.size() < 2)
            return "dbus-daemon printed " + lines.join(' ');
        FAddress = lines[0].trimmed();
        FPid = lines[1].trimmed().toLongLong();
        if (!Connection().isConnected())
            return "cannot connect to " + FAddress;
        return {};
    }

    void Stop() {
        QDBusConnection::disconnectFromBus(FName);
        if (FPid > 0)
            ::kill(pid_t(FPid), SIGTERM);
        FPid = 0;
    }

    QString Address() const { return FAddress; }
    QDBusConnection Connection() const { return QDBusConnection::connectToBus(FAddress, FName); }

private:
    QString FName;
    QString FAddress;
    qint64 FPid = 0;
};

bool WaitForOwner(const QDBusConnection& bus, const QString& service, bool owned) {
    return QTest::qWaitFor(
        [&] { return bus.interface()->isServiceRegistered(service).value() == owned; }, kTimeoutMs);
}

// A python3-dbusmock process serving `service` on a private bus.
class Mock {
public:
    ~Mock() { Stop(); }

    // `addressVariable` is the bus variable the mock reads (the system bus for logind).
    QString Start(const PrivateBus& bus, const char* addressVariable, const QString& service,
                  const QStringList& arguments) {
        FBus = bus.Connection();
        FService = service;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(addressVariable, bus.Address());
        FProcess.setProcessEnvironment(environment);
        // The mock logs every call on stdout; nobody reads it, so it must not fill a pipe.
        FProcess.setStandardOutputFile(QProcess::nullDevice());
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter: the python3 first on PATH may lack the module.
        FProcess.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{"-m", "dbusmock"} + arguments);
        if (!FProcess.waitForStarted(kTimeoutMs))
            return "python3 -m dbusmock did not start: " + FProcess.errorString();
        if (!QTest::qWaitFor(
                [&] {
                    return FProcess.state() == QProcess::NotRunning ||
                           FBus.interface()->isServiceRegistered(service).value();
                },
                kTimeoutMs) ||
            FProcess.state() == QProcess::NotRunning)
            return service + " never appeared on the bus";
        return {};
    }

    void Stop() {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(kTimeoutMs))
            FProcess.kill();
        FProcess.waitForFinished(kTimeoutMs);
        // Later cases must not find the name still taken.
        WaitForOwner(FBus, FService, false);
    }

    // Calls a method of the mock's own interface on the object at `path`.
    QDBusMessage Control(const QString& path, const QString& method,
                         const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(FService, path, MockInterface, method);
        message.setArguments(arguments);
        return FBus.call(message, QDBus::Block, kTimeoutMs);
    }

    // Adds or replaces a method; `code` is Python run by the mock.
    void AddMethod(const QString& path, const QString& interface, const QString& name,
                   const QString& inSignature, const QString& outSignature = {},
                   const QString& code = {}) {
        const QDBusMessage reply = Control(path, QStringLiteral("AddMethod"),
                                           {interface, name, inSignature, outSignature, code});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // A method that answers with the D-Bus error `error`.
    void AddFailingMethod(const QString& path, const QString& interface, const QString& name,
                          const QString& inSignature, const QString& error) {
        AddMethod(
            path, interface, name, inSignature, {},
            QStringLiteral("raise dbus.exceptions.DBusException('refused', name='%1')").arg(error));
    }

    void ClearCalls(const QString& path) {
        const QDBusMessage reply = Control(path, QStringLiteral("ClearCalls"));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The calls the object at `path` received, each as "Method(type value, ...)".
    std::vector<std::string> Calls(const QString& path) {
        const QDBusMessage reply = Control(path, QStringLiteral("GetCalls"));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        std::vector<std::string> calls;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return calls;
        const QDBusArgument log = reply.arguments().value(0).value<QDBusArgument>();
        log.beginArray();
        while (!log.atEnd()) {
            quint64 time = 0;
            QString name;
            QVariantList arguments;
            log.beginStructure();
            log >> time >> name >> arguments;
            log.endStructure();
            QStringList shown;
            for (const QVariant& argument : arguments)
                shown << QString::fromLatin1(argument.typeName()) + ' ' + argument.toString();
            calls.push_back((name + '(' + shown.join(QStringLiteral(", ")) + ')').toStdString());
        }
        log.endArray();
        return calls;
    }

private:
    QProcess FProcess;
    QDBusConnection FBus{QString()};
    QString FService;
};

using Calls = std::vector<std::string>;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<QByteArray> value) : FName(name) {
        if (qEnvironmentVariableIsSet(name))
            FOld = qgetenv(name);
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~ScopedEnvironment() { FOld ? qputenv(FName, *FOld) : qunsetenv(FName); }

private:
    const char* FName;
    std::optional<QByteArray> FOld;
};

// One bus standing in for the system bus, with logind mocked on it and one session "c1" that
// belongs to us, and one for the session bus, where session managers come and go.
class LogindSessionControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "platform_shutdown_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        systemBus = std::make_unique<PrivateBus>(QStringLiteral("mindlark-test-system"));
        sessionBus = std::make_unique<PrivateBus>(QStringLiteral("mindlark-test-session"));
        logind = std::make_unique<Mock>();
        failure = systemBus->Start();
        if (failure.isEmpty())
            failure = sessionBus->Start();
        if (failure.isEmpty())
            failure = logind->Start(*systemBus, "DBUS_SYSTEM_BUS_ADDRESS", Login1,
                                    {"--template", "logind"});
        if (failure.isEmpty()) {
            const QDBusMessage reply =
                logind->Control(ManagerPath, QStringLiteral("AddSession"),
                                {QStringLiteral("c1"), QStringLiteral("seat0"), uint(1000),
                                 QStringLiteral("mindlark"), true});
            if (reply.type() != QDBusMessage::ReplyMessage)
                failure = "AddSession: " + reply.errorMessage();
        }
    }

    static void TearDownTestSuite() {
        logind.reset();
        systemBus.reset();
        sessionBus.reset();
    }

    // Every case starts from a logind that knows the *WithFlags methods and finds our session
    // by our process id, with nothing recorded.
    void SetUp() override {
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        for (const char* method : {"PowerOff", "Reboot", "Halt"}) {
            logind->AddMethod(ManagerPath, ManagerInterface, method, QStringLiteral("b"));
            logind->AddMethod(ManagerPath, ManagerInterface, QString(method) + "WithFlags",
                              QStringLiteral("t"));
        }
        logind->AddMethod(ManagerPath, ManagerInterface, QStringLiteral("GetSessionByPID"),
                          QStringLiteral("u"), QStringLiteral("o"),
                          "ret = dbus.ObjectPath('" + SessionPath + "')");
        logind->AddMethod(SessionPath, SessionInterface, QStringLiteral("Terminate"), {});
        logind->ClearCalls(ManagerPath);
        logind->ClearCalls(SessionPath);
    }

    static LogindSessionControl Control() {
        return LogindSessionControl(systemBus->Connection(), sessionBus->Connection());
    }

    static std::string OwnPidLookup() {
        return "GetSessionByPID(uint " + std::to_string(QCoreApplication::applicationPid()) + ")";
    }

    static inline std::unique_ptr<PrivateBus> systemBus;
    static inline std::unique_ptr<PrivateBus> sessionBus;
    static inline std::unique_ptr<Mock> logind;
    static inline QString failure;
};

using Action = bool (LogindSessionControl::*)(bool);

TEST_F(LogindSessionControlTest, PowerRequestsCallTheMatchingLogindMethod) {
    struct Case {
        const char* name;
        Action action;
        bool force;
        Calls expected;
    };
    const Case cases[] = {
        {"power off", &LogindSessionControl::PowerOff, false, {"PowerOff(bool false)"}},
        {"restart", &LogindSessionControl::Reboot, false, {"Reboot(bool false)"}},
        {"halt", &LogindSessionControl::Halt, false, {"Halt(bool false)"}},
        // 16: skip inhibitors.
        {"forced power off",
         &LogindSessionControl::PowerOff,
         true,
         {"PowerOffWithFlags(qulonglong 16)"}},
        {"forced restart", &LogindSessionControl::Reboot, true, {"RebootWithFlags(qulonglong 16)"}},
        {"forced halt", &LogindSessionControl::Halt, true, {"HaltWithFlags(qulonglong 16)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logind->ClearCalls(ManagerPath);
        LogindSessionControl control = Control();
        EXPECT_TRUE((control.*c.action)(c.force));
        EXPECT_EQ(logind->Calls(ManagerPath), c.expected);
        EXPECT_EQ(logind->Calls(SessionPath), Calls{});
    }
}

// Older logind lacks the *WithFlags methods or rejects the skip flag: the plain call is the
// most force it offers. Any other refusal is final.
TEST_F(LogindSessionControlTest, ForcedRequestFallsBackOnlyWhenLogindLacksTheFlag) {
    struct Case {
        const char* error;
        bool accepted;
        Calls expected;
    };
    const Case cases[] = {
        {"org.freedesktop.DBus.Error.UnknownMethod",
         true,
         {"RebootWithFlags(qulonglong 16)", "Reboot(bool false)"}},
        {"org.freedesktop.DBus.Error.InvalidArgs",
         true,
         {"RebootWithFlags(qulonglong 16)", "Reboot(bool false)"}},
        {"org.freedesktop.DBus.Error.AccessDenied", false, {"RebootWithFlags(qulonglong 16)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        logind->AddFailingMethod(ManagerPath, ManagerInterface, QStringLiteral("RebootWithFlags"),
                                 QStringLiteral("t"), c.error);
        logind->ClearCalls(ManagerPath);
        LogindSessionControl control = Control();
        EXPECT_EQ(control.Reboot(true), c.accepted);
        EXPECT_EQ(logind->Calls(ManagerPath), c.expected);
    }
}

TEST_F(LogindSessionControlTest, RefusalsReturnFalse) {
    struct Case {
        const char* name;
        QString path, interface, method, signature;
        Action action;
        bool force;
    };
    const Case cases[] = {
        {"power off", ManagerPath, ManagerInterface, "PowerOff", "b",
         &LogindSessionControl::PowerOff, false},
        {"halt", ManagerPath, ManagerInterface, "Halt", "b", &LogindSessionControl::Halt, false},
        {"log off", SessionPath, SessionInterface, "Terminate", "", &LogindSessionControl::LogOff,
         false},
        {"forced log off", SessionPath, SessionInterface, "Terminate", "",
         &LogindSessionControl::LogOff, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logind->AddFailingMethod(c.path, c.interface, c.method, c.signature,
                                 QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
        LogindSessionControl control = Control();
        EXPECT_FALSE((control.*c.action)(c.force));
    }
}

TEST_F(LogindSessionControlTest, LogOffWithoutSessionManagerTerminatesOwnSession) {
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        logind->ClearCalls(ManagerPath);
        logind->ClearCalls(SessionPath);
        LogindSessionControl control = Control();
        EXPECT_TRUE(control.LogOff(force));
        EXPECT_EQ(logind->Calls(ManagerPath), Calls{OwnPidLookup()});
        EXPECT_EQ(logind->Calls(SessionPath), Calls{"Terminate()"});
    }
}

// A process outside any session (a user service) finds its session through XDG_SESSION_ID.
TEST_F(LogindSessionControlTest, LogOffFallsBackToSessionIdFromEnvironment) {
    logind->AddFailingMethod(ManagerPath, ManagerInterface, QStringLiteral("GetSessionByPID"),
                             QStringLiteral("u"),
                             QStringLiteral("org.freedesktop.login1.NoSessionForPID"));
    {
        ScopedEnvironment id("XDG_SESSION_ID", QByteArray("c1"));
        LogindSessionControl control = Control();
        EXPECT_TRUE(control.LogOff(true));
        EXPECT_EQ(logind->Calls(ManagerPath), (Calls{OwnPidLookup(), "GetSession(QString c1)"}));
        EXPECT_EQ(logind->Calls(SessionPath), Calls{"Terminate()"});
    }
    logind->ClearCalls(SessionPath);
    ScopedEnvironment noId("XDG_SESSION_ID", std::nullopt);
    LogindSessionControl control = Control();
    EXPECT_FALSE(control.LogOff(true));
    EXPECT_EQ(logind->Calls(SessionPath), Calls{});
}

// Without force a log off goes through the desktop's session manager so that applications may
// save (or object); force ends the session through logind regardless.
TEST_F(LogindSessionControlTest, LogOffAsksTheSessionManagerUnlessForced) {
    struct Case {
        QString service, path, interface, method, signature;
        std::string expected;
    };
    const Case cases[] = {
        {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
         "Logout", "u", "Logout(uint 1)"},
        {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout", "", "logout()"},
        {"org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout", "iii",
         "logout(int 0, int 0, int 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service.toStdString());
        Mock manager;
        const QString started = manager.Start(*sessionBus, "DBUS_SESSION_BUS_ADDRESS", c.service,
                                              {c.service, c.path, c.interface});
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        manager.AddMethod(c.path, c.interface, c.method, c.signature);
        logind->ClearCalls(SessionPath);
        LogindSessionControl control = Control();

        EXPECT_TRUE(control.LogOff(false));
        EXPECT_EQ(manager.Calls(c.path), Calls{c.expected});
        EXPECT_EQ(logind->Calls(SessionPath), Calls{});

        manager.ClearCalls(c.path);
        EXPECT_TRUE(control.LogOff(true));
        EXPECT_EQ(manager.Calls(c.path), Calls{});
        EXPECT_EQ(logind->Calls(SessionPath), Calls{"Terminate()"});

        // The user (or an application) declined: the session stays.
        logind->ClearCalls(SessionPath);
        manager.AddFailingMethod(c.path, c.interface, c.method, c.signature,
                                 QStringLiteral("org.freedesktop.DBus.Error.Failed"));
        EXPECT_FALSE(control.LogOff(false));
        EXPECT_EQ(logind->Calls(SessionPath), Calls{});
    }
}

TEST_F(LogindSessionControlTest, NoLogindOnTheBusFailsAtOnce) {
    // A bus without logind, and a connection that never reached any bus.
    const QDBusConnection noBus(QStringLiteral("mindlark-test-no-bus"));
    ASSERT_FALSE(noBus.isConnected());
    const std::pair<const char*, QDBusConnection> buses[] = {
        {"bus without logind", sessionBus->Connection()},
        {"no bus", noBus},
    };
    const Action actions[] = {&LogindSessionControl::PowerOff, &LogindSessionControl::Reboot,
                              &LogindSessionControl::Halt, &LogindSessionControl::LogOff};
    constexpr int timeoutMs = 30000;
    for (const auto& [name, bus] : buses) {
        SCOPED_TRACE(name);
        LogindSessionControl control(bus, noBus, timeoutMs);
        QElapsedTimer elapsed;
        elapsed.start();
        for (const Action action : actions)
            for (const bool force : {false, true})
                EXPECT_FALSE((control.*action)(force));
        // An absent service is an immediate error, not a wait for the time-out.
        EXPECT_LT(elapsed.elapsed(), timeoutMs / 2);
    }
}

} // namespace
