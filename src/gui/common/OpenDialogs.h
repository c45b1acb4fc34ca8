#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

// The dialogs that are open now, each with its window, so that the tray's "Show" can bring
// the right one forward and the tray menu can hold back what must not open twice.
class OpenDialogs {
public:
    enum class Kind { About, VersionCheck, Settings, Editor, CycleSettings, NewerVersion, Count };

    // Records a dialog for as long as it lives, also when an error passes through.
    class Hold {
    public:
        Hold(OpenDialogs& dialogs, Kind kind, QWidget* window);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        OpenDialogs& FDialogs;
        Kind FKind;
    };

    bool IsOpen(Kind kind) const { return FOpen[Index(kind)]; }
    // The dialog's window; null when it is not open or was not given one.
    QWidget* Window(Kind kind) const { return FWindows[Index(kind)]; }
    // Any of the dialogs that make the tray menu hold back.
    bool Any() const;

private:
    static size_t Index(Kind kind) { return static_cast<size_t>(kind); }

    std::array<bool, static_cast<size_t>(Kind::Count)> FOpen{};
    std::array<QPointer<QWidget>, static_cast<size_t>(Kind::Count)> FWindows{};
};
