// The export and import buttons of the Others band, clicked in the real main window on the
// offscreen platform: the file dialog that opens is answered as a user would, by typing a name
// and pressing its button, and so are the message boxes that follow.
#include "AppTitle.h"
#include "DateTimeConversion.h"
#include "ICalendarMapping.h"
#include "MindlarkMainForm.h"
#include "ProgramControl.h"
#include "ProgramHome.h"
#include "TrayProgramFixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <vector>

namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute);
}

// Wednesday 15 May 2024, noon.
const TDateTime Now = At(2024, 5, 15, 12);

// Answers the next file dialog that opens: types `name` (of a file in the folder the dialog
// shows) into its name box and presses Open or Save, or with an empty `name` presses Cancel.
// Remembers the dialog's title and folder.
class FileDialogAnswerer : public QObject {
public:
    explicit FileDialogAnswerer(QString name) : FName(std::move(name)) {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                if (++FTicks * 10 > 10000) {
                    FTimer.stop();
                    ADD_FAILURE() << "no file dialog showed";
                    // A native dialog shows no widget: it must not hold the test.
                    if (dialog != nullptr)
                        dialog->reject();
                }
                return;
            }
            FTimer.stop();
            Seen = true;
            Title = dialog->windowTitle();
            Folder = dialog->directory().absolutePath();
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            if (buttons == nullptr) {
                ADD_FAILURE() << "the file dialog is not Qt's own: it cannot be answered";
                dialog->reject();
                return;
            }
            if (FName.isEmpty()) {
                buttons->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            edit->clear();
            QTest::keyClicks(edit, FName);
            QAbstractButton* accept = buttons->button(
                dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                : QDialogButtonBox::Open);
            accept->click();
            // A dialog that stays open did not take the name: it must not hold the test.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog did not take " << FName.toStdString();
                dialog->reject();
            }
        });
        FTimer.start();
    }

    bool Seen = false;
    QString Title;
    QString Folder;

private:
    QString FName;
    QTimer FTimer;
    int FTicks = 0;
};

// Presses OK in every message box that opens while it lives, and keeps what each said.
class MessageBoxes : public QObject {
public:
    struct Box {
        QMessageBox::Icon Icon;
        QString Title;
        QString Text;
    };

    MessageBoxes() {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            Seen.push_back({box->icon(), box->windowTitle(), box->text()});
            box->button(QMessageBox::Ok)->click();
        });
        FTimer.start();
    }

    std::vector<Box> Seen;

private:
    QTimer FTimer;
};

class ICalendarActions : public TrayProgramFixture {
protected:
    ICalendarActions() : TrayProgramFixture(Now) {}

    // A task with a repeat, one with a text, and one in the Trash.
    void OpenFixture() {
        std::vector<TTask> tasks;
        tasks.push_back(TTask("Standup", "", At(2024, 5, 1, 9, 30), 0.0, false, "", 0, 1, 2, 1));
        tasks.back().UID = "standup@mindlark";
        tasks.emplace_back("Dentist", "bring the card", At(2024, 5, 20, 10));
        tasks.back().UID = "dentist@mindlark";
        tasks.emplace_back("Old", "", At(2024, 4, 1, 10));
        tasks.back().Removed = true;
        Write(tasks);
        Open();
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    }

