#pragma once

#include <QString>

#include <cstddef>

// The few file-system operations whose means differ between operating systems: making
// written data durable, hard links, replacing a file in one step, mapping a file and the
// user id that tags per-user lock files. One source per system implements them; CMake
// picks the one to build.
namespace FileOperations {

// Forces what was written to the open file `fd` onto the disk. False, with errno set,
// when it fails.
bool SyncToDisk(int fd);

// Makes a finished rename inside `folder` durable. False, with errno set, only when the
// sync itself fails; a folder that cannot be opened, or a system that has no folder
// handles to sync, is no failure.
bool SyncFolder(const QString& folder);

// Opens `path` for reading when it names a regular file (or a link to one). Anything else
// (a pipe, a device, a folder) is refused with `reason` set and -1, before it could block
// the reader. The caller owns the descriptor.
int OpenRegularFileForReading(const QString& path, QString* reason);

// Closes a descriptor from OpenRegularFileForReading that no QFile took over.
void CloseFile(int fd);

// Makes `link` a second name of the existing file `target`. False when the system or the
// file system cannot; the caller then copies.
bool HardLink(const QString& target, const QString& link);

// Replaces `to` by `from` in one step: a crash leaves the old or the new file. False, with
// `reason` set, when it fails; `from` is then left where it was.
bool ReplaceFile(const QString& from, const QString& to, QString* reason);

// The id of the user running the program, for names that users sharing a folder must not
// share.
QString CurrentUserId();

// A read-only mapping of a whole open file; `data` stays null where mapping is not
// possible (the caller then reads the file instead).
class MappedFile {
public:
    MappedFile(int fd, qint64 length);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const char* data = nullptr;
    std::size_t size = 0;
};

} // namespace FileOperations
