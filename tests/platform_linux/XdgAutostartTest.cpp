// The XDG autostart entry, in a temporary XDG_CONFIG_HOME.
#include "XdgAutostart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Writes, reads back and removes the autostart entry against a real file in a temporary folder.
// The fixture points XDG_CONFIG_HOME at that folder before each test and puts the old value back
// afterwards. Autostart is built before SetUp changes the variable, so these tests also need the
// path to be looked up at each call and not kept from construction. Tests that register compare
// either the raw text, through EntryText, or what RegisteredProgram makes of it.
class XdgAutostartEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Home.isValid());
        FOldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", Home.path().toLocal8Bit());
    }
    // A variable that was unset before comes back set but empty, which the XDG specification
    // treats the same way.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", FOldConfigHome); }

    QString EntryText() const {
        // An entry that cannot be opened gives an empty text, so a missing file fails the
        // comparison in the test that asked.
        QFile file(Home.filePath("autostart/mindlark.desktop"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir Home;
    XdgAutostart Autostart;

private:
    QByteArray FOldConfigHome;
};

TEST_F(XdgAutostartEntry, EntryLivesInTheConfigHomesAutostartFolder) {
    EXPECT_EQ(XdgAutostart::EntryPath(), Home.filePath("autostart/mindlark.desktop"));
    EXPECT_EQ(Autostart.RegisteredProgram(), "");
}

TEST_F(XdgAutostartEntry, RegisterCreatesTheFolderAndAFullEntry) {
    QString error;
    ASSERT_TRUE(Autostart.Register("/opt/mindlark/bin/mindlark", &error)) << error.toStdString();
    const QString text = EntryText();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    // The closing newline pins the end of each value: "Icon=mindlark.png" would not pass for
    // "Icon=mindlark".
    for (const char* line :
         {"Type=Application\n", "Name=Mindlark\n", "Icon=mindlark\n",
          "Exec=\"/opt/mindlark/bin/mindlark\"\n", "X-GNOME-Autostart-enabled=true\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_EQ(Autostart.RegisteredProgram(), "/opt/mindlark/bin/mindlark");
}

TEST_F(XdgAutostartEntry, AwkwardPathsRoundTrip) {
    // Each path carries characters that the Exec format treats specially, or letters outside
    // ASCII. All go through the same entry file, so each Register also has to replace the entry
    // before it.
    for (const QString& path :
         {QStringLiteral("/home/ann/My Programs/mindlark"), QStringLiteral("/tmp/a\"b/mind`lark"),
          QStringLiteral("/tmp/$HOME/100%/x%%y"), QStringLiteral("/tmp/back\\slash/mindlark"),
          QStringLiteral("/tmp/zażółć/mindlark")}) {
        ASSERT_TRUE(Autostart.Register(path, nullptr)) << path.toStdString();
        EXPECT_EQ(Autostart.RegisteredProgram(), path) << EntryText().toStdString();
    }
}

TEST_F(XdgAutostartEntry, TheEntryStartsTheProgramOnThisRunsDataFolder) {
    const QStringList onFolder = {"--data-dir", "/home/ann/My \"tasks\" 100%$"};
    XdgAutostart withFolder(onFolder);
    ASSERT_TRUE(withFolder.Register("/opt/mindlark", nullptr));
    // In the file a quote inside the folder reads \\": quoting puts one backslash before it, and
    // the string escape doubles that backslash. The dollar becomes \\$ in the same way, and the
    // percent sign is doubled.
    EXPECT_TRUE(EntryText().contains(
        "Exec=\"/opt/mindlark\" --data-dir \"/home/ann/My \\\\\"tasks\\\\\" 100%%\\\\$\"\n"))
        << EntryText().toStdString();
    // Cuts the value out still escaped, as it stands in the file, so that ArgumentsOfExec has to
    // undo both escapes itself.
    const QString exec = EntryText().section("Exec=", 1).section('\n', 0, 0);
    EXPECT_EQ(XdgAutostart::ArgumentsOfExec(exec), QStringList({"/opt/mindlark"}) + onFolder);
    EXPECT_EQ(withFolder.RegisteredProgram(), "/opt/mindlark");
    // A run on another folder (or on the default one) must write its own entry.
    EXPECT_EQ(Autostart.RegisteredProgram(), "");
    EXPECT_EQ(XdgAutostart({"--data-dir", "/elsewhere"}).RegisteredProgram(), "");
}

TEST_F(XdgAutostartEntry, ExecValueQuotesAndEscapesAsTheFormatWants) {
    EXPECT_EQ(XdgAutostart::ExecValue("/a b/c"), "\"/a b/c\"");
    EXPECT_EQ(XdgAutostart::ExecValue("/a\"$`/c"), "\"/a\\\\\"\\\\$\\\\`/c\"");
    // The quoting escape, then the string escape: four backslashes for one.
    EXPECT_EQ(XdgAutostart::ExecValue("/a\\b"), "\"/a\\\\\\\\b\"");
    // A single percent sign would start a field code such as %U.
    EXPECT_EQ(XdgAutostart::ExecValue("/50%"), "\"/50%%\"");
}

TEST_F(XdgAutostartEntry, ProgramOfExecReadsEntriesWrittenByOthers) {
    EXPECT_EQ(XdgAutostart::ProgramOfExec("/usr/bin/mindlark --minimized"), "/usr/bin/mindlark");
    EXPECT_EQ(XdgAutostart::ProgramOfExec("\"/a b/mindlark\" %U"), "/a b/mindlark");
    // The \s is the desktop format's string escape for a space, undone before the quotes are read.
    EXPECT_EQ(XdgAutostart::ProgramOfExec("\"/a\\sb\" -x"), "/a b");
    // A quote that never closes gives no program at all, not the part read so far.
    EXPECT_EQ(XdgAutostart::ProgramOfExec("\"/unterminated"), "");
    EXPECT_EQ(XdgAutostart::ProgramOfExec(""), "");
}

TEST_F(XdgAutostartEntry, UnregisterRemovesTheEntryAndToleratesItsAbsence) {
    Autostart.Unregister(); // neither folder nor entry
    // Removing an entry that is not there must not create its folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(Home.filePath("autostart")));
    ASSERT_TRUE(Autostart.Register("/usr/bin/mindlark", nullptr));
    Autostart.Unregister();
    EXPECT_FALSE(QFileInfo::exists(XdgAutostart::EntryPath()));
    EXPECT_EQ(Autostart.RegisteredProgram(), "");
    Autostart.Unregister(); // the folder stays, the entry is gone
}

TEST_F(XdgAutostartEntry, RegisterReportsAFolderThatCannotBeMade) {
    // A plain file under the folder's name makes the creation fail whatever rights the test runs
    // with, which a read-only folder would not do for root.
    QFile blocker(Home.filePath("autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    QString error;
    EXPECT_FALSE(Autostart.Register("/usr/bin/mindlark", &error));
    EXPECT_TRUE(error.contains("autostart")) << error.toStdString();
}

} // namespace
