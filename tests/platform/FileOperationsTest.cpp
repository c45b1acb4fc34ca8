/*
 * Checks file replacement, hard links, folder syncing and memory mapping against the real file
 * system. Each test works in a temporary folder that belongs to its fixture, lays out files with
 * WriteBytes, calls the function under test, and then judges it by its return value and by what
 * ReadBytes and QFile find on disk. The folder goes with the fixture, so no file passes from one
 * test to another.
 */
#include "FileOperations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// A file that cannot be opened reads as empty, so a comparison with non-empty text also proves
// that the file exists.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The QFile closes on return, so the bytes are written out before the next step. A failed ASSERT
// leaves only this helper, not the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class FileOperationsTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running with a folder that was not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QTemporaryDir dir;
};

TEST_F(FileOperationsTest, ReplaceFileSwapsInTheNewContentAndLeavesNoSource) {
    const QString from = dir.filePath("new"), to = dir.filePath("old");
    WriteBytes(from, "new");
    WriteBytes(to, "old");
    QString reason;
    ASSERT_TRUE(FileOperations::ReplaceFile(from, to, &reason)) << reason.toStdString();
    EXPECT_EQ(ReadBytes(to), "new");
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_TRUE(FileOperations::SyncFolder(dir.path()));
}

TEST_F(FileOperationsTest, ReplaceFileThatCannotReplaceSaysWhyAndKeepsTheSource) {
    const QString from = dir.filePath("new"), to = dir.filePath("busy");
    WriteBytes(from, "new");
    ASSERT_TRUE(QDir(dir.path()).mkpath("busy/inside")); // a folder that is not empty
    QString reason;
    EXPECT_FALSE(FileOperations::ReplaceFile(from, to, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(ReadBytes(from), "new");
}

// The task file's backup is a hard link to the file it then replaces: the link must keep
// the old content.
TEST_F(FileOperationsTest, HardLinkKeepsTheOldContentWhenTheFileIsReplaced) {
    const QString file = dir.filePath("tasks.dat"), backup = dir.filePath("tasks.dat.bak");
    WriteBytes(file, "first");
    ASSERT_TRUE(FileOperations::HardLink(file, backup));
    EXPECT_FALSE(FileOperations::HardLink(file, backup)); // the name is taken
    WriteBytes(dir.filePath("next"), "second");
    // The reason is optional: null is passed where nobody reads it.
    ASSERT_TRUE(FileOperations::ReplaceFile(dir.filePath("next"), file, nullptr));
    EXPECT_EQ(ReadBytes(file), "second");
    EXPECT_EQ(ReadBytes(backup), "first");
    EXPECT_FALSE(FileOperations::HardLink(dir.filePath("missing"), dir.filePath("link")));
}

TEST_F(FileOperationsTest, SyncFolderSkipsAFolderThatIsNotThere) {
    EXPECT_TRUE(FileOperations::SyncFolder(dir.filePath("gone")));
}

TEST_F(FileOperationsTest, MappedFileShowsTheWholeFileOrNothing) {
    const QString path = dir.filePath("data");
    WriteBytes(path, "[Mindlark]\r\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    {
        // The descriptor belongs to `file`, which stays open around the mapping. All 12 bytes must
        // show, line break included.
        FileOperations::MappedFile mapping(file.handle(), file.size());
        ASSERT_NE(mapping.data, nullptr);
        EXPECT_EQ(std::string_view(mapping.data, mapping.size), "[Mindlark]\r\n");
    }
    // Nothing to map: the caller reads instead.
    for (const auto& [fd, length] :
         {std::pair{file.handle(), qint64(0)}, std::pair{-1, qint64(4)}}) {
        // First a good descriptor with no length, then a length with no descriptor.
        FileOperations::MappedFile mapping(fd, length);
        EXPECT_EQ(mapping.data, nullptr) << fd << " " << length;
        EXPECT_EQ(mapping.size, 0u);
    }
}

} // namespace
