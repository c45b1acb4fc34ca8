/*
 * Checks how SettingsStore, its Reader and the TSettings group accessor read and write settings,
 * by table key or by subkey and name. A global environment first points the XDG folders at a
 * temporary place, and the fixture empties the configuration folder before and after its tests, so
 * they start from a fresh profile. Values written through one route are read back through another,
 * such as a second QSettings on the same file. Throughout, reads fall back to defaults without
 * creating anything, and a write that cannot be stored returns false.
 */
#include "SettingsStore.h"
#include "SettingsKeys.h"
#include "TSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <set>
#include <string>
#include <utility>

#include <sys/stat.h>

namespace {

// QSettings fixes the user's configuration folder at its first use, so the private
// folders are put in place before any test runs.
class PrivateProfile : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(FRoot.filePath(QStringLiteral("data"))));
    }

    static QString ConfigHome() { return FRoot.filePath(QStringLiteral("config")); }

private:
    // Static, so the folder lasts until the program ends and is removed with its contents then.
    static inline QTemporaryDir FRoot;
};

// The variable exists for its initializer, which registers the environment before main runs. gtest
// takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const Profile =
    ::testing::AddGlobalTestEnvironment(new PrivateProfile);

// A string_view need not end in a null character, so its size is passed along.
QString Text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Leaves an existing but empty configuration folder, so that a later listing shows just what
    // the test itself caused.
    void SetUp() override {
        QDir config(PrivateProfile::ConfigHome());
        QFile::remove(config.filePath(SettingsStore::OrganizationName)); // a blocking file
        config.removeRecursively();
        ASSERT_TRUE(QDir().mkpath(config.path()));
    }
    void TearDown() override { SetUp(); }

    // Hidden entries count too. Subfolders are not searched, but a subfolder would itself be
    // listed.
    static QStringList ConfigFolderContents() {
        return QDir(PrivateProfile::ConfigHome())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Constructed before SetUp runs, and anew for each test.
    SettingsStore store;
};

TEST(SettingsKeys, EveryKeyIsListedOnceWithItsOwnName) {
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const SettingKey& key : Keys::AllSettingKeys()) {
        EXPECT_FALSE(key.name.empty());
        // A key is identified by subkey and name together, so the same name may occur under
        // several lists. insert() reports false in second for a repeated pair.
        EXPECT_TRUE(seen.insert({key.subkey, key.name}).second)
            << key.subkey << "\\" << key.name << " is listed twice";
        // An integer key has to bring a default; text keys may go without.
        if (!key.hasDefault) {
            EXPECT_EQ(key.type, SettingType::String) << key.name;
        }
    }
    // The per-list keys and one width per column of each list are part of the table.
    EXPECT_TRUE(seen.count({"Common\\Hot", "Grid lines"}));
    EXPECT_TRUE(seen.count({"Common\\Trash", "Text"}));
    EXPECT_TRUE(seen.count({"Common\\All", "Activation"}));
    EXPECT_EQ(Keys::ColumnWidthKey(Keys::TrashList, 3).name, "Text");
    EXPECT_EQ(Keys::BandWidthKey(2).name, "Band2Width");
}

TEST_F(SettingsStoreTest, FreshProfileReadsEveryDefaultAndCreatesNothing) {
    for (const SettingKey& key : Keys::AllSettingKeys()) {
        SCOPED_TRACE(std::string(key.subkey) + "\\" + std::string(key.name));
        if (key.type == SettingType::Integer) {
            // An integer key can be read as text as well, and then gives its default in decimal:
            // 128 would read as "128".
            EXPECT_EQ(store.ReadRegInteger(key), key.defaultInteger);
            EXPECT_EQ(store.ReadRegString(key), QString::number(key.defaultInteger));
        } else {
            EXPECT_EQ(store.ReadRegString(key), Text(key.defaultText));
        }
    }
    // A name outside the table has no default of its own, so the caller's is returned.
    EXPECT_EQ(store.ReadRegInteger(Text(Keys::OthersGroup), QStringLiteral("Nope"), -3), -3);
    EXPECT_EQ(
        store.ReadRegString(Text(Keys::CommonKey), QStringLiteral("Nope"), QStringLiteral("x")),
        QStringLiteral("x"));

    TSettings startup(store, Keys::StartupGroup);
    EXPECT_EQ(startup.ReadString(Keys::RunMinimized), QStringLiteral("0"));
    EXPECT_EQ(startup.ReadInteger(Keys::RunMinimized), 0);

    // Comes last, so that it covers the reads above: none of them may leave a file or folder
    // behind.
    EXPECT_EQ(ConfigFolderContents(), QStringList());
}

