#pragma once

// What the iCalendar tests share: their test files, and the independent reader
// (ical_occurrences.py, through python3-icalendar and dateutil) of what the export wrote.

#include "ICalendarMapping.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

// A file below tests/data/ical, e.g. "peers/apple.ics".
inline QByteArray ICalendarTestFile(const QString& path) {
    QFile file(QStringLiteral(MINDLARK_TEST_DATA "/ical/") + path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// `tasks` exported at `now`, read by the independent reader with `arguments` (its command,
// then what follows the file): its "UID value" lines, by UID.
inline std::map<std::string, std::vector<std::string>>
ReadBack(const TaskList& tasks, TDateTime now, const QStringList& arguments) {
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    QFile file(folder.filePath("tasks.ics"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ExportICalendar(tasks, now));
    file.close();
    QProcess reader;
    reader.start("/usr/bin/python3",
                 QStringList{ICAL_READER, arguments[0], file.fileName()} + arguments.mid(1));
    EXPECT_TRUE(reader.waitForFinished(60000)) << "/usr/bin/python3 did not run";
    EXPECT_EQ(reader.exitCode(), 0) << "the reader needs python3-icalendar and python3-dateutil:\n"
                                    << reader.readAllStandardError().toStdString();
    std::map<std::string, std::vector<std::string>> lines;
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            lines[line.split(' ')[0].toStdString()].push_back(line.split(' ')[1].toStdString());
    return lines;
}
