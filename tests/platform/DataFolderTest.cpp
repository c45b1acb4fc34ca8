/*
 * Checks which folder is chosen for the program's data: a given option first, then the
 * executable's folder if it is writable and outside /usr, and otherwise the user's folder.
 * Everything but the system paths lives in a temporary folder, and expected results end in exactly
 * one slash.
 */
#include "DataFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Only the portable folder is created in SetUp; the user folder is left out so that tests can see
// it being created.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(portable));
    }

    QTemporaryDir root;
    // Members are initialized in the order of declaration, so root has to stay above the two paths
    // built from it.
    const QString portable = root.filePath(QStringLiteral("portable"));
    const QString user = root.filePath(QStringLiteral("share/Mindlark"));
};

TEST_F(DataFolderTest, ChoosesOptionThenPortableFolderThenUserFolder) {
    // A link outside /usr that leads into it, which shows that the link's target counts and not
    // its spelling.
    const QString usrLink = root.filePath(QStringLiteral("bin-link"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin"), usrLink));

    struct Case {
        const char* what;
        QString option, exeDir, expected;
    };
    const Case cases[] = {
        {"option", "/srv/tasks", portable, "/srv/tasks/"},
        {"option with slash", "/srv/tasks/", "", "/srv/tasks/"},
        {"writable executable folder", "", portable, portable + "/"},
        {"writable folder with slash", "", portable + "/", portable + "/"},
        {"system install", "", "/usr/bin", user + "/"},
        {"system install root", "", "/usr", user + "/"},
        {"link into /usr", "", usrLink, user + "/"},
        {"missing executable folder", "", root.filePath(QStringLiteral("gone")), user + "/"},
        {"executable folder is a file", "", usrLink + "/ls", user + "/"},
        {"no executable folder", "", "", user + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseDataFolder(c.option, c.exeDir, user), c.expected);
    }
    EXPECT_TRUE(QFileInfo(user).isDir()) << "the user folder is created when chosen";
}

TEST_F(DataFolderTest, ReadOnlyExecutableFolderFallsBackToUserFolder) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write to any folder";
    // Reading and entering stay allowed, so the missing write permission alone decides.
    ASSERT_TRUE(QFile::setPermissions(portable, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(ChooseDataFolder(QString(), portable, user), user + "/");
    QFile::setPermissions(portable,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(DataFolderTest, GetAppDirUsesOptionOrPerUserDataFolder) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // With this base, the per-user data folder is share/Mindlark, the same path as user.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("share"))));

    EXPECT_EQ(GetAppDir(QStringLiteral("/srv/tasks")), QStringLiteral("/srv/tasks/"));
    // Without an application object there is no executable folder to use.
    EXPECT_EQ(GetAppDir(), user + "/");
    EXPECT_TRUE(QFileInfo(user).isDir());

    qputenv("XDG_DATA_HOME", saved);
}

} // namespace
