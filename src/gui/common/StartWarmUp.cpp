#include "StartWarmUp.h"

#include "common/Icons.h"

#include <QFontDatabase>
#include <QStringList>

StartWarmUp::StartWarmUp() {
    FThread = std::thread([] {
        // Any question to the database fills it first; the list of families is the plainest.
        QFontDatabase::families();
        // After the fonts: the logo's text needs them.
        Icons::PrepareMainWindowDrawings();
    });
}

StartWarmUp::~StartWarmUp() {
    FThread.join();
}