TEST_F(SettingsStoreTest, NativeStoreBelongsToTheOrganizationAndApplication) {
    EXPECT_EQ(QDir::cleanPath(store.Location()),
              QDir(PrivateProfile::ConfigHome())
                  .filePath(QStringLiteral("Quillon's Software/Mindlark.conf")));
}

TEST_F(SettingsStoreTest, ValuesRoundTrip) {
    // Through the subkey-and-name calls, with the paths of the key table.
    struct Case {
        const SettingKey& key;
        // Its type picks the calls used below: an int goes through the integer pair, a QString
        // through the string pair.
        QVariant value; // int or QString
    };
    // Includes a negative number, an empty string, commas, backslashes, quotation marks, a
    // semicolon and non-ASCII letters, which an INI file has to escape or quote to keep intact.
    const Case cases[] = {
        {Keys::RunMinimized, 1},
        {Keys::Band2Width, -403},
        {Keys::LastGroup, 4},
        {Keys::HotList.GridLines, QStringLiteral("0")},
        {Keys::MainWindow, QStringLiteral("200,0,1,10,20,630,460")},
        {Keys::AllList.Font, QStringLiteral("Tahoma,8,clWindowText,1,0,0,0")},
        {Keys::FavouriteSound, QStringLiteral("C:\\Sounds\\gong.wav")},
        {Keys::DefTaskPeriod, QStringLiteral("1 day")},
        {Keys::SMSAddress, QString()},
        {Keys::SoundRecentDir, QStringLiteral("/home/zażółć/@sounds; \"x\" = y")},
    };
    for (const Case& c : cases) {
        const QString subkey = Text(c.key.subkey), name = Text(c.key.name);
        SCOPED_TRACE((subkey + "\\" + name).toStdString());
        if (c.value.metaType().id() == QMetaType::Int) {
            EXPECT_TRUE(store.WriteRegInteger(subkey, name, c.value.toInt()));
            // The fallback 12345, like "default" below, is not among the stored values, so a lost
            // value cannot pass for a kept one. The empty address must likewise read as empty and
            // not as the fallback.
            EXPECT_EQ(store.ReadRegInteger(subkey, name, 12345), c.value.toInt());
        } else {
            EXPECT_TRUE(store.WriteRegString(subkey, name, c.value.toString()));
            EXPECT_EQ(store.ReadRegString(subkey, name, QStringLiteral("default")),
                      c.value.toString());
        }
    }

    // Backslash-separated subkeys become nested groups of the store.
    QSettings raw(store.Location(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Settings/Startup/RunMinimized")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("Common/Hot/Grid lines")).toString(), QStringLiteral("0"));
}

TEST_F(SettingsStoreTest, TableKeysWriteTheirType) {
    EXPECT_TRUE(store.WriteRegInteger(Keys::MinimizeToTray, 1));
    EXPECT_EQ(store.ReadRegInteger(Keys::MinimizeToTray), 1);

    // Appearance values are kept as text, numbers included.
    EXPECT_TRUE(store.WriteRegInteger(Keys::HotList.Style, 0));
    EXPECT_EQ(store.ReadRegInteger(Keys::HotList.Style), 0);
    EXPECT_EQ(store.ReadRegString(Keys::HotList.Style), QStringLiteral("0"));
    EXPECT_TRUE(store.WriteRegString(Keys::ActivePage, QStringLiteral("Trash")));
    EXPECT_EQ(store.ReadRegString(Keys::ActivePage), QStringLiteral("Trash"));

    QSettings raw(store.Location(), QSettings::IniFormat);
    // Style was written through the integer call, yet the value held must be a string.
    EXPECT_EQ(raw.value(QStringLiteral("Common/Hot/Style")).metaType().id(), QMetaType::QString);
}

// A value the store already holds is not written again: each write replaces the file.
TEST_F(SettingsStoreTest, AnUnchangedValueLeavesTheFileAsItIs) {
    // A rewrite is a new file in the old one's place: another inode, made at another moment.
    const auto fileId = [&] {
        struct stat info {};
        // No file gives an empty string, which the check after the first writes rules out.
        if (::stat(QFile::encodeName(store.Location()).constData(), &info) != 0)
            return std::string();
        // The change time is included because an inode number can be used again once the old file
        // is gone. The result is compared for equality and nothing else.
        return std::to_string(info.st_ino) + "/" + std::to_string(info.st_ctim.tv_sec) + "." +
               std::to_string(info.st_ctim.tv_nsec);
    };
    // These four cover an integer, a text, an integer kept as text and an empty string; the same
    // four are then repeated and must leave the file alone.
    ASSERT_TRUE(store.WriteRegInteger(Keys::MinimizeToTray, 1));
    ASSERT_TRUE(store.WriteRegString(Keys::MainWindow, QStringLiteral("200,0,1,10,20,630,460")));
    ASSERT_TRUE(store.WriteRegInteger(Keys::HotList.Style, 2)); // kept as text
    ASSERT_TRUE(store.WriteRegString(Keys::SMSAddress, QString()));
    const std::string written = fileId();
    ASSERT_FALSE(written.empty());

    EXPECT_TRUE(store.WriteRegInteger(Keys::MinimizeToTray, 1));
    EXPECT_TRUE(store.WriteRegString(Keys::MainWindow, QStringLiteral("200,0,1,10,20,630,460")));
    EXPECT_TRUE(store.WriteRegInteger(Keys::HotList.Style, 2));
    EXPECT_TRUE(store.WriteRegString(Keys::SMSAddress, QString()));
    EXPECT_EQ(fileId(), written);

    // The same for values read back from the file, where every value is text.
    {
        // Puts the same bytes into a new file. MinimizeToTray is now the text "1" there, and
        // writing the integer 1 must still count as no change. The block ends before the next
        // fileId call so that the buffered bytes are flushed first.
        QFile file(store.Location());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(file.remove());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const std::string handWritten = fileId();
    EXPECT_TRUE(store.WriteRegInteger(Keys::MinimizeToTray, 1));
    EXPECT_TRUE(store.WriteRegString(Keys::MainWindow, QStringLiteral("200,0,1,10,20,630,460")));
    EXPECT_EQ(fileId(), handWritten);

    // Any change is written, whichever call makes it.
    EXPECT_TRUE(store.WriteRegInteger(Keys::MinimizeToTray, 0));
    EXPECT_NE(fileId(), handWritten);
    EXPECT_EQ(store.ReadRegInteger(Keys::MinimizeToTray), 0);
    // Taken again after the integer write, so that the next comparison shows the effect of the
    // string write alone.
    const std::string changed = fileId();
    EXPECT_TRUE(store.WriteRegString(Keys::SMSAddress, QStringLiteral("a@b")));
    EXPECT_NE(fileId(), changed);
    EXPECT_EQ(store.ReadRegString(Keys::SMSAddress), QStringLiteral("a@b"));
}

TEST_F(SettingsStoreTest, ValueOfAnotherTypeReadsAsTheDefault) {
    ASSERT_TRUE(store.WriteRegString(Keys::RunMinimized, QStringLiteral("abc")));
    EXPECT_EQ(store.ReadRegInteger(Keys::RunMinimized), 0);
    // Passing 7 tells the fallback apart from a conversion of "abc" to 0, which the check above
    // could not.
    EXPECT_EQ(
        store.ReadRegInteger(Text(Keys::RunMinimized.subkey), Text(Keys::RunMinimized.name), 7), 7);

    ASSERT_TRUE(store.WriteRegString(Keys::Band0Width, QStringLiteral("12px")));
    // The number in front of "12px" is not picked out: the whole text must be a number, or the
    // default 128 is used.
    EXPECT_EQ(store.ReadRegInteger(Keys::Band0Width), 128);

    // A number written as text is the same line in an INI file, and reads as the number.
    ASSERT_TRUE(store.WriteRegString(Keys::Band1Width, QStringLiteral("80")));
    EXPECT_EQ(store.ReadRegInteger(Keys::Band1Width), 80);

    // Through the group accessor too.
    TSettings startup(store, Keys::StartupGroup);
    EXPECT_EQ(startup.ReadInteger(Keys::RunMinimized), 0);
}

TEST_F(SettingsStoreTest, HandEditedListValueReadsAsText) {
    // An unquoted comma makes the INI reader split the value into a list.
    QFile file(store.Location());
    // Nothing has been written through the store yet, so its folder has to be made before the file
    // can be opened.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Common]\nMainWindow=200,0,1,10,20,630,460\nBand0Width=1,2\n");
    file.close();

    // The list is joined with commas again, which restores the line as it was typed.
    EXPECT_EQ(store.ReadRegString(Keys::MainWindow), QStringLiteral("200,0,1,10,20,630,460"));
    // "1,2" is a list of two and not a number, so the default 128 applies.
    EXPECT_EQ(store.ReadRegInteger(Keys::Band0Width), 128);
}

TEST_F(SettingsStoreTest, WriteToAnUnwritableStoreReturnsFalse) {
    // Permissions do not stop root, so put a file where the store's folder belongs.
    QFile blocker(QDir(PrivateProfile::ConfigHome()).filePath(SettingsStore::OrganizationName));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(store.WriteRegInteger(Keys::ConfirmExit, 1));
    EXPECT_FALSE(store.WriteRegString(Keys::SMSAddress, QStringLiteral("a@b")));
    // The value that could not be stored must not linger in memory: the read gives the default 0
    // and not the 1 just passed in.
    EXPECT_EQ(store.ReadRegInteger(Keys::ConfirmExit), 0);

    TSettings tray(store, Keys::TrayGroup);
    EXPECT_FALSE(tray.WriteInteger(Keys::MinimizeToTray, 1));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile notAFolder(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // The path runs through a regular file as if it were a folder, so neither the folder nor the
    // settings file can be created.
    SettingsStore inFile(dir.filePath(QStringLiteral("file/settings.ini")), QSettings::IniFormat);
    EXPECT_FALSE(
        inFile.WriteRegString(QStringLiteral("Main"), QStringLiteral("X"), QStringLiteral("y")));
}

TEST_F(SettingsStoreTest, GroupAccessorWorksOnItsGroupKey) {
    TSettings sms(store, Keys::SMSGroup);
    // The accessor reports a full registry-style path, although its values are found in the store
    // under the shorter subkeys of the key table.
    EXPECT_EQ(sms.KeyPath(),
              QStringLiteral("SOFTWARE\\Quillon's Software\\Mindlark\\Settings\\SMS"));

    EXPECT_TRUE(sms.WriteString(Keys::PhoneNumber, QStringLiteral("600100200")));
    EXPECT_TRUE(sms.WriteInteger(Keys::UseSMTP, 1));
    EXPECT_EQ(store.ReadRegString(Keys::PhoneNumber), QStringLiteral("600100200"));
    EXPECT_EQ(store.ReadRegInteger(Keys::UseSMTP), 1);
    EXPECT_EQ(sms.ReadString(Keys::PhoneNumber), QStringLiteral("600100200"));
    EXPECT_EQ(sms.ReadInteger(Keys::UseSMTP), 1);

    // Another group neither sees nor writes it.
    TSettings tray(store, Keys::TrayGroup);
    // The store holds 1 at this point, but the key belongs to another group, so the accessor
    // answers with the default 0.
    EXPECT_EQ(tray.ReadInteger(Keys::UseSMTP), 0);
    EXPECT_EQ(tray.ReadString(Keys::PhoneNumber), QString());
    // A write with a foreign key is refused, and the two reads at the end confirm that the stored
    // values did not change.
    EXPECT_FALSE(tray.WriteInteger(Keys::UseSMTP, 0));
    EXPECT_FALSE(tray.WriteString(Keys::PhoneNumber, QStringLiteral("1")));
    EXPECT_EQ(store.ReadRegInteger(Keys::UseSMTP), 1);
    EXPECT_EQ(store.ReadRegString(Keys::PhoneNumber), QStringLiteral("600100200"));
}

// A burst of reads through one opening gives what reading each value on its own gives:
// stored values, defaults, the decimal text of an integer key, text for a hand-edited list,
// the default for a value of another type.
TEST_F(SettingsStoreTest, AReaderReadsAsTheStoreReads) {
    {
        // The inner block ends this reader before the folder is checked, so its closing is covered
        // as well as its reads.
        const SettingsStore::Reader fresh(store);
        EXPECT_EQ(fresh.ReadRegInteger(Keys::TabsPos), 2);
        EXPECT_EQ(fresh.ReadRegString(Keys::ActivePage), store.ReadRegString(Keys::ActivePage));
    }
    EXPECT_EQ(ConfigFolderContents(), QStringList()) << "a reader created the store";

    ASSERT_TRUE(store.WriteRegInteger(Keys::TabsPos, 1));
    ASSERT_TRUE(store.WriteRegString(Keys::ActivePage, QStringLiteral("Trash")));
    ASSERT_TRUE(store.WriteRegString(Keys::RunMinimized, QStringLiteral("abc")));
    ASSERT_TRUE(store.WriteRegString(Keys::Band1Width, QStringLiteral("80")));
    // The temporary QSettings saves when it is destroyed at the end of the statement. It stores a
    // list, as a hand-edited line with bare commas would be read.
    QSettings(store.Location(), QSettings::IniFormat)
        .setValue(QStringLiteral("Common/MainWindow"),
                  QStringList{QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("1")});

    // Opened after the writes above, so that it starts from the finished file.
    const SettingsStore::Reader reader(store);
    // The keys stand for the different cases: stored integer and text, text that is no number, a
    // number kept as text, a list, and two values that were not stored.
    for (const SettingKey* key :
         {&Keys::TabsPos, &Keys::ActivePage, &Keys::RunMinimized, &Keys::Band1Width,
          &Keys::Band0Width, &Keys::MainWindow, &Keys::ConfirmExit}) {
        SCOPED_TRACE(Text(key->name).toStdString());
        EXPECT_EQ(reader.ReadRegInteger(*key), store.ReadRegInteger(*key));
        EXPECT_EQ(reader.ReadRegString(*key), store.ReadRegString(*key));
    }
    // Fixed results, because the loop alone would also pass if reader and store gave the same
    // wrong answer.
    EXPECT_EQ(reader.ReadRegString(Keys::TabsPos), QStringLiteral("1"));
    EXPECT_EQ(reader.ReadRegString(Keys::MainWindow), QStringLiteral("200,0,1"));
}

TEST_F(SettingsStoreTest, ExplicitFileStoreKeepsItsValues) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder "sub" does not exist yet; reading must leave it so, and the first write has to
    // create it.
    const QString path = dir.filePath(QStringLiteral("sub/settings.ini"));
    SettingsStore inFile(path, QSettings::IniFormat);
    EXPECT_EQ(inFile.ReadRegInteger(Keys::TabsPos), 2);
    EXPECT_FALSE(QFile::exists(path));

    EXPECT_TRUE(inFile.WriteRegInteger(Keys::TabsPos, 1));
    // A second store object on the same path sees the value, so it does not live in the first
    // object alone.
    EXPECT_EQ(SettingsStore(path, QSettings::IniFormat).ReadRegInteger(Keys::TabsPos), 1);
    // The fixture's own store still reads the default 2, and its folder stays empty: the two
    // stores share nothing.
    EXPECT_EQ(store.ReadRegInteger(Keys::TabsPos), 2);
    EXPECT_EQ(ConfigFolderContents(), QStringList());
}

} // namespace
