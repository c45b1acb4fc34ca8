#include "CommandLine.h"

#include "DataFolder.h"
#include "FixedClock.h"
#include "NowArgument.h"
#include "SystemClock.h"
#include "TaskFile.h"
#include "TaskListing.h"
#include "task/TaskQueries.h"

#include <QDir>
#include <QJsonDocument>

#include <memory>
#include <optional>

namespace {

struct Options {
    QString command;
    QString dataDir;
    std::optional<TDateTime> now;
    bool json = false;
};

// Fills `options`, or returns the one-line complaint.
QString ParseArguments(const QStringList& arguments, Options& options) {
    options.command = arguments.value(0);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString argument = arguments[i];
        QString value;
        bool hasValue = false;
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('='))) {
            value = argument.section(QLatin1Char('='), 1);
            argument = argument.section(QLatin1Char('='), 0, 0);
            hasValue = true;
        }
        if (argument == QLatin1String("--json") && !hasValue) {
            options.json = true;
            continue;
        }
        if (argument != QLatin1String("--data-dir") && argument != QLatin1String("--now"))
            return QStringLiteral("unknown option '%1'").arg(arguments[i]);
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("option '%1' needs a value").arg(argument);
            value = arguments[++i];
        }
        if (argument == QLatin1String("--data-dir")) {
            if (value.isEmpty())
                return QStringLiteral("option '--data-dir' needs a folder");
            options.dataDir = value;
        } else {
            options.now = ParseNowArgument(value);
            if (!options.now)
                return QStringLiteral("bad --now '%1': expected YYYY-MM-DDTHH:MM[:SS]").arg(value);
        }
    }
    return QString();
}

} // namespace

bool IsSubcommand(const QStringList& arguments) {
    const QString first = arguments.value(0);
    return first == QLatin1String("list") || first == QLatin1String("next");
}

int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    Options options;
    if (const QString complaint = ParseArguments(arguments, options); !complaint.isEmpty()) {
        err << "mindlark: " << complaint << Qt::endl;
        return 2;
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

    if (options.command == QLatin1String("next")) {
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
