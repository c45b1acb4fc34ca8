/*
 * Runs LogindSessionControl against a mocked logind on a private bus and compares the D-Bus calls
 * it makes, written as text, with the expected ones. The suite starts two buses and the mock once;
 * a start-up error is kept as text and fails each case in SetUp. SetUp also puts the working
 * methods back and clears the records, so a case may replace a method with a failing one without
 * disturbing the next. A case typically builds a control on the two bus connections, calls it and
 * reads back what the mock recorded for an object path.
 */
#include "LogindSessionControl.h"
#include "DBusMock.h"
#include "PrivateBus.h"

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

#include <memory>
#include <optional>
#include <vector>

namespace {

const QString Login1 = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString SessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");

using Calls = std::vector<std::string>;

// The logind mock, with its calls as short texts ("Method(type value, ...)") to compare.
class LogindMock : public DBusMock {
public:
    // Hides the base method of the same name so that a refused set-up shows up as a test failure
    // here, not later as a puzzling mismatch of calls. Adding a name again replaces its behaviour:
    // cases rely on this to make a working method fail, and SetUp to make it work again.
    void AddMethod(const QString& path, const QString& interface, const QString& name,
                   const QString& inSignature, const QString& outSignature = {},
                   const QString& code = {}) {
        const QDBusMessage reply =
            DBusMock::AddMethod(path, interface, name, inSignature, outSignature, code);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // A method that answers with the D-Bus error `error`.
    void AddFailingMethod(const QString& path, const QString& interface, const QString& name,
                          const QString& inSignature, const QString& error) {
        // The mock runs this text as Python when the method is called, and the exception's name
        // becomes the D-Bus error name the caller receives. The output signature stays empty
        // because no value is ever returned.
        AddMethod(
            path, interface, name, inSignature, {},
            QStringLiteral("raise dbus.exceptions.DBusException('refused', name='%1')").arg(error));
    }

    // Gives the calls on one object path in recorded order. The type name is part of the text, so
    // a right value sent with the wrong type still fails: a 64-bit 16 reads "qulonglong 16", a
    // plain int would read "int 16".
    std::vector<std::string> CallTexts(const QString& path) {
        std::vector<std::string> texts;
        for (const DBusMock::Call& call : DBusMock::Calls(path)) {
            QStringList shown;
            for (const QVariant& argument : call.Arguments)
                shown << QString::fromLatin1(argument.typeName()) + ' ' + argument.toString();
            texts.push_back(
                (call.Method + '(' + shown.join(QStringLiteral(", ")) + ')').toStdString());
        }
        return texts;
    }
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    // A value of nullopt removes the variable for the scope. The name is kept as a pointer, not
    // copied, so it must outlive the object, as a string literal does.
    ScopedEnvironment(const char* name, std::optional<QByteArray> value) : FName(name) {
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so the
        // two are told apart here. FOld stays without a value when there was nothing to save.
        if (qEnvironmentVariableIsSet(name))
            FOld = qgetenv(name);
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    // A variable that was absent before is removed again, not left behind with an empty value.
    ~ScopedEnvironment() { FOld ? qputenv(FName, *FOld) : qunsetenv(FName); }

private:
    const char* FName;
    std::optional<QByteArray> FOld;
};

// One bus standing in for the system bus, with logind mocked on it and one session "c1" that
// belongs to us, and one for the session bus, where session managers come and go.
class LogindSessionControlTest : public ::testing::Test {
protected:
    // Each step runs only while failure is empty, so the text keeps the first error and nothing is
    // started on top of a broken step.
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps referring to argc and argv for as long as it lives, so they
            // are static like the application itself.
            static int argc = 1;
            static char name[] = "platform_shutdown_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        systemBus = std::make_unique<PrivateBus>(QStringLiteral("mindlark-test-system"));
        sessionBus = std::make_unique<PrivateBus>(QStringLiteral("mindlark-test-session"));
        logind = std::make_unique<LogindMock>();
        failure = systemBus->Start();
        if (failure.isEmpty())
            failure = sessionBus->Start();
        // The mock needs a running bus to join, so it comes after both buses. The variable named
        // here is the one D-Bus clients read for the address of the system bus.
        if (failure.isEmpty())
            failure = logind->Start(*systemBus, "DBUS_SYSTEM_BUS_ADDRESS", Login1,
                                    {"--template", "logind"});
        if (failure.isEmpty()) {
            // The session's object path, SessionPath, ends in the same "c1" that is given here.
            // The user id is written as uint because the C++ type of an argument decides the D-Bus
            // type that is sent.
            const QDBusMessage reply =
                logind->Control(ManagerPath, QStringLiteral("AddSession"),
                                {QStringLiteral("c1"), QStringLiteral("seat0"), uint(1000),
                                 QStringLiteral("mindlark"), true});
            if (reply.type() != QDBusMessage::ReplyMessage)
                failure = "AddSession: " + reply.errorMessage();
        }
    }

    static void TearDownTestSuite() {
        // The mock is a client of the system bus, so it goes before the bus does. Resetting here
        // also ends the processes' owners before static objects are destroyed.
        logind.reset();
        systemBus.reset();
        sessionBus.reset();
    }

    // Every case starts from a logind that knows the *WithFlags methods and finds our session
    // by our process id, with nothing recorded.
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the case's body, so no case touches a
        // mock that never started.
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        // The plain methods take one boolean, the *WithFlags ones a 64-bit unsigned word. Both
        // kinds are added again for every case because an earlier case may have left one of them
        // failing.
        for (const char* method : {"PowerOff", "Reboot", "Halt"}) {
            logind->AddMethod(ManagerPath, ManagerInterface, method, QStringLiteral("b"));
            logind->AddMethod(ManagerPath, ManagerInterface, QString(method) + "WithFlags",
                              QStringLiteral("t"));
        }
        // The mock gives this session for whatever process id it is asked about; that the right id
        // was sent is checked separately, by comparing with OwnPidLookup.
        logind->AddMethod(ManagerPath, ManagerInterface, QStringLiteral("GetSessionByPID"),
                          QStringLiteral("u"), QStringLiteral("o"),
                          "ret = dbus.ObjectPath('" + SessionPath + "')");
        logind->AddMethod(SessionPath, SessionInterface, QStringLiteral("Terminate"), {});
        // Done last, so that a case's exact comparisons see nothing recorded before its own calls.
        logind->ClearCalls(ManagerPath);
        logind->ClearCalls(SessionPath);
    }

