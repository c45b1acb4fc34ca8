#pragma once

#include <array>

class CoolBand;
class QMainWindow;
class QMenu;
class QTabWidget;
class TaskListPage;

// The parts of the main window the user can shape.
struct AppearanceParts {
    QMainWindow* Window = nullptr;
    QTabWidget* Tabs = nullptr;
    // Hot, All, Trash: the pages of the tabs in that order.
    std::array<TaskListPage*, 3> Lists{};
    // "Task", "Clipboard", "Others", in their laid-out order.
    std::array<CoolBand*, 3> Bands{};
    // The lists' popups: the appearance submenus are added at their ends.
    QMenu* HotAndAllMenu = nullptr;
    QMenu* TrashMenu = nullptr;
};
