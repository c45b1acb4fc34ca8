#pragma once

#include <QString>

// The names under which the running program takes commands on the session bus, all derived
// from its reverse-DNS id (AppId), so the program and the command line cannot disagree.
namespace ControlBus {

// The bus name: the id itself, e.g. "example.quillon.Mindlark".
QString ServiceName();
// The object path: the id's parts as path elements, e.g. "/example/quillon/Mindlark".
QString ObjectPath();
// The interface: the id followed by ".Control".
QString InterfaceName();
// An error name under the id, e.g. "example.quillon.Mindlark.Error.InvalidArgument".
QString ErrorName(const char* what);

// The methods of the interface.
inline constexpr const char* AddTask = "AddTask";   // (s name, s at, s text, s repeat, s hot) -> i
inline constexpr const char* Accept = "Accept";     // (i id)
inline constexpr const char* Postpone = "Postpone"; // (i id, s postponement)
inline constexpr const char* Import = "Import";     // (s path) -> (i added, as notes)
inline constexpr const char* Sync = "Sync";         // () answers when a sync round is done
inline constexpr const char* Show = "Show";
inline constexpr const char* Quit = "Quit";

// The signal of each change of a task: (i id, s change).
inline constexpr const char* TaskChanged = "TaskChanged";

// The errors it answers with.
inline constexpr const char* InvalidArgument = "InvalidArgument";
inline constexpr const char* NoReminder = "NoReminder";
inline constexpr const char* Refused = "Refused";
inline constexpr const char* Failed = "Failed";

} // namespace ControlBus
