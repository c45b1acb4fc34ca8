#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Where one version check puts the version file while it is fetched and read: a folder made
// afresh for the check under the temporary folder, with a random name and open to this user
// only, so nobody else can take the name first or swap the file. Remove() (or the end of the
// object) deletes the folder with whatever is in it.
class VersionFileFolder {
public:
    // Makes a new folder (an earlier one is removed) and gives the path of the version file in
    // it; "" when no folder could be made.
    QString Create();
    void Remove() { FFolder.reset(); }

private:
    std::unique_ptr<QTemporaryDir> FFolder;
};
