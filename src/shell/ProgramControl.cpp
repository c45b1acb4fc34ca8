/*
 * Carries out commands that reach the running program over D-Bus and reports task changes back to
 * the bus. Between a successful Register and Withdraw, FRegistered is true and AnnounceChange
 * passes on what the task commands emit; outside that span changes are dropped. A command arrives
 * in a slot, which checks its arguments, hands the work to the task commands, the reminders or the
 * sync service, and then returns a value or answers through Refuse with an error. Accept and
 * Postpone meet in Answer, and Sync replies later from a callback.
 */
#include "ProgramControl.h"

#include "ControlBus.h"
#include "Reminder.h"
#include "ReminderSet.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "TrayProgram.h"
#include "sync/SyncService.h"
#include "task/CountAndUnit.h"
#include "task/NewTask.h"
#include "task/Task.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QMetaObject>

#include <memory>

// The threshold is critical, so the qCWarning lines below stay silent until a logging rule enables
// warnings for this category.
Q_LOGGING_CATEGORY(lcControl, "mindlark.control", QtCriticalMsg)

ProgramControl::ProgramControl(TrayProgram& program, QObject* parent)
    : QObject(parent), FProgram(program), FBus(QString()) {
    connect(&program.Commands(), &TaskCommands::TaskChanged, this,
            [this](TaskCommands::Change change, int32_t id) {
                // The enumerator's own name, lowercased, becomes the word on the bus, so renaming
                // a value of Change alters what listening scripts receive.
                const char* name = QMetaEnum::fromType<TaskCommands::Change>().valueToKey(
                    static_cast<int>(change));
                AnnounceChange(id, QString::fromLatin1(name).toLower());
            });
}

ProgramControl::~ProgramControl() {
    Withdraw();
}

void ProgramControl::Withdraw() {
    if (!FRegistered)
        return;
    // The name goes first, the reverse of Register, so that nobody finds the name with no object
    // behind it.
    FBus.unregisterService(ControlBus::ServiceName());
    FBus.unregisterObject(ControlBus::ObjectPath());
    FRegistered = false;
}

bool ProgramControl::Register(QDBusConnection bus, QString* why) {
    const auto fail = [&](const QString& reason) {
        qCWarning(lcControl) << reason;
        if (why != nullptr)
            *why = reason;
        return false;
    };
    if (!bus.isConnected())
        return fail(QStringLiteral("no session bus: %1").arg(bus.lastError().message()));
    // ExportAllSlots makes the public slots the bus interface: their parameter types form the
    // call's signature, and a non-const reference such as Import's notes becomes an extra output
    // value.
    if (!bus.registerObject(ControlBus::ObjectPath(), ControlBus::InterfaceName(), this,
                            QDBusConnection::ExportAllSlots))
        return fail(QStringLiteral("cannot register %1").arg(ControlBus::ObjectPath()));
    if (!bus.registerService(ControlBus::ServiceName())) {
        // Takes the object off again, so a failed call leaves nothing on the bus and FRegistered
        // stays false.
        bus.unregisterObject(ControlBus::ObjectPath());
        return fail(QStringLiteral("cannot take the bus name %1: %2")
                        .arg(ControlBus::ServiceName(), bus.lastError().message()));
    }
    FBus = bus;
    FRegistered = true;
    return true;
}

void ProgramControl::AnnounceChange(int id, const QString& change) {
    if (!FRegistered)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        ControlBus::ObjectPath(), ControlBus::InterfaceName(), ControlBus::TaskChanged);
    signal << id << change;
    FBus.send(signal);
}

// Once an error reply is sent, Qt D-Bus ignores the slot's return value, so the -1 or 0 returned
// after a refusal matters to a direct C++ caller alone. For such a caller this does nothing.
void ProgramControl::Refuse(const char* error, const QString& message) {
    if (calledFromDBus())
        sendErrorReply(ControlBus::ErrorName(error), message);
}

