/*
 * Wraps iCalendar export and import in file dialogs and message boxes, leaving the conversion
 * itself to ExportICalendar and TaskCommands. Export reads the tasks straight from the book, while
 * Import passes the raw bytes of the file to the commands object. The book, the commands and the
 * clock are held by reference, so they must outlive this object. Cancelling a file dialog ends
 * either command without a message.
 */
#include "CalendarFiles.h"

#include "AppTitle.h"
#include "Clock.h"
#include "ICalendarMapping.h"
#include "TaskBook.h"
#include "TaskCommands.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

CalendarFiles::CalendarFiles(QWidget* owner, const TaskBook& book, TaskCommands& commands,
                             const Clock& now)
    : QObject(owner), FOwner(owner), FBook(book), FCommands(commands), FNow(now) {}

QString CalendarFiles::Folder() const {
    return QFileInfo(FBook.File().FilePath()).absolutePath();
}

void CalendarFiles::Export() {
    const QString path = QFileDialog::getSaveFileName(FOwner, tr("Export to iCalendar"), Folder(),
                                                      tr("iCalendar files (*.ics)"));
    if (path.isEmpty())
        return;
    QSaveFile out(path);
    // The steps run in order and stop at the first failure. QSaveFile replaces the chosen file
    // only in commit(), so a failed open or write leaves an existing file as it was.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(ExportICalendar(FBook.Tasks(), FNow.Now())) < 0 || !out.commit())
        QMessageBox::critical(
            FOwner, QString::fromUtf8(ApplicationTitle),
            tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
}

void CalendarFiles::Import() {
    const QString path = QFileDialog::getOpenFileName(FOwner, tr("Import from iCalendar"), Folder(),
                                                      tr("iCalendar files (*.ics);;All files (*)"));
    if (path.isEmpty())
        return;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(
            FOwner, QString::fromUtf8(ApplicationTitle),
            tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), input.errorString()));
        return;
    }
    const TaskCommands::ImportOutcome imported = FCommands.Import(input.readAll());
    // This failure ends the command with its error alone. A names error further down is only a
    // warning, and the count of added tasks still follows it.
    if (!imported.Ok) {
        QMessageBox::critical(
            FOwner, QString::fromUtf8(ApplicationTitle),
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), imported.Error));
        return;
    }
    // Reported as the editor's OK reports it; the tasks are stored all the same.
    if (!imported.NamesError.isEmpty()) {
        QMessageBox box(
            QMessageBox::Warning, QString::fromUtf8(ApplicationTitle),
            tr("The task names could not be saved.\n%1\n%2")
                .arg(QDir::toNativeSeparators(FBook.File().NamesPath()), imported.NamesError),
            QMessageBox::Ok, FOwner);
        box.setObjectName("NamesSavingError");
        box.exec();
    }
    QString message = tr("Imported %1 task(s).").arg(imported.Added);
    // Each note takes its own line under the count.
    for (const QString& note : imported.Notes)
        message += QLatin1Char('\n') + note;
    QMessageBox::information(FOwner, QString::fromUtf8(ApplicationTitle), message);
}
