#include "CommandLine.h"

#include "AppInfo.h"
#include "CalDavClient.h"
#include "CommandArguments.h"
#include "ControlBus.h"
#include "ControlClient.h"
#include "DataFolder.h"
#include "FixedClock.h"
#include "ICalendarMapping.h"
#include "SecretStore.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "SingleInstance.h"
#include "SystemClock.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "TaskFile.h"
#include "TaskListing.h"
#include "sync/SyncBookUpdate.h"
#include "sync/SyncRound.h"
#include "sync/SyncService.h"
#include "sync/SyncSettings.h"
#include "task/NewTask.h"
#include "task/TaskQueries.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Command = CommandArguments::Command;

// How long `add` waits for the lock when another writer or a starting copy holds it.
constexpr int kLockWaitMs = 10000;
constexpr int kLockStepMs = 200;
// A sync round may take a while: every request may wait for the server's answer.
constexpr int kSyncCallMs = 300000;

void PrintId(QTextStream& out, int32_t id, bool json) {
    if (json)
        out << "{\"id\": " << id << "}" << Qt::endl;
    else
        out << id << Qt::endl;
}

// A refusal of the running program: an argument it does not take is bad input (2), anything
// else a failure (1).
int ReportRefusal(const ControlClient::Reply& reply, QTextStream& err) {
    err << "mindlark: " << (reply.error.isEmpty() ? reply.errorName : reply.error) << Qt::endl;
    return reply.errorName == ControlBus::ErrorName(ControlBus::InvalidArgument) ? 2 : 1;
}

// A request for the running program: `method` goes to it and `answered` reads its reply. With
// no copy running, `withoutProgram` does the work here while holding the program's lock, so
// that neither a starting copy nor another command writes in between.
int ToProgramOrUnderLock(const char* method, const QVariantList& arguments, int timeoutMs,
                         const std::function<int(const ControlClient::Reply&)>& answered,
                         const std::function<int(SingleInstance&)>& withoutProgram,
                         QTextStream& err) {
    ControlClient program;
    SingleInstance lock;
    const QDeadlineTimer deadline(kLockWaitMs);
    for (;;) {
        if (program.IsRunning()) {
            const ControlClient::Reply reply = program.Call(method, arguments, timeoutMs);
            if (!reply.ok) {
                // The program ended between the look and the call (it leaves the bus first):
                // go on as with none running.
                if (!reply.errorName.startsWith(ControlBus::ErrorName("")) && !program.IsRunning())
                    continue;
                return ReportRefusal(reply, err);
            }
            return answered(reply);
        }
        // Holding the lock proves that no copy runs: a running copy holds it for its life.
        if (lock.TakeLock(kLockStepMs))
            return withoutProgram(lock);
        if (deadline.hasExpired()) {
            err << "mindlark: Mindlark is running but does not answer on the session bus"
                << Qt::endl;
            return 1;
        }
    }
}

// Loads the data folder's tasks as the program does; false, with the reason on `err`, when
// tasks.dat cannot be read.
bool LoadBook(TaskBook& book, QTextStream& err) {
    if (const TaskFile::LoadResult loaded = book.Load(); !loaded.ok) {
        err << "mindlark: cannot read " << QDir::toNativeSeparators(book.File().FilePath()) << ": "
            << loaded.error << Qt::endl;
        return false;
    }
    return true;
}

// tasks.dat could not take a change: the reason, and exit code 1.
int ReportNotSaved(const TaskFile& file, QTextStream& err) {
    err << "mindlark: cannot save " << QDir::toNativeSeparators(file.FilePath()) << ": "
        << file.errorString() << Qt::endl;
    return 1;
}

// names.dat could not take the new names; the tasks are stored all the same.
void ReportNamesNotSaved(const TaskFile& file, const QString& why, QTextStream& err) {
    if (!why.isEmpty())
        err << "mindlark: the task names could not be saved: "
            << QDir::toNativeSeparators(file.NamesPath()) << ": " << why << Qt::endl;
}

