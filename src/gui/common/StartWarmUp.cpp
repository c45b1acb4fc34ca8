#include "StartWarmUp.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "common/Icons.h"

#include <QFontDatabase>
#include <QStringList>

StartWarmUp::StartWarmUp() {
    // Only a start that shows the window at once warms up: one minimized, into the taskbar or
    // the tray, draws nothing yet, and the fonts would cost it memory for nothing.
    if (SettingsStore().ReadRegInteger(Keys::RunMinimized) != 0)
        return;
    FThread = std::thread([] {
        // Any question to the database fills it first; the list of families is the plainest.
        QFontDatabase::families();
        // After the fonts: the logo's text needs them.
        Icons::PrepareMainWindowDrawings();
    });
}

StartWarmUp::~StartWarmUp() {
    if (FThread.joinable())
        FThread.join();
}
