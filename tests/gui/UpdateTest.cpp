// The version window, the automatic check at start and the about window, against a real HTTP
// server on 127.0.0.1 serving a temporary folder.
#include "AccessibilityAudit.h"
#include "AppInfo.h"
#include "AppTitle.h"
#include "EventuallyTrue.h"
#include "HttpGetter.h"
#include "HttpServerProcess.h"
#include "ModalAnswerer.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TrayProgramFixture.h"
#include "update/AboutForm.h"
#include "update/AutomaticVersionCheck.h"
#include "update/BrowseDlg.h"
#include "update/DownloadForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include <chrono>

#include <memory>
#include <vector>

namespace {

// The size also seeds the generator, so a given size yields the same bytes in each run. A mismatch
// after a download can therefore be reproduced.
QByteArray RandomBytes(int size) {
    // Left uninitialized because the loop below writes each byte; the loop must keep covering the
    // whole array.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Opening with WriteOnly truncates, so a shorter version file written over a longer one keeps no
// old tail. A short write counts as failure, just as a failed open does.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a missing download shows up as a mismatch with
// the expected bytes. Absent and empty files look the same here; tests that care check Entries as
// well.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are listed too, so a leftover with a dot name is noticed. A folder that does not
// exist also gives an empty list.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A web root with "/version" and "/Files/", a temporary folder of its own (TMPDIR) where the
// version file goes, and a download folder.
class WebFolders {
public:
    // Root is a member and so exists before this body runs: it lies in the temporary folder that
    // was in force earlier, and only what is created afterwards goes to Tmp().
    WebFolders() {
        QDir(Root.path()).mkpath(QStringLiteral("web/Files"));
        QDir(Root.path()).mkpath(QStringLiteral("tmp"));
        QDir(Root.path()).mkpath(QStringLiteral("down"));
        // The old value has to be read before the next line replaces it; the destructor puts it
        // back for the tests that follow in the same process.
        FOldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", Tmp().toLocal8Bit());
    }
    // This body runs before Root is destroyed, so TMPDIR stops naming the folder before the folder
    // is deleted.
    ~WebFolders() { qputenv("TMPDIR", FOldTmp); }

    QString Web() const { return Root.filePath(QStringLiteral("web")); }
    QString Tmp() const { return Root.filePath(QStringLiteral("tmp")); }
    QString Down() const { return Root.filePath(QStringLiteral("down")); }
    // The ASSERT leaves only this helper, not the calling test. Each call replaces the previous
    // version file, which lets one test announce several versions in turn.
    void Announce(const QByteArray& versionFile) const {
        ASSERT_TRUE(WriteFile(Web() + QStringLiteral("/version"), versionFile));
    }
    void Publish(const QString& name, const QByteArray& bytes) const {
        ASSERT_TRUE(WriteFile(Web() + QStringLiteral("/Files/") + name, bytes));
    }

    // Deletes the whole tree when the fixture goes, so the tests clean up nothing themselves.
    QTemporaryDir Root;

private:
    QByteArray FOldTmp;
};

// Answers the folder picker and remembers what it was asked.
struct FolderAnswer {
    // An empty text stands for a cancelled picker.
    QString Folder;
    int Calls = 0;
    QString Title;
    QString InitialDir;
};

// The fixture is built anew for each test, and the order of its members matters: Folders creates
// the web folder before Server is started on it, and Server is destroyed before the folder is
// deleted.
class VersionWindow : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(Folders.Root.isValid());
        ASSERT_TRUE(Server.Started());
        Settings = std::make_unique<SettingsStore>(Folders.Root.filePath("settings.ini"),
                                                   QSettings::IniFormat);
        // The chooser reads Picker.Folder at the moment of the call, so a test may set its answer
        // any time before it presses Download. It holds a pointer to this fixture and must be
        // replaced before the fixture goes, which TearDown does.
        FPreviousChooser =
            TBrowseDlg::SetChooser([this](QWidget*, const QString& title, const QString& dir) {
                ++Picker.Calls;
                Picker.Title = title;
                Picker.InitialDir = dir;
                return Picker.Folder;
            });
        // Comes last, since the window needs the settings and the address of a running server.
        Open(Server.Url());
    }

    void TearDown() override {
        Form.reset();
        TBrowseDlg::SetChooser(FPreviousChooser);
    }