    // Clicks the button of the action on the Others band.
    void Click(const char* action) {
        auto* band = Form->findChild<QToolBar*>("tbOthers");
        ASSERT_NE(band, nullptr);
        auto* button = qobject_cast<QToolButton*>(
            band->widgetForAction(Form->findChild<QAction*>(QString::fromLatin1(action))));
        ASSERT_NE(button, nullptr) << action << " has no button on the Others band";
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QStringList AllList() {
        QStringList names;
        QAbstractItemModel* model = Form->findChild<QTreeView*>("lvAll")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        names.sort();
        return names;
    }

    // Copies a calendar of the test data into the data folder, where the dialogs start, and
    // gives its name.
    QString Place(const char* name) {
        const QString file = QString::fromLatin1(name);
        EXPECT_TRUE(
            QFile::copy(QStringLiteral(MINDLARK_TEST_DATA "/ical/") + file, Dir.filePath(file)));
        return file;
    }

    QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ICalendarActions, ExportWritesEveryStoredTaskToTheChosenFile) {
    OpenFixture();
    const QString path = Dir.filePath("out.ics");
    FileDialogAnswerer dialog("out.ics");
    MessageBoxes boxes;
    Click("ActionExportICal");

    ASSERT_TRUE(dialog.Seen);
    EXPECT_EQ(dialog.Title, "Export to iCalendar");
    EXPECT_EQ(dialog.Folder, QDir(Dir.path()).absolutePath()) << "starts in the data folder";
    EXPECT_TRUE(boxes.Seen.empty());
    const TICalendarImport back = ImportICalendar(
        Bytes(path), [](const std::string&) { return false; }, Now);
    ASSERT_TRUE(back.Ok) << back.Error;
    ASSERT_EQ(back.Tasks.size(), Tasks().size());
    for (size_t i = 0; i < back.Tasks.size(); ++i) {
        EXPECT_EQ(back.Tasks[i]->UID, Tasks()[i]->UID);
        EXPECT_EQ(back.Tasks[i]->Name, Tasks()[i]->Name);
        EXPECT_EQ(back.Tasks[i]->Text, Tasks()[i]->Text);
        // tasks.dat keeps the moment as a decimal day number; the calendar to the second.
        EXPECT_NEAR(back.Tasks[i]->Start, Tasks()[i]->Start, 0.5 / 86400);
        EXPECT_EQ(back.Tasks[i]->CycleMode, Tasks()[i]->CycleMode);
        EXPECT_EQ(back.Tasks[i]->Removed, Tasks()[i]->Removed);
    }
}

TEST_F(ICalendarActions, ImportAddsTheTasksShowsThemAndSaysWhatItDid) {
    OpenFixture();
    const QString calendar = Place("monthly-2mo.ics");
    {
        FileDialogAnswerer dialog(calendar);
        MessageBoxes boxes;
        Click("ActionImportICal");

        ASSERT_TRUE(dialog.Seen);
        EXPECT_EQ(dialog.Title, "Import from iCalendar");
        EXPECT_EQ(dialog.Folder, QDir(Dir.path()).absolutePath());
        ASSERT_EQ(boxes.Seen.size(), 1u);
        EXPECT_EQ(boxes.Seen[0].Icon, QMessageBox::Information);
        EXPECT_EQ(boxes.Seen[0].Title, QString::fromUtf8(ApplicationTitle));
        EXPECT_EQ(boxes.Seen[0].Text, "Imported 1 task(s).\nClub: became a one-time task (this "
                                      "program cannot repeat BYDAY=2MO)");
    }
    EXPECT_EQ(AllList(), QStringList({"Club", "Dentist", "Standup"}));
    EXPECT_TRUE(Bytes(File->FilePath()).contains("UID=second-monday@test")) << "saved at once";
    EXPECT_EQ(Bytes(Dir.filePath("names.dat")), "Club\r\n") << "remembered as the editor does";

    // The same file again: the task is there already.
    FileDialogAnswerer again(calendar);
    MessageBoxes boxes;
    Click("ActionImportICal");
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_TRUE(boxes.Seen[0].Text.startsWith("Imported 0 task(s).\n"))
        << boxes.Seen[0].Text.toStdString();
    EXPECT_EQ(AllList(), QStringList({"Club", "Dentist", "Standup"}));
}

TEST_F(ICalendarActions, ABrokenFileIsRefusedWithItsLineAndAddsNothing) {
    OpenFixture();
    const QByteArray before = Bytes(File->FilePath());
    FileDialogAnswerer dialog(Place("broken-end.ics"));
    const QString path = Dir.filePath("broken-end.ics");
    MessageBoxes boxes;
    Click("ActionImportICal");

    ASSERT_TRUE(dialog.Seen);
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.Seen[0].Text.startsWith(QDir::toNativeSeparators(path) + ": line 7: "))
        << boxes.Seen[0].Text.toStdString();
    EXPECT_EQ(AllList(), QStringList({"Dentist", "Standup"}));
    EXPECT_EQ(Bytes(File->FilePath()), before);
    EXPECT_FALSE(QFile::exists(Dir.filePath("names.dat")));
}

