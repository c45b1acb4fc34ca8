#pragma once

class QWidget;
class SettingsStore;

// "Do You really want to exit now?", asked only when the settings say so; true when the
// program may end. The window's close button and the tray's Exit ask the same.
bool AskToExit(const SettingsStore& settings, QWidget* parent);