    void Open(const QString& host) {
        // The new window is built before the assignment destroys the old one. Tests that open a
        // second window therefore reset Form first, so that the two never exist together.
        Form = std::make_unique<TMindlarkDownloadForm>(*Settings, host);
        Form->show();
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A missing
    // child is thus reported by its name before the caller uses the pointer.
    template <typename T> T* Child(const char* name) const {
        T* child = Form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Line1() const { return Child<QLabel>("LMDLabel1")->text(); }
    QString Line2() const { return Child<QLabel>("LMDLabel2")->text(); }
    QPushButton* Button(const char* name) const { return Child<QPushButton>(name); }
    // isHidden looks at the button's own state, whereas isVisible would also be false whenever the
    // window itself is not shown.
    bool DownloadOffered() const { return !Button("btnDownload")->isHidden(); }

    // Presses Check and waits until the check is over, whatever its outcome.
    void Check() {
        // click() runs directly connected slots before it returns, so the next line can look at
        // the button without waiting.
        Button("btnCheck")->click();
        EXPECT_FALSE(Button("btnCheck")->isEnabled()); // no second check while one runs
        EXPECT_EVENTUALLY(Button("btnCheck")->isEnabled());
    }

    // Presses Check and waits until the check has failed: Check is not offered again.
    void FailedCheck() {
        // Check() cannot be used for this case: it waits for the button to come back, and after a
        // failure it stays disabled.
        Button("btnCheck")->click();
        EXPECT_EVENTUALLY(Line1() == "Something wrong...");
        // Lets events that are still queued run first, so that a late re-enabling of the button
        // would be caught by the next line.
        QCoreApplication::processEvents();
        EXPECT_FALSE(Button("btnCheck")->isEnabled());
    }

    // Presses Download and waits until Check is offered again (the transfer is over).
    void Download() {
        // Only for downloads that really start. When the press starts no transfer, Check is
        // enabled all along and the wait would end at once, proving nothing; tests of that kind
        // click the button themselves.
        Button("btnDownload")->click();
        EXPECT_EVENTUALLY(Button("btnCheck")->isEnabled());
    }

    WebFolders Folders;
    // Needs the folder path at construction, so it must stay declared below Folders.
    HttpServerProcess Server{Folders.Web()};
    std::unique_ptr<SettingsStore> Settings;
    FolderAnswer Picker;
    std::unique_ptr<TMindlarkDownloadForm> Form;

private:
    TBrowseDlg::Chooser FPreviousChooser;
};

TEST_F(VersionWindow, OpensFresh) {
    EXPECT_EQ(Form->windowTitle(), "Mindlark - Checking for newer version");
    EXPECT_EQ(Line2(), "");
    EXPECT_FALSE(DownloadOffered());
    EXPECT_TRUE(Button("btnCheck")->isEnabled());
    // Looked up as plain QObject, so one loop serves both names whatever their classes are.
    for (const char* name : {"PBar1", "BrowseDlg1"})
        EXPECT_NE(Form->findChild<QObject*>(name), nullptr) << name;
}

// The first line names the button with its accelerator underlined, as the button shows it,
// and Alt+H presses the button.
TEST_F(VersionWindow, FirstLineShowsTheCheckButtonsAccelerator) {
    auto* line = Child<QLabel>("LMDLabel1");
    // The document turns markup into characters with formats, so the test compares what is seen on
    // screen and not the tags.
    QTextDocument shown;
    if (line->textFormat() == Qt::RichText)
        shown.setHtml(line->text());
    else
        shown.setPlainText(line->text());
    EXPECT_EQ(shown.toPlainText(), "Press 'Check' button...");
    // In "Press 'Check' button..." the h stands at index 8. The loop looks at 7, 8 and 9, and only
    // 8 may be underlined, so an underline that spreads to a neighbour fails too.
    const int h = static_cast<int>(shown.toPlainText().indexOf("heck"));
    for (int at : {h - 1, h, h + 1}) {
        QTextCursor cursor(&shown);
        cursor.setPosition(at + 1); // the format of the character before the cursor
        EXPECT_EQ(cursor.charFormat().fontUnderline(), at == h) << at;
    }

    Form->activateWindow();
    // Qt delivers a shortcut only in the active window, so the key press must wait for the
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(Form.get(), Qt::Key_H, Qt::AltModifier);
    // A key press animates the button: it is clicked a moment later.
    EXPECT_EVENTUALLY(Line1() == "Checking...");
    // No version file was announced, so the check is bound to fail. As a failure leaves the button
    // disabled as well, this holds even if the check is already over.
    EXPECT_FALSE(Button("btnCheck")->isEnabled());
}

TEST_F(VersionWindow, EveryControlSaysWhatItIsForToAScreenReader) {
    // Primed, so that the Download button shows too.
    Form->Prime("9.9", "mindlark-9.9.tar.gz");
    // The faults are joined into one text and compared with an empty one, so a failure prints the
    // list of them.
    EXPECT_EQ(AccessibilityAudit::Faults(Form.get()).join("\n").toStdString(), "");
    EXPECT_EQ(AccessibilityAudit::NameOf(Button("btnDownload")), "Download...");
}

// One window runs through all cases in order, so each case also shows that nothing of the one
// before it is left: the red of the first two must give way to the normal colour in the third.
TEST_F(VersionWindow, CheckShowsWhatTheVersionFileSays) {
    struct Case {
        const char* what;
        QByteArray file;
        QString line1;
        QString line2;
        bool red;
        bool offered;
    };
    // The cases need a program version above 0.9 and below 1.1. The last two differ only in the
    // offer: an empty file gives an empty version and no download, while "1.1" without a line
    // break also gives an empty version but still offers one.
    const Case cases[] = {
        {"newer", "1.1\r\nmindlark-1.1.tar.gz", "version 1.1 is available",
         "It is newer version...", true, true},
        {"newer, lone LF", "1.1\nmindlark-1.1.tar.gz\n", "version 1.1 is available",
         "It is newer version...", true, true},
        // Not newer still offers the download.
        {"not newer", "0.9\r\nold.tar.gz", "version 0.9 is available", "...leave it alone.", false,
         true},
        {"same", QByteArray(VersionText().c_str()) + "\r\nsame.tar.gz",
         QString::fromStdString("version " + VersionText() + " is available"), "...leave it alone.",
         false, true},
        {"empty file", "", "version  is available", "...leave it alone.", false, false},
        {"no line break", "1.1", "version  is available", "...leave it alone.", false, true},
    };
    // Taken before the first check, while nothing has coloured the label yet.
    const QColor normal = Child<QLabel>("LMDLabel2")->palette().color(QPalette::WindowText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders.Announce(c.file);
        Check();
        EXPECT_EQ(Line1(), c.line1);
        EXPECT_EQ(Line2(), c.line2);
        EXPECT_EQ(Child<QLabel>("LMDLabel2")->palette().color(QPalette::WindowText),
                  c.red ? QColor(Qt::red) : normal);
        EXPECT_EQ(DownloadOffered(), c.offered);
        // The version file is read once and deleted; nothing else is left in the temp folder.
        EXPECT_EQ(Entries(Folders.Tmp()), QStringList());
    }
}

TEST_F(VersionWindow, FailedCheckSaysSomethingWrongAndOffersNoOther) {
    // 404: no version file on the server. An error page is never taken for the file.
    FailedCheck();
    EXPECT_EQ(Line2(), "");
    EXPECT_FALSE(DownloadOffered());
    EXPECT_EQ(Entries(Folders.Tmp()), QStringList());

    // Nothing listening at all.
    Form.reset();
    Open(QStringLiteral("http://127.0.0.1:%1").arg(HttpServerProcess::FreePort()));
    FailedCheck();
    EXPECT_FALSE(DownloadOffered());

    // A window opened afresh checks again.
    Form.reset();
    // The failed windows keep their Check button disabled, so only a new window can show that the
    // server is usable again.
    Open(Server.Url());
    Folders.Announce("1.1\r\nm.tar.gz");
    Check();
    EXPECT_EQ(Line1(), "version 1.1 is available");
}

// A server that takes the connection and never answers: the check ends after the time-out
// without progress, as any other failure does.
TEST_F(VersionWindow, ServerThatNeverAnswersEndsTheCheckAfterTheTimeOut) {
    // A second server beside the fixture's own, which goes on running but is not asked in this
    // test.
    HttpServerProcess silent(QString(), HttpServerProcess::Mode::Silent);
    ASSERT_TRUE(silent.Started());
    Form.reset();
    Open(silent.Url());
    auto* getter = Form->findChild<HttpGetter*>("HTTPGet1");
    // The default is checked before it is shortened: 30 seconds for users, 300 milliseconds here
    // so that the test stays quick.
    EXPECT_EQ(getter->TransferTimeout(), std::chrono::seconds(30));
    getter->SetTransferTimeout(std::chrono::milliseconds(300));
    // Attached before the click, so no signal can be missed. The count of exactly one below shows
    // that a time-out is not reported twice.
    QSignalSpy failed(getter, &HttpGetter::Error);
    Button("btnCheck")->click();
    EXPECT_EVENTUALLY(Line1() == "Something wrong...");
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(getter->IsRunning());
    EXPECT_EQ(Entries(Folders.Tmp()), QStringList());
}

// The version file goes into a folder of this check's own: a name that someone else created
// in the shared temporary folder blocks nothing.
TEST_F(VersionWindow, VersionFileIsFetchedIntoAPrivateFolder) {
    // It is a folder and not a file, so a version file of that name could not be opened for
    // writing in its place.
    ASSERT_TRUE(QDir(Folders.Tmp()).mkdir(QStringLiteral("$mndlk$.vch")));
    QStringList fetched;
    Folders.Announce("1.1\r\nm.tar.gz");
    for (int check = 0; check < 2; ++check) {
        Form.reset();
        Open(Server.Url());
        // The getter belongs to the window, so each newly opened window needs its own connection.
        // It must be made before Check(), during which the signal comes.
        QObject::connect(Form->findChild<HttpGetter*>("HTTPGet1"), &HttpGetter::DoneFile,
                         Form.get(), [&](const QString& fileName) { fetched << fileName; });
        Check();
        EXPECT_EQ(Line1(), "version 1.1 is available");
    }
    ASSERT_EQ(fetched.size(), 2);
    // Two checks, two folders: the name of the private folder is not a fixed one that could be
    // taken beforehand.
    EXPECT_NE(QFileInfo(fetched[0]).absolutePath(), QFileInfo(fetched[1]).absolutePath());
    for (const QString& file : fetched) {
        EXPECT_NE(QFileInfo(file).absolutePath(), QDir(Folders.Tmp()).absolutePath());
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // Only the planted folder is left, so each check has removed its private folder along with the
    // file in it.
    EXPECT_EQ(Entries(Folders.Tmp()), QStringList({"$mndlk$.vch"}));
}

TEST_F(VersionWindow, DownloadSavesTheNamedFileIntoTheChosenFolder) {
    const QByteArray release = RandomBytes(300 * 1024);
    Folders.Publish("mindlark-1.1.tar.gz", release);
    // The trailing line break belongs to no name.
    Folders.Announce("1.1\r\n mindlark-1.1.tar.gz\r\n");
    Check();
    ASSERT_TRUE(DownloadOffered());

    Picker.Folder = Folders.Down();
    // HTTPGet2 carries the release, while the version file comes through HTTPGet1, so this spy
    // sees nothing of the check before.
    QSignalSpy progress(Form->findChild<HttpGetter*>("HTTPGet2"), &HttpGetter::Progress);
    Download();
    EXPECT_EQ(Picker.Calls, 1);
    EXPECT_EQ(Picker.Title, "Select a directory You want downloaded file to be saved...");
    EXPECT_EQ(Line1(), "Download finished.");
    EXPECT_EQ(Line2(), "");
    EXPECT_FALSE(DownloadOffered());
    EXPECT_EQ(Entries(Folders.Down()), QStringList{"mindlark-1.1.tar.gz"});
    EXPECT_EQ(ReadFile(Folders.Down() + "/mindlark-1.1.tar.gz"), release);
    EXPECT_EQ(Settings->ReadRegString(Keys::DownloadRecentInitialDir), Folders.Down());

    // Guards the two lines below, because last() must not be called on an empty list.
    ASSERT_FALSE(progress.isEmpty());
    // The last report must be complete: 307200 bytes received of 307200.
    EXPECT_EQ(progress.last().at(0).toLongLong(), release.size());
    EXPECT_EQ(progress.last().at(1).toLongLong(), release.size());
    const auto* bar = Child<QProgressBar>("PBar1");
    EXPECT_EQ(bar->value(), bar->maximum());
    // Without this the line above would also pass for a bar that was never given a range and
    // stands at 0 of 0.
    EXPECT_GT(bar->maximum(), 0);

    // Again after a new check, the picker cancelled: the folder chosen last in this window is
    // used, it starts in the folder remembered, and the file there is replaced.
    ASSERT_TRUE(WriteFile(Folders.Down() + "/mindlark-1.1.tar.gz", "older copy"));
    // A finished download takes the offer away, so a second one needs a new check first.
    Check();
    Picker.Folder.clear();
    Download();
    // The picker is asked again even though a folder is already known; that folder is only the
    // fallback.
    EXPECT_EQ(Picker.Calls, 2);
    EXPECT_EQ(Picker.InitialDir, Folders.Down());
    EXPECT_EQ(Line1(), "Download finished.");
    EXPECT_EQ(Entries(Folders.Down()), QStringList{"mindlark-1.1.tar.gz"});
    EXPECT_EQ(ReadFile(Folders.Down() + "/mindlark-1.1.tar.gz"), release);
}

// Nothing is announced, so the version and the file name can only come from Prime.
TEST_F(VersionWindow, PrimedWindowDownloadsWithoutACheck) {
    Folders.Publish("m.bin", "release");
    Form->Prime("1.1", "m.bin");
    EXPECT_EQ(Line1(), "version 1.1 is available");
    ASSERT_TRUE(DownloadOffered());
    Picker.Folder = Folders.Down();
    Download();
    EXPECT_EQ(Line1(), "Download finished.");
    EXPECT_EQ(ReadFile(Folders.Down() + "/m.bin"), "release");
}

TEST_F(VersionWindow, NoFolderChosenDownloadsNothing) {
    Folders.Publish("m.bin", "release");
    Folders.Announce("1.1\r\nm.bin");
    Check();
    Button("btnDownload")->click(); // the picker is cancelled and no folder was chosen before
    // The folder is asked for before anything is fetched. A cancelled picker therefore leaves the
    // window as the check left it, with both buttons ready for another try.
    EXPECT_EQ(Picker.Calls, 1);
    EXPECT_EQ(Line1(), "version 1.1 is available");
    EXPECT_TRUE(DownloadOffered());
    EXPECT_TRUE(Button("btnCheck")->isEnabled());
    EXPECT_EQ(Settings->ReadRegString(Keys::DownloadRecentInitialDir), "");
}

TEST_F(VersionWindow, NameThatIsNotAPlainFileNameIsNeverFetched) {
    // The file exists under a plain name, so names such as "../x" that are built around it are the
    // ones put to the test.
    Folders.Publish("x", "payload");
    for (const QByteArray name : {"../x", "a/b", "..", "sub\\x"}) {
        SCOPED_TRACE(name.toStdString());
        Folders.Announce("1.1\r\n" + name);
        Check();
        ASSERT_TRUE(DownloadOffered());
        Picker.Folder = Folders.Down();
        // Clicked directly because the refusal comes at once, without a transfer to wait for.
        Button("btnDownload")->click();
        EXPECT_EQ(Line1(), "Something wrong...");
        EXPECT_FALSE(DownloadOffered());
        // Unlike after a failed check, Check stays enabled, which lets the loop reuse the same
        // window for the next name.
        EXPECT_TRUE(Button("btnCheck")->isEnabled());
    }
    // The name is judged before the picker opens, so the user is never asked for a folder in vain.
    EXPECT_EQ(Picker.Calls, 0);
    EXPECT_EQ(Entries(Folders.Down()), QStringList());
    // The download folder is "down" under Root, so "../x" appended to it would have landed here,
    // outside the folder that the line above inspects.
    EXPECT_FALSE(QFile::exists(Folders.Root.filePath("x")));
}

TEST_F(VersionWindow, FailedDownloadLeavesNothingBehind) {
    // The check itself succeeds, since the version file exists; only the file that it names is
    // absent from the server.
    Folders.Announce("1.1\r\nmissing.tar.gz"); // 404
    Check();
    Picker.Folder = Folders.Down();
    Download();
    EXPECT_EQ(Line1(), "Something wrong...");
    EXPECT_EQ(Line2(), "");
    EXPECT_EQ(Entries(Folders.Down()), QStringList());
}

TEST_F(VersionWindow, CancelDuringDownloadLeavesNoPartialFile) {
    // 24 MiB, so that the transfer is still under way when the first progress report arrives; a
    // small file could be complete by then.
    Folders.Publish("big.bin", RandomBytes(24 * 1024 * 1024));
    Folders.Announce("1.1\r\nbig.bin");
    Check();
    Picker.Folder = Folders.Down();
    auto* getter = Form->findChild<HttpGetter*>("HTTPGet2");
    bool runningAtCancel = false;
    QObject::connect(getter, &HttpGetter::Progress, Form.get(), [&] {
        // Cancel hides the window. Reports that still come after it must neither press the button
        // again nor overwrite the value noted below.
        if (!Form->isVisible())
            return;
        // Has to be read before the click, which ends the transfer.
        runningAtCancel = getter->IsRunning();
        Button("btnCancel")->click();
    });
    // Download() would wait for Check to come back, but here the window closes instead.
    Button("btnDownload")->click();
    EXPECT_EVENTUALLY(!Form->isVisible());
    EXPECT_TRUE(runningAtCancel); // cancelled while the transfer was under way
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    EXPECT_FALSE(getter->IsRunning());
    EXPECT_EQ(Entries(Folders.Down()), QStringList());
}

// The main window's check at start.
class AutomaticCheck : public TrayProgramFixture {
protected:
    AutomaticCheck() : TrayProgramFixture(EncodeDateTime(2024, 5, 15, 12)) {}

    void SetUp() override {
        TrayProgramFixture::SetUp();
        ASSERT_TRUE(Server.Started());
        Write({});
        // Set before Open(), so that the program opened there asks this test's server.
        WebHost = Server.Url();
        Open();
        Form->show();
        Check = new AutomaticVersionCheck(Program->UpdateDialogContext(), Form);
    }

    // Runs the check and waits for its end; the version window, if it opens, is read and
    // closed.
    void Run() {
        // The spy is in place before the start, so even a check that ends at once is counted.
        QSignalSpy finished(Check, &AutomaticVersionCheck::Finished);
        // The question and the version window are modal and open while this function waits. A test
        // must therefore create its ModalAnswerer objects before it calls Run().
        Check->Start();
        EXPECT_EVENTUALLY(finished.count() == 1);
    }

    WebFolders Folders;
    HttpServerProcess Server{Folders.Web()};
    AutomaticVersionCheck* Check = nullptr;
};

TEST_F(AutomaticCheck, YesOpensTheVersionWindowReadyToDownload) {
    Folders.Announce("1.1\r\nmindlark-1.1.tar.gz\r\n");
    ModalAnswerer question(QMessageBox::Yes);
    QString line1;
    bool offered = false;
    bool flagsWhileOpen = false;
    // The dialog may be gone once Run() returns, so what is to be compared is copied into local
    // variables while it is open.
    ModalAnswerer window("MindlarkDownloadForm", [&](QDialog* dialog) {
        line1 = dialog->findChild<QLabel*>("LMDLabel1")->text();
        offered = !dialog->findChild<QPushButton*>("btnDownload")->isHidden();
        // Both flags must be held at this point: the one for the newer version spans the question
        // and the window that follows it, not just the question.
        flagsWhileOpen =
            IsOpen(OpenDialogs::Kind::VersionCheck) && IsOpen(OpenDialogs::Kind::NewerVersion);
        // Ends the modal window; without it the check would never finish and Run() would wait in
        // vain.
        dialog->reject();
    });
    Run();
    EXPECT_TRUE(question.Seen);
    EXPECT_EQ(question.Title, "Mindlark - newer version");
    EXPECT_EQ(question.Text,
              "There is newer version - Mindlark 1.1.\nDo You want to download it now?");
    EXPECT_EQ(question.Icon, QMessageBox::Information);
    // ASSERT, because the values compared below are filled in only if the window was seen.
    ASSERT_TRUE(window.Seen);
    EXPECT_EQ(window.Title, "Mindlark - Checking for newer version");
    EXPECT_EQ(line1, "version 1.1 is available");
    EXPECT_TRUE(offered);
    EXPECT_TRUE(flagsWhileOpen);
    EXPECT_FALSE(IsOpen(OpenDialogs::Kind::VersionCheck));
    EXPECT_FALSE(IsOpen(OpenDialogs::Kind::NewerVersion));
    EXPECT_EQ(Entries(Folders.Tmp()), QStringList());
}

TEST_F(AutomaticCheck, NoDoesNothingMoreAndAMinimizedWindowComesBack) {
    Folders.Announce("1.1\r\nmindlark-1.1.tar.gz");
    Form->showMinimized();
    ModalAnswerer question(QMessageBox::No);
    // No window is expected. This answerer is here to record one that opens by mistake and close
    // it, so that the test fails instead of hanging.
    ModalAnswerer window("MindlarkDownloadForm", [](QDialog* dialog) { dialog->reject(); });
    Run();
    EXPECT_TRUE(question.Seen);
    EXPECT_FALSE(window.Seen);
    EXPECT_FALSE(Form->isMinimized());
    EXPECT_FALSE(IsOpen(OpenDialogs::Kind::NewerVersion));
    EXPECT_EQ(Entries(Folders.Tmp()), QStringList());
}

TEST_F(AutomaticCheck, NothingNewerOrAFailureStaysSilent) {
    // The empty array stands for no version file at all: the first round has an older version, the
    // second a 404.
    for (const QByteArray& file : {QByteArray("0.9\r\nold.tar.gz"), QByteArray()}) {
        if (file.isEmpty())
            QFile::remove(Folders.Web() + "/version"); // 404
        else
            Folders.Announce(file);
        // Each round gets a fresh check object, so the second does not depend on the state in
        // which the first ended.
        Check = new AutomaticVersionCheck(Program->UpdateDialogContext(), Form);
        ModalAnswerer question(QMessageBox::No, 0);
        Run();
        EXPECT_FALSE(question.Seen);
        EXPECT_EQ(Entries(Folders.Tmp()), QStringList());
    }
}

TEST_F(AutomaticCheck, ActionsOpenTheirWindowsAndHoldTheirFlags) {
    bool versionFlag = false;
    QString versionLine;
    ModalAnswerer version("MindlarkDownloadForm", [&](QDialog* dialog) {
        versionFlag = IsOpen(OpenDialogs::Kind::VersionCheck);
        versionLine = dialog->findChild<QLabel*>("LMDLabel1")->text();
        dialog->findChild<QPushButton*>("btnCancel")->click();
    });
    // trigger() returns only after the answerer has closed the modal window, so the results can be
    // compared right away.
    Form->findChild<QAction*>("ActionNewVersion")->trigger();
    EXPECT_TRUE(version.Seen);
    EXPECT_TRUE(versionFlag);
    // The raw label text with its markup. It also shows that a window opened by the action is a
    // fresh one, not primed with a version.
    EXPECT_EQ(versionLine, "Press 'C<u>h</u>eck' button...");
    EXPECT_FALSE(IsOpen(OpenDialogs::Kind::VersionCheck));

    bool aboutFlag = false;
    ModalAnswerer about("MindlarkAboutForm", [&](QDialog* dialog) {
        aboutFlag = IsOpen(OpenDialogs::Kind::About);
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    // A double-click on the logo opens it too.
    QTest::mouseDClick(Form->findChild<QWidget*>("imgLogo"), Qt::LeftButton);
    EXPECT_TRUE(about.Seen);
    EXPECT_EQ(about.Title, "Mindlark - About...");
    EXPECT_TRUE(aboutFlag);
    EXPECT_FALSE(IsOpen(OpenDialogs::Kind::About));
}

TEST_F(AutomaticCheck, TheMainWindowChecksAtStartOnlyWhenAsked) {
    Folders.Announce("1.1\r\nmindlark-1.1.tar.gz");
    for (int asked : {0, 1}) {
        // Set-up has already opened a program. It is closed first because the setting has to be
        // stored before the next start.
        Close();
        Settings->WriteRegInteger(Keys::CheckForNewerVersion, asked);
        ModalAnswerer question(QMessageBox::No, asked ? 10000 : 0);
        WebHost = Server.Url();
        Open();
        Form->show();
        if (asked) {
            EXPECT_EVENTUALLY(question.Seen);
            // The question is seen before it has been dealt with. Waiting for its flag to drop
            // makes sure that the check is over before the folder is inspected and the program
            // closed.
            EXPECT_EVENTUALLY(!IsOpen(OpenDialogs::Kind::NewerVersion));
        } else {
            // Looks for the check object itself, which gives an answer at once; a question that
            // fails to appear could merely be late.
            EXPECT_EQ(Program->findChild<AutomaticVersionCheck*>(), nullptr);
        }
        EXPECT_EQ(Entries(Folders.Tmp()), QStringList()) << asked;
    }
}

// A build without the version check, as the package is: nothing of it in the main window or
// the settings, and no check at start whatever the stored setting says.
class WithoutUpdateCheck : public TrayProgramFixture {
protected:
    WithoutUpdateCheck() : TrayProgramFixture(EncodeDateTime(2024, 5, 15, 12)) {}

    void SetUp() override {
        TrayProgramFixture::SetUp();
        ASSERT_TRUE(Server.Started());
        Folders.Announce("1.1\r\nmindlark-1.1.tar.gz");
        Write({});
        // Switched on here, so that it is the build and not the setting that keeps the check from
        // running. No program is opened yet, because each test first chooses UpdateCheck.
        Settings->WriteRegInteger(Keys::CheckForNewerVersion, 1);
        WebHost = Server.Url();
    }

    // Opens the settings dialog, reads whether the Startup group shows the version box and
    // closes it with OK.
    bool SettingsShowTheVersionBox() {
        bool shown = false;
        ModalAnswerer settings("MindlarkSettingsForm", [&](QDialog* dialog) {
            auto* startup = dialog->findChild<QWidget*>("FStartup");
            auto* box = startup->findChild<QCheckBox*>("LMDCheckBox4");
            // A box that does not exist and one that is hidden both count as not shown. The null
            // test must come first.
            shown = box != nullptr && !box->isHidden();
            // OK and not Cancel, so that the dialog stores its values and a test can see what that
            // does to the hidden setting.
            dialog->findChild<QPushButton*>("btnOK")->click();
        });
        Form->findChild<QAction*>("ActionSettings")->trigger();
        EXPECT_TRUE(settings.Seen);
        return shown;
    }

    // Separators have no text and appear as empty strings, which is why the expected tray menu
    // below contains "" twice.
    static QStringList Texts(const QList<QAction*>& actions) {
        QStringList texts;
        for (const QAction* action : actions)
            texts << action->text();
        return texts;
    }

    WebFolders Folders;
    HttpServerProcess Server{Folders.Web()};
};

TEST_F(WithoutUpdateCheck, TheWindowHasNoVersionCommandAndChecksNothingAtStart) {
    // The round with the check comes first as a control: it proves that these names and texts find
    // the commands, so their absence in the second round means something.
    for (const bool offered : {true, false}) {
        Close();
        UpdateCheck = offered;
        ModalAnswerer question(QMessageBox::No, offered ? 10000 : 0);
        Open();
        Form->show();
        QMenu* tray = Program->Tray().Menu();
        const QStringList bar = Texts(Form->findChild<QToolBar*>("tbOthers")->actions());
        if (offered) {
            EXPECT_NE(Form->findChild<QAction*>("ActionNewVersion"), nullptr);
            EXPECT_NE(tray->findChild<QAction*>("MnuItmCheckVersion"), nullptr);
            EXPECT_TRUE(bar.contains("&Get newer version..."));
            EXPECT_EVENTUALLY(question.Seen);
            EXPECT_EVENTUALLY(!IsOpen(OpenDialogs::Kind::NewerVersion));
            continue;
        }
        EXPECT_EQ(Form->findChild<QAction*>("ActionNewVersion"), nullptr);
        EXPECT_EQ(tray->findChild<QAction*>("MnuItmCheckVersion"), nullptr);
        EXPECT_FALSE(bar.contains("&Get newer version..."));
        // The whole menu is compared, so a separator left behind by the missing command would show
        // as an extra "".
        EXPECT_EQ(Texts(tray->actions()),
                  QStringList({"&Show", "", "&Settings...", "&About...", "", "&Exit"}));
        EXPECT_EQ(Program->findChild<AutomaticVersionCheck*>(), nullptr);
        EXPECT_EQ(Entries(Folders.Tmp()), QStringList());
        // The tray menu still opens, its items enabled as before.
        emit tray->aboutToShow();
        EXPECT_TRUE(tray->findChild<QAction*>("MnuItmAbout")->isEnabled());
    }
}

TEST_F(WithoutUpdateCheck, TheSettingsShowNoVersionBoxAndKeepItsValue) {
    // A control round again: the box must be found where it belongs before its absence can count.
    UpdateCheck = true;
    Settings->WriteRegInteger(Keys::CheckForNewerVersion, 0);
    Open();
    EXPECT_TRUE(SettingsShowTheVersionBox());
    Close();

    UpdateCheck = false;
    Settings->WriteRegInteger(Keys::CheckForNewerVersion, 1);
    Open();
    EXPECT_FALSE(SettingsShowTheVersionBox());
    // The stored 1 must survive the OK button. A dialog that saved the absent box as unticked
    // would have written 0.
    EXPECT_EQ(Settings->ReadRegInteger(Keys::CheckForNewerVersion), 1);
}

class AboutWindow : public testing::Test {
protected:
    QTemporaryDir Dir;
    // Takes its path from Dir, so it must stay declared below it.
    SettingsStore Settings{Dir.filePath("settings.ini"), QSettings::IniFormat};
};

// Only the first blank separates: "Mindlark 2.0 rc 1" gives "2.0 rc 1", and the later blanks
// remain. The last case ties the real title to VersionText(), so the two cannot drift apart
// unnoticed.
TEST_F(AboutWindow, VersionLabelIsTheTitleAfterItsFirstBlank) {
    struct Case {
        QString title;
        QString label;
    };
    const Case cases[] = {
        {"Mindlark 2.0 rc 1", "version 2.0 rc 1"},
        {"Mindlark", "version Mindlark"}, // no blank: the whole title
        {QString::fromUtf8(ApplicationTitle), QString::fromStdString("version " + VersionText())},
    };
    for (const Case& c : cases) {
        TMindlarkAboutForm form(Settings, nullptr, c.title);
        EXPECT_EQ(form.findChild<QLabel*>("lblVer")->text(), c.label) << c.title.toStdString();
    }
}

TEST_F(AboutWindow, ShowsItsTextsLinksAndACentredLogo) {
    TMindlarkAboutForm form(Settings);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Mindlark - About...");
    auto text = [&](const char* name) { return form.findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(text("LMDLabel10"), "\"Keep in mind: this program doesn't think insteed of You...\"");
    EXPECT_EQ(text("LMDLabel1"), "Mindlark");
    EXPECT_EQ(text("LMDLabel6"), QString::fromUtf8(AuthorName));
    EXPECT_TRUE(text("LMDLabel8").contains(QStringLiteral("href=\"%1\"").arg(MakerUrl)));
    EXPECT_TRUE(text("LMDLabel9").contains(QStringLiteral("href=\"mailto:%1\"").arg(MakerEmail)));
    EXPECT_TRUE(form.findChild<QLabel*>("LMDLabel8")->openExternalLinks());
    EXPECT_EQ(form.size(), QSize(430, 250));

    const auto* panel = form.findChild<QWidget*>("Panel1");
    const auto* logo = form.findChild<QLabel*>("Image1");
    // An empty label could be centred just as well, so the picture has to be there before its
    // position says anything.
    ASSERT_FALSE(logo->pixmap().isNull());
    // The logo's geometry is in its parent's coordinates, so it can be compared with the panel's
    // own rectangle only while the logo sits directly in the panel. One pixel is allowed because
    // centres are whole numbers: in a panel 200 wide the centre is 99, and a logo 101 wide placed
    // at 50 has its centre at 100.
    EXPECT_LE(std::abs(logo->geometry().center().x() - panel->rect().center().x()), 1);
    EXPECT_LE(std::abs(logo->geometry().center().y() - panel->rect().center().y()), 1);
}

} // namespace

TEST_F(AboutWindow, EveryControlSaysWhatItIsForToAScreenReader) {
    TMindlarkAboutForm form(Settings);
    form.show();
    EXPECT_EQ(AccessibilityAudit::Faults(&form).join("\n").toStdString(), "");
    // The labels contain links as markup, so a screen reader needs a plain name in place of the
    // text.
    EXPECT_EQ(AccessibilityAudit::NameOf(form.findChild<QLabel*>("LMDLabel8")), "Web site");
    EXPECT_EQ(AccessibilityAudit::NameOf(form.findChild<QLabel*>("LMDLabel9")), "E-mail address");
}
