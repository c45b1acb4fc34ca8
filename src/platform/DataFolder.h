#pragma once

#include <QString>

// The folder that holds tasks.dat, names.dat and SMS.dat, always ending in '/':
//  - `dataDirOption` (the --data-dir value) when it is not empty;
//  - else `exeDir`, the executable's folder, when it is writable and not under /usr/ (a
//    portable install keeps its files beside the program; a system install must not
//    collect user files, even when run by root);
//  - else `userDataDir`, created when it does not exist.
QString ChooseDataFolder(const QString& dataDirOption, const QString& exeDir,
                         const QString& userDataDir);

// The per-user data folder: <generic data location>/Mindlark.
QString UserDataFolder();

// ChooseDataFolder with the running executable's folder and the per-user data folder.
QString GetAppDir(const QString& dataDirOption = QString());