// With no copy running: the task goes into tasks.dat as the program would add it, under the
// program's lock, so that neither a starting copy nor another `add` writes in between.
int AddWithoutProgram(const CommandArguments& values, SingleInstance& lock, QTextStream& out,
                      QTextStream& err) {
    SystemClock clock;
    TaskFile file(values.dataDir.isEmpty() ? GetAppDir() : values.dataDir);
    TaskBook book(file, clock);
    if (!LoadBook(book, err))
        return 1;
    TNewTaskRequest request;
    request.Name = values.name.toStdString();
    request.Text = values.text.toStdString();
    request.Start = values.start;
    request.Repeat = values.repeat.toStdString();
    request.Hot = values.hot.toStdString();
    TaskCommands commands(book, clock);
    const TaskCommands::AddOutcome added = commands.AddNew(request);
    if (added.Task == nullptr) { // checked while parsing; the rules do not change in between
        err << "mindlark: " << added.Error << Qt::endl;
        return 2;
    }
    if (!added.Saved)
        return ReportNotSaved(file, err);
    ReportNamesNotSaved(file, added.NamesError, err);
    lock.Release();
    PrintId(out, added.Task->ID, values.json);
    return 0;
}

int RunAdd(const CommandArguments& values, QTextStream& out, QTextStream& err) {
    return ToProgramOrUnderLock(
        ControlBus::AddTask, {values.name, values.at, values.text, values.repeat, values.hot},
        ControlClient::CallTimeoutMs,
        [&](const ControlClient::Reply& reply) {
            PrintId(out, reply.value.toInt(), values.json);
            return 0;
        },
        [&](SingleInstance& lock) { return AddWithoutProgram(values, lock, out, err); }, err);
}

// Reads tasks.dat and writes every stored task to the calendar file.
int RunExport(const CommandArguments& values, QTextStream& err) {
    SystemClock clock;
    const TDateTime now = clock.Now();
    TaskList tasks;
    TaskFile file(values.dataDir.isEmpty() ? GetAppDir() : values.dataDir);
    if (const TaskFile::LoadResult loaded = file.LoadTasks(tasks, now); !loaded.ok) {
        err << "mindlark: cannot read " << QDir::toNativeSeparators(file.FilePath()) << ": "
            << loaded.error << Qt::endl;
        return 1;
    }
    QSaveFile out(values.calendarFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(ExportICalendar(tasks, now)) < 0 ||
        !out.commit()) {
        err << "mindlark: cannot write " << QDir::toNativeSeparators(values.calendarFile) << ": "
            << out.errorString() << Qt::endl;
        return 1;
    }
    return 0;
}

void PrintImport(QTextStream& out, int added, const QStringList& notes) {
    out << "imported " << added << (added == 1 ? " task" : " tasks") << Qt::endl;
    for (const QString& note : notes)
        out << note << Qt::endl;
}

// With no copy running: the calendar's tasks go into tasks.dat under the program's lock, as
// `add` writes its task.
int ImportWithoutProgram(const CommandArguments& values, const QByteArray& calendar,
                         SingleInstance& lock, QTextStream& out, QTextStream& err) {
    SystemClock clock;
    TaskFile file(values.dataDir.isEmpty() ? GetAppDir() : values.dataDir);
    TaskBook book(file, clock);
    if (!LoadBook(book, err))
        return 1;
    TaskCommands commands(book, clock);
    const TaskCommands::ImportOutcome imported = commands.Import(calendar);
    if (!imported.Ok) {
        err << "mindlark: " << QDir::toNativeSeparators(values.calendarFile) << ": "
            << imported.Error << Qt::endl;
        return 2;
    }
    if (!imported.Saved)
        return ReportNotSaved(file, err);
    ReportNamesNotSaved(file, imported.NamesError, err);
    lock.Release();
    PrintImport(out, imported.Added, imported.Notes);
    return 0;
}

int RunImport(const CommandArguments& values, QTextStream& out, QTextStream& err) {
    QFile input(values.calendarFile);
    if (!input.open(QIODevice::ReadOnly)) {
        err << "mindlark: cannot read " << QDir::toNativeSeparators(values.calendarFile) << ": "
            << input.errorString() << Qt::endl;
        return 1;
    }
    const QByteArray calendar = input.readAll();
    return ToProgramOrUnderLock(
        ControlBus::Import, {QFileInfo(values.calendarFile).absoluteFilePath()},
        ControlClient::CallTimeoutMs,
        [&](const ControlClient::Reply& reply) {
            PrintImport(out, reply.values.value(0).toInt(), reply.values.value(1).toStringList());
            return 0;
        },
        [&](SingleInstance& lock) {
            return ImportWithoutProgram(values, calendar, lock, out, err);
        },
        err);
}

// The password for `user`: from MINDLARK_SYNC_PASSWORD where it is set, else from the secret
// store; nothing for a server without authentication.
std::optional<QString> SyncPassword(const QString& user, SecretStore& secrets, QString& error) {
    if (std::optional<QString> password = SyncPasswordFromEnvironment())
        return password;
    if (user.isEmpty())
        return QString();
    std::optional<std::optional<QString>> answer;
    QEventLoop loop;
    secrets.Read(SecretKeys::SyncPassword, [&](std::optional<QString> secret, QString why) {
        answer = std::move(secret);
        error = std::move(why);
        loop.quit();
    });
    if (!answer)
        loop.exec();
    if (!error.isEmpty())
        return std::nullopt;
    return answer->value_or(QString());
}