    // The session bus has no session manager on it unless a case starts one, so by default a log
    // off has only logind to turn to.
    static LogindSessionControl Control() {
        return LogindSessionControl(systemBus->Connection(), sessionBus->Connection());
    }

    // The id travels as an unsigned 32-bit number, so for process 1234 the text is
    // "GetSessionByPID(uint 1234)".
    static std::string OwnPidLookup() {
        return "GetSessionByPID(uint " + std::to_string(QCoreApplication::applicationPid()) + ")";
    }

    static inline std::unique_ptr<PrivateBus> systemBus;
    static inline std::unique_ptr<PrivateBus> sessionBus;
    static inline std::unique_ptr<LogindMock> logind;
    // Empty while all is well, otherwise the first error of the suite's start-up.
    static inline QString failure;
};

using Action = bool (LogindSessionControl::*)(bool);

// Compares the whole list of calls, so a forced request that also sent the plain call would fail,
// and so would a power request that touched the session object.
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
        // The rows share one mock, and its record grows until cleared; without this the second row
        // would also see the first row's call.
        logind->ClearCalls(ManagerPath);
        LogindSessionControl control = Control();
        EXPECT_TRUE((control.*c.action)(c.force));
        EXPECT_EQ(logind->CallTexts(ManagerPath), c.expected);
        EXPECT_EQ(logind->CallTexts(SessionPath), Calls{});
    }
}

// Older logind lacks the *WithFlags methods or rejects the skip flag: the plain call is the
// most force it offers. Any other refusal is final.
TEST_F(LogindSessionControlTest, ForcedRequestFallsBackOnlyWhenLogindLacksTheFlag) {
    // The error is what the mock answers to RebootWithFlags, and accepted is what Reboot(true)
    // must then return.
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
        // Only the method with flags is made to fail. The plain Reboot from SetUp still works, so
        // a result of true can come only from the second call.
        logind->AddFailingMethod(ManagerPath, ManagerInterface, QStringLiteral("RebootWithFlags"),
                                 QStringLiteral("t"), c.error);
        logind->ClearCalls(ManagerPath);
        LogindSessionControl control = Control();
        EXPECT_EQ(control.Reboot(true), c.accepted);
        EXPECT_EQ(logind->CallTexts(ManagerPath), c.expected);
    }
}

// Here the failing methods are the last resort of each request, so the refusal has to reach the
// caller. The unforced log off ends at Terminate too, because no session manager is on the session
// bus.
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
        // A replaced method keeps failing for the later rows. That does no harm: the power rows
        // use different methods, and both log off rows want Terminate to fail.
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
        // The exact match also shows that the lookup by process id was enough: a further lookup by
        // session id would appear as a second entry.
        EXPECT_EQ(logind->CallTexts(ManagerPath), Calls{OwnPidLookup()});
        EXPECT_EQ(logind->CallTexts(SessionPath), Calls{"Terminate()"});
    }
}

