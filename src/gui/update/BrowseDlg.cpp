/*
 * Asks for a folder through a replaceable function shared by all pickers, by default the desktop's
 * dialog. Execute chooses the starting folder, calls that function and turns its answer into a
 * name and a full path.
 */
#include "update/BrowseDlg.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString AskDesktop(QWidget* owner, const QString& title, const QString& initialDir) {
    return QFileDialog::getExistingDirectory(owner, title, initialDir, QFileDialog::ShowDirsOnly);
}

TBrowseDlg::Chooser& CurrentChooser() {
    static TBrowseDlg::Chooser chooser = AskDesktop;
    return chooser;
}

} // namespace

TBrowseDlg::Chooser TBrowseDlg::SetChooser(Chooser chooser) {
    Chooser previous = std::move(CurrentChooser());
    // The slot was just moved from, so it is refilled at once; an empty chooser would make the
    // next Execute throw.
    CurrentChooser() = chooser ? std::move(chooser) : Chooser(AskDesktop);
    return previous;
}

TBrowseDlg::TBrowseDlg(QObject* parent) : QObject(parent) {}

QString TBrowseDlg::RootFolder() const {
    auto location = [](QStandardPaths::StandardLocation where) {
        const QString path = QStandardPaths::writableLocation(where);
        // Some systems report no such location; the home folder stands in.
        return path.isEmpty() ? QDir::homePath() : path;
    };
    switch (FRoot) {
    case brDesktop:
    case brDesktopDir:
        return location(QStandardPaths::DesktopLocation);
    case brPersonal:
        return location(QStandardPaths::DocumentsLocation);
    case brFonts:
        return location(QStandardPaths::FontsLocation);
    case brPrograms:
    case brStartMenu:
        return location(QStandardPaths::ApplicationsLocation);
    case brDrives:
        return QDir::rootPath();
    // Roots with no case above, such as brNetwork, open in the home folder.
    default:
        return QDir::homePath();
    }
}

bool TBrowseDlg::Execute() {
    const QString start = FInitialDir.isEmpty() ? RootFolder() : FInitialDir;
    const QString chosen = CurrentChooser()(QApplication::activeWindow(), FTitle, start);
    if (chosen.isEmpty()) {
        FFolderName.clear();
        return false;
    }
    // Cleaning drops a trailing slash, which would leave fileName empty: "/data/music/" becomes
    // "/data/music" with the name "music". A root such as "/" still has no name, so the whole path
    // serves as the name.
    const QString path = QDir::cleanPath(chosen);
    const QString name = QFileInfo(path).fileName();
    FFolderName = name.isEmpty() ? path : name;
    FFullPath = path;
    FIconIndex = 0;
    return true;
}