// With no copy running: one round on the data folder, under the program's lock.
int SyncWithoutProgram(const CommandArguments& values, SecretStore& secrets, SingleInstance& lock,
                       QTextStream& err) {
    const SettingsStore settings;
    SyncSettings sync;
    sync.url = values.url.isEmpty() ? settings.ReadRegString(Keys::SyncURL) : values.url;
    sync.user = values.user.isEmpty() ? settings.ReadRegString(Keys::SyncUser) : values.user;
    sync.allowUnencrypted = settings.ReadRegInteger(Keys::SyncAllowUnencrypted) != 0;
    const SyncSettings stored = ReadSyncSettings(settings);
    sync.roundLimitSeconds = stored.roundLimitSeconds;
    sync.caFile = values.caFile.isEmpty() ? stored.caFile : values.caFile;
    sync.certificateSha256 =
        values.certificateSha256.isEmpty() ? stored.certificateSha256 : values.certificateSha256;
    if (sync.url.trimmed().isEmpty()) {
        err << "mindlark: no calendar to sync with: give --url or set one in the settings"
            << Qt::endl;
        return 1;
    }
    const QUrl collection(sync.url.trimmed());
    for (const QString& refused : {CalDavClient::RefusedAddress(collection, sync.allowUnencrypted),
                                   CalDavClient::RefusedCertificateDigest(sync.certificateSha256)})
        if (!refused.isEmpty()) {
            err << "mindlark: " << refused << Qt::endl;
            return 1;
        }
    QString error;
    const std::optional<QString> password = SyncPassword(sync.user, secrets, error);
    if (!password) {
        err << "mindlark: the sync password cannot be read: " << error << Qt::endl;
        return 1;
    }

    SystemClock clock;
    TaskFile file(values.dataDir.isEmpty() ? GetAppDir() : values.dataDir);
    TaskBook book(file, clock);
    if (!LoadBook(book, err))
        return 1;
    const QString statePath = SyncStatePath(file.FilePath());
    SyncState state;
    if (!LoadSyncStateOf(book, state, error))
        err << "mindlark: the sync state cannot be read, starting afresh: " << error << Qt::endl;
    const TDateTime now = clock.Now();
    const std::vector<SyncLocalTask> local = SyncSnapshot(book);
    StampLocalChanges(local, state, now);

    CalDavOptions options;
    options.collection = collection;
    options.user = sync.user;
    options.password = *password;
    options.allowUnencrypted = sync.allowUnencrypted;
    options.deadline = QDeadlineTimer(std::chrono::seconds(sync.roundLimitSeconds));
    options.caFile = sync.caFile;
    options.certificateSha256 = sync.certificateSha256;
    CalDavClient client(options);
    TaskCommands commands(book, clock);
    int status = 0;
    bool heldBack = false; // some change handed over was not taken: the token stays
    // What the round decided, into the book and the state as it goes: a round cut short
    // (killed, out of time) keeps what it did.
    auto take = [&](const SyncOutcome& part) {
        SyncBookChanges changes;
        const TaskCommands::SyncApplied applied = commands.ApplySync(part, state, changes);
        for (const QString& note : applied.HeldCommands)
            err << "mindlark: " << note << Qt::endl;
        if (!applied.Saved)
            status = ReportNotSaved(file, err);
        heldBack = heldBack || !changes.allTaken;
        if (changes.stateChanged && !SaveSyncState(statePath, state, error)) {
            err << "mindlark: cannot save " << QDir::toNativeSeparators(statePath) << ": " << error
                << Qt::endl;
            status = 1;
        }
    };
    SyncRoundOptions round;
    round.allowRemovals = values.allowRemovals;
    round.inFlight = SyncWritesInFlight;
    round.progress = [&](std::vector<SyncChange> changes) {
        SyncOutcome part;
        part.collection = collection.toString();
        part.changes = std::move(changes);
        take(part);
    };
    SyncOutcome outcome = RunSyncRound(client, collection.toString(), local, state, now, round);
    if (heldBack && outcome.collection == state.collection)
        outcome.syncToken = state.syncToken;
    take(outcome);
    lock.Release();
    for (const QString& note : outcome.notes)
        err << "mindlark: sync: " << note << Qt::endl;
    if (!outcome.ok) {
        err << "mindlark: sync failed: " << outcome.error << Qt::endl;
        return 1;
    }
    return outcome.removalsRefused ? 1 : status;
}