// A process outside any session (a user service) finds its session through XDG_SESSION_ID.
TEST_F(LogindSessionControlTest, LogOffFallsBackToSessionIdFromEnvironment) {
    logind->AddFailingMethod(ManagerPath, ManagerInterface, QStringLiteral("GetSessionByPID"),
                             QStringLiteral("u"),
                             QStringLiteral("org.freedesktop.login1.NoSessionForPID"));
    {
        // The scope ends before the second half of the case, which needs the variable gone. "c1"
        // is the id the suite registered, so logind can turn it into SessionPath.
        ScopedEnvironment id("XDG_SESSION_ID", QByteArray("c1"));
        LogindSessionControl control = Control();
        EXPECT_TRUE(control.LogOff(true));
        // The extra parentheses keep the macro from taking the comma inside the braces as a
        // separator between its arguments.
        EXPECT_EQ(logind->CallTexts(ManagerPath),
                  (Calls{OwnPidLookup(), "GetSession(QString c1)"}));
        EXPECT_EQ(logind->CallTexts(SessionPath), Calls{"Terminate()"});
    }
    logind->ClearCalls(SessionPath);
    // The tests may themselves run inside a login session that sets this variable, so it is
    // removed explicitly. With neither lookup possible, the log off must fail and end no session.
    ScopedEnvironment noId("XDG_SESSION_ID", std::nullopt);
    LogindSessionControl control = Control();
    EXPECT_FALSE(control.LogOff(true));
    EXPECT_EQ(logind->CallTexts(SessionPath), Calls{});
}

// Without force a log off goes through the desktop's session manager so that applications may
// save (or object); force ends the session through logind regardless.
TEST_F(LogindSessionControlTest, LogOffAsksTheSessionManagerUnlessForced) {
    // One row for each desktop service: where its method lives, the signature to mock it with, and
    // the call expected from an unforced log off.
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
        // Lives for one round only, so that each row is tried with just its own desktop's service
        // on the session bus.
        LogindMock manager;
        const QString started = manager.Start(*sessionBus, "DBUS_SESSION_BUS_ADDRESS", c.service,
                                              {c.service, c.path, c.interface});
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        manager.AddMethod(c.path, c.interface, c.method, c.signature);
        logind->ClearCalls(SessionPath);
        // The same control serves the three log offs below, so it has to choose its way anew at
        // each call.
        LogindSessionControl control = Control();

        EXPECT_TRUE(control.LogOff(false));
        EXPECT_EQ(manager.CallTexts(c.path), Calls{c.expected});
        EXPECT_EQ(logind->CallTexts(SessionPath), Calls{});

        // Clears the unforced request, so that an empty record after the forced one proves the
        // manager was not asked again.
        manager.ClearCalls(c.path);
        EXPECT_TRUE(control.LogOff(true));
        EXPECT_EQ(manager.CallTexts(c.path), Calls{});
        EXPECT_EQ(logind->CallTexts(SessionPath), Calls{"Terminate()"});

        // The user (or an application) declined: the session stays.
        logind->ClearCalls(SessionPath);
        // A manager that answers with an error is not treated like one that is missing: no
        // Terminate may follow, or unsaved work would be lost against the user's wish.
        manager.AddFailingMethod(c.path, c.interface, c.method, c.signature,
                                 QStringLiteral("org.freedesktop.DBus.Error.Failed"));
        EXPECT_FALSE(control.LogOff(false));
        EXPECT_EQ(logind->CallTexts(SessionPath), Calls{});
    }
}

TEST_F(LogindSessionControlTest, NoLogindOnTheBusFailsAtOnce) {
    // A bus without logind, and a connection that never reached any bus.
    const QDBusConnection noBus(QStringLiteral("mindlark-test-no-bus"));
    // Opening a connection object by a name that was never registered gives one that is not
    // connected; the case rests on that, so it is checked first.
    ASSERT_FALSE(noBus.isConnected());
    const std::pair<const char*, QDBusConnection> buses[] = {
        {"bus without logind", sessionBus->Connection()},
        {"no bus", noBus},
    };
    const Action actions[] = {&LogindSessionControl::PowerOff, &LogindSessionControl::Reboot,
                              &LogindSessionControl::Halt, &LogindSessionControl::LogOff};
    // The eight calls made on each bus must together finish within half of this, 15000 ms, so a
    // single call that waited out its 30000 ms would already fail the check.
    constexpr int timeoutMs = 30000;
    for (const auto& [name, bus] : buses) {
        SCOPED_TRACE(name);
        // The unconnected bus also stands in for the session bus, so a log off cannot succeed
        // through a session manager.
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
