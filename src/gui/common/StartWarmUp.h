#pragma once

#include <thread>

// Prepares on a second thread what the main window needs first, while the GUI thread goes
// on with the start: Qt's font database, whose reading of the system's font configuration is
// one of the larger costs of the first window, then the drawings the window shows at once.
// Nothing needs a font before the task file is loaded and the tray is up; by then the work
// is done, or the GUI thread waits for the rest behind Qt's font lock and the drawings' own.
// A start that does not show the window at once leaves it all to the GUI thread, as needed.
// Needs the application object; the destructor waits for the thread.
class StartWarmUp {
public:
    StartWarmUp();
    ~StartWarmUp();

    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

private:
    std::thread FThread;
};