TEST_F(ICalendarActions, NamesThatCannotBeSavedAreReportedAndTheTasksStayAdded) {
    OpenFixture();
    // A folder where names.dat belongs cannot be read, so it is left alone.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("names.dat"));
    FileDialogAnswerer dialog(Place("monthly-2mo.ics"));
    MessageBoxes boxes;
    Click("ActionImportICal");

    ASSERT_EQ(boxes.Seen.size(), 2u);
    EXPECT_EQ(boxes.Seen[0].Icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes.Seen[0].Text.startsWith("The task names could not be saved.\n" +
                                              QDir::toNativeSeparators(Dir.filePath("names.dat")) +
                                              "\n"))
        << boxes.Seen[0].Text.toStdString();
    EXPECT_TRUE(boxes.Seen[1].Text.startsWith("Imported 1 task(s)."));
    EXPECT_EQ(AllList(), QStringList({"Club", "Dentist", "Standup"}));
}

TEST_F(ICalendarActions, CancellingEitherDialogDoesNothing) {
    OpenFixture();
    const QByteArray before = Bytes(File->FilePath());
    for (const char* action : {"ActionExportICal", "ActionImportICal"}) {
        SCOPED_TRACE(action);
        FileDialogAnswerer dialog{QString()};
        MessageBoxes boxes;
        Click(action);
        EXPECT_TRUE(dialog.Seen);
        EXPECT_TRUE(boxes.Seen.empty());
    }
    EXPECT_EQ(QDir(Dir.path()).entryList({"*.ics"}, QDir::Files), QStringList());
    EXPECT_EQ(Bytes(File->FilePath()), before);
}

} // namespace

// The import has one way into the book: from the window, through the bus interface and with
// no program running (the command line), the same calendar leaves the same task file and the
// same names. Its starts lie after every clock involved, so that the command line's own clock
// gives the same activations as the test's.
TEST_F(ICalendarActions, TheSameCalendarGivesTheSameTasksFromTheWindowTheBusAndTheCommandLine) {
    const QString calendar = QStringLiteral(MINDLARK_TEST_DATA "/ical/three-ways.ics");
    Write({});
    Open();
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    {
        FileDialogAnswerer dialog(Place("three-ways.ics"));
        MessageBoxes boxes;
        Click("ActionImportICal");
        ASSERT_TRUE(dialog.Seen);
        ASSERT_EQ(boxes.Seen.size(), 1u);
        EXPECT_TRUE(boxes.Seen[0].Text.startsWith("Imported 4 task(s)."))
            << boxes.Seen[0].Text.toStdString();
    }

    QTemporaryDir busFolder;
    {
        SettingsStore settings(busFolder.filePath("settings.ini"), QSettings::IniFormat);
        TaskFile file(busFolder.path());
        TrayProgram program({settings, Clock, file, Locale, [] { return true; }});
        ::ProgramControl control(program);
        QStringList notes;
        EXPECT_EQ(control.Import(calendar, notes), 4);
    }

    ProgramHome home;
    ASSERT_TRUE(home.MakeFolders());
    QProcessEnvironment environment = home.Environment();
    // No session bus: the command line finds no running program and writes the file itself.
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.start(MINDLARK_EXE, {"import", "--data-dir", home.filePath("data"), calendar});
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    const QByteArray window = Bytes(File->FilePath());
    ASSERT_TRUE(window.contains("UID=tax-return@test"));
    EXPECT_EQ(Bytes(busFolder.filePath("tasks.dat")), window) << "over the bus";
    EXPECT_EQ(Bytes(home.filePath("data/tasks.dat")), window) << "without a program";
    const QByteArray names = Bytes(Dir.filePath("names.dat"));
    EXPECT_EQ(Bytes(busFolder.filePath("names.dat")), names);
    EXPECT_EQ(Bytes(home.filePath("data/names.dat")), names);
}
