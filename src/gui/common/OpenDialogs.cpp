#include "OpenDialogs.h"

#include <algorithm>

OpenDialogs::Hold::Hold(OpenDialogs& dialogs, Kind kind, QWidget* window)
    : FDialogs(dialogs), FKind(kind) {
    FDialogs.FOpen[Index(kind)] = true;
    FDialogs.FWindows[Index(kind)] = window;
}

OpenDialogs::Hold::~Hold() {
    FDialogs.FOpen[Index(FKind)] = false;
    FDialogs.FWindows[Index(FKind)] = nullptr;
}

bool OpenDialogs::Any() const {
    // The cycle settings dialog only ever opens from the editor, which is open meanwhile.
    return IsOpen(Kind::About) || IsOpen(Kind::VersionCheck) || IsOpen(Kind::Settings) ||
           IsOpen(Kind::Editor) || IsOpen(Kind::NewerVersion);
}