int ProgramControl::AddTask(const QString& name, const QString& at, const QString& text,
                            const QString& repeat, const QString& hot) {
    const std::optional<TDateTime> start = ReadMomentText(at.toStdString());
    if (!start) {
        Refuse(ControlBus::InvalidArgument,
               QStringLiteral("bad time '%1': expected YYYY-MM-DDTHH:MM[:SS]").arg(at));
        return -1;
    }
    TNewTaskRequest request;
    request.Name = name.toStdString();
    request.Text = text.toStdString();
    request.Start = *start;
    request.Repeat = repeat.toStdString();
    request.Hot = hot.toStdString();
    const TaskCommands::AddOutcome added = FProgram.Commands().AddNew(request);
    if (added.Task == nullptr) {
        Refuse(ControlBus::InvalidArgument, added.Error);
        return -1;
    }
    // The task is already added at this point, so a failure to update the names is logged and the
    // call still succeeds with the ID.
    if (!added.NamesError.isEmpty())
        qCWarning(lcControl) << "names.dat not updated:" << added.NamesError;
    return added.Task->ID;
}

int ProgramControl::Import(const QString& path, QStringList& notes) {
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        Refuse(ControlBus::Failed, QStringLiteral("cannot read %1: %2")
                                       .arg(QDir::toNativeSeparators(path), input.errorString()));
        return 0;
    }
    const TaskCommands::ImportOutcome imported = FProgram.Commands().Import(input.readAll());
    // A file that cannot be opened is reported as Failed, one whose content is rejected as
    // InvalidArgument.
    if (!imported.Ok) {
        Refuse(ControlBus::InvalidArgument,
               QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), imported.Error));
        return 0;
    }
    if (!imported.NamesError.isEmpty())
        qCWarning(lcControl) << "names.dat not updated:" << imported.NamesError;
    notes << imported.Notes;
    return imported.Added;
}

void ProgramControl::Sync() {
    if (!calledFromDBus())
        return;
    // Holds back the automatic reply, since the slot returns before the round is done. The message
    // and the connection are available from the context during the call alone, so the callback
    // keeps copies. It does not capture this object and so does not depend on its lifetime.
    setDelayedReply(true);
    QDBusMessage call = message();
    QDBusConnection bus = connection();
    FProgram.Sync().SyncNow([call, bus](const QString& error) {
        bus.send(error.isEmpty()
                     ? call.createReply()
                     : call.createErrorReply(ControlBus::ErrorName(ControlBus::Failed), error));
    });
}

void ProgramControl::Answer(int id, const QString& postponement) {
    if (id < 0) {
        Refuse(ControlBus::InvalidArgument, QStringLiteral("bad task ID %1").arg(id));
        return;
    }
    Reminder* reminder = FProgram.Reminders().Find(id);
    if (reminder == nullptr) {
        Refuse(ControlBus::NoReminder, QStringLiteral("no reminder of task %1 is open").arg(id));
        return;
    }
    // An empty postponement accepts the reminder. Postpone therefore checks its text before coming
    // here, while Accept passes an empty one on purpose.
    const Reminder::Outcome answered = reminder->Answer(postponement, false);
    if (!answered.Taken)
        Refuse(ControlBus::Refused,
               answered.Refusal.isEmpty()
                   ? QStringLiteral("the reminder of task %1 is closing").arg(id)
                   : answered.Refusal);
}

void ProgramControl::Accept(int id) {
    Answer(id, QString());
}

void ProgramControl::Postpone(int id, const QString& postponement) {
    // An empty text would accept: a postponement has to say how long.
    if (ReadCountAndUnit(postponement.toStdString(), SnoozeRules).Result !=
        TCountAndUnit::Status::Ok) {
        Refuse(ControlBus::InvalidArgument,
               QStringLiteral("cannot read the postponement '%1': expected e.g. \"10 minutes\"")
                   .arg(postponement));
        return;
    }
    Answer(id, postponement);
}

void ProgramControl::Show() {
    FProgram.BringBack();
}

void ProgramControl::Quit() {
    // Queued, so the slot returns to the event loop before the program starts to end.
    QMetaObject::invokeMethod(&FProgram, &TrayProgram::EndWithoutQuestion, Qt::QueuedConnection);
}
