#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The folder picker: asks the user for a folder through the desktop's folder dialog.
// FullPath keeps the last folder chosen through this picker: a cancelled Execute leaves it
// as it was.
class TBrowseDlg : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(BrowseFlags Options READ Options WRITE SetOptions)
    Q_PROPERTY(BrowseRoot Root READ Root WRITE SetRoot)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString StatusText READ StatusText WRITE SetStatusText)
    Q_PROPERTY(QString FolderName READ FolderName)
    Q_PROPERTY(QString FullPath READ FullPath)
    Q_PROPERTY(int IconIndex READ IconIndex)

public:
    // Where the folder tree starts. The desktop's dialog has no fixed top: the root only
    // chooses where the dialog opens when no InitialDir is given.
    enum BrowseRoot {
        brRecycleBin,
        brControlPanel,
        brDesktop,
        brDesktopDir,
        brDrives,
        brFonts,
        brNetHood,
        brNetwork,
        brPersonal,
        brPrinters,
        brPrograms,
        brRecent,
        brSendTo,
        brStartMenu,
        brStartUp,
        brTemplates,
    };
    Q_ENUM(BrowseRoot)

    // Options of the picker. The desktop's folder dialog only ever returns folders of the
    // file system, so the flags are kept for whoever reads them but change nothing there.
    enum BrowseFlag {
        bdBrowseForComputer = 0x01,
        bdBrowseForPrinter = 0x02,
        bdDontGoBelowDomain = 0x04,
        bdReturnFsAncestors = 0x08,
        bdReturnOnlyFsDirs = 0x10,
        bdStatusText = 0x20,
    };
    Q_DECLARE_FLAGS(BrowseFlags, BrowseFlag)
    Q_FLAG(BrowseFlags)

    // What asks the user: given the owner window, the title and the folder to start in,
    // returns the chosen folder, or "" when the user cancelled. Tests answer through it.
    using Chooser =
        std::function<QString(QWidget* owner, const QString& title, const QString& initialDir)>;
    // Replaces the chooser of every picker (an empty one restores the desktop's folder
    // dialog) and returns the previous one.
    static Chooser SetChooser(Chooser chooser);

    explicit TBrowseDlg(QObject* parent = nullptr);

    // Asks for a folder. True when the user chose one: FolderName, FullPath and IconIndex
    // then describe it. On a cancel FolderName is cleared and FullPath kept.
    bool Execute();

    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& value) { FInitialDir = value; }
    BrowseFlags Options() const { return FOptions; }
    void SetOptions(BrowseFlags value) { FOptions = value; }
    BrowseRoot Root() const { return FRoot; }
    void SetRoot(BrowseRoot value) { FRoot = value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    // The desktop's folder dialog has no status line: the text is kept but not shown.
    QString StatusText() const { return FStatusText; }
    void SetStatusText(const QString& value) { FStatusText = value; }
    QString FolderName() const { return FFolderName; }
    QString FullPath() const { return FFullPath; }
    // The desktop's dialog hands back no picture of the folder; always 0.
    int IconIndex() const { return FIconIndex; }

    // The folder the dialog opens in when InitialDir is empty.
    QString RootFolder() const;

private:
    QString FInitialDir;
    BrowseFlags FOptions;
    BrowseRoot FRoot = brDesktop;
    QString FTitle = tr("Select a directory...");
    QString FStatusText;
    QString FFolderName;
    QString FFullPath;
    int FIconIndex = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TBrowseDlg::BrowseFlags)