int RunSync(const CommandArguments& values, SecretStore& secrets, QTextStream& err) {
    // The running program's round takes its own settings and asks no more of the bus.
    if ((values.allowRemovals || !values.caFile.isEmpty() || !values.certificateSha256.isEmpty()) &&
        ControlClient().IsRunning()) {
        err << "mindlark: --allow-removals, --ca-file and --certificate-sha256 work only with "
               "Mindlark closed; in the program, the Sync settings hold the trust"
            << Qt::endl;
        return 1;
    }
    return ToProgramOrUnderLock(
        ControlBus::Sync, {}, kSyncCallMs, [](const ControlClient::Reply&) { return 0; },
        [&](SingleInstance& lock) { return SyncWithoutProgram(values, secrets, lock, err); }, err);
}

// accept, postpone, show, quit: only the running program can do them.
int RunControl(const CommandArguments& values, QTextStream& err) {
    ControlClient program;
    if (!program.IsRunning()) {
        err << "mindlark: Mindlark is not running" << Qt::endl;
        return 1;
    }
    ControlClient::Reply reply;
    switch (values.command) {
    case Command::Accept:
        reply = program.Call(ControlBus::Accept, {values.id});
        break;
    case Command::Postpone:
        reply = program.Call(ControlBus::Postpone, {values.id, values.postponement});
        break;
    case Command::Show:
        reply = program.Call(ControlBus::Show, {});
        break;
    default:
        reply = program.Call(ControlBus::Quit, {});
        break;
    }
    return reply.ok ? 0 : ReportRefusal(reply, err);
}

} // namespace

bool IsSubcommand(const QStringList& arguments) {
    return IsCommandLineRequest(arguments);
}

int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   SecretStore& secrets) {
    const ParsedArguments parsed = ParseCommandArguments(arguments);
    if (!parsed.complaint.isEmpty()) {
        err << "mindlark: " << parsed.complaint << Qt::endl;
        if (parsed.unknownCommand)
            err << CommandLineUsage() << Qt::flush;
        return 2;
    }
    const CommandArguments& options = parsed.values;
    switch (options.command) {
    case Command::Help:
        out << (options.helpFor ? SubcommandUsage(*options.helpFor) : CommandLineUsage())
            << Qt::flush;
        return 0;
    case Command::Version:
        out << SettingsStore::ApplicationName << ' ' << QString::fromStdString(VersionText())
            << Qt::endl;
        return 0;
    case Command::Add:
        return RunAdd(options, out, err);
    case Command::Export:
        return RunExport(options, err);
    case Command::Import:
        return RunImport(options, out, err);
    case Command::Sync:
        return RunSync(options, secrets, err);
    case Command::Accept:
    case Command::Postpone:
    case Command::Show:
    case Command::Quit:
        return RunControl(options, err);
    case Command::List:
    case Command::Next:
        break;
    }

    std::unique_ptr<Clock> clock;
    if (options.now)
        clock = std::make_unique<FixedClock>(*options.now);
    else
        clock = std::make_unique<SystemClock>();
    const TDateTime now = clock->Now();

    TaskList tasks;
    TaskFile file(options.dataDir.isEmpty() ? GetAppDir() : options.dataDir);
    const TaskFile::LoadResult loaded = file.LoadTasks(tasks, now);
    if (!loaded.ok) {
        err << "mindlark: cannot read " << QDir::toNativeSeparators(file.FilePath()) << ": "
            << loaded.error << Qt::endl;
        return 2;
    }

    if (options.command == Command::Next) {
        const TTask* next = FindNextTask(tasks, now);
        if (next == nullptr)
            return 1;
        if (options.json) {
            out << QJsonDocument(TaskToJson(*next, now)).toJson(QJsonDocument::Indented);
        } else {
            TaskList one;
            one.push_back(std::make_unique<TTask>(*next));
            out << FormatTaskTable(one, now, QLocale::system());
        }
        return 0;
    }

    if (options.json) {
        // Streamed: a big list never has its whole text, nor a JSON tree of it, in memory.
        out.flush();
        QIODevice* device = out.device();
        WriteTaskListJson(tasks, now, [&](std::string_view piece) {
            if (device != nullptr)
                device->write(piece.data(), static_cast<qint64>(piece.size()));
            else
                out << QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
        });
    } else {
        out << FormatTaskTable(tasks, now, QLocale::system());
    }
    return 0;
}
