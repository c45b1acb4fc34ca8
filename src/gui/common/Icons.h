#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The program's pictures. Our own SVG set is built in; for a standard action (copy, paste,
// delete, select all, settings, exit) a freedesktop theme icon is preferred when the desktop
// theme has one. The program's own actions always keep the program's own pictures.
namespace Icons {

// The program's window icon.
QIcon Program();

// The program's tray icon: the same drawing as bitmaps of the sizes trays use.
QIcon TrayProgram();
// The frames the tray icon cycles through while it flashes (at least three), as bitmaps.
QList<QIcon> TrayFlashFrames();

// Task types by index, as the editor stores them in TTask::Type, in the user's language
// ("General", "Anniversary", "Finance", "Meeting", "Phone" in English).
QStringList TaskTypeNames();
// The name of one type; empty for an index that is not a type.
QString TaskTypeName(int type);
// The picture of a task type, with a drawing for 16 and one for 32 pixels; a null icon
// for an index that is not a type.
QIcon TaskType(int type);
// The pixmap TaskType(type) holds for exactly `side` device pixels (16, 32 or 64), rendered
// only when first asked for; null for another side or an index that is not a type.
QPixmap TaskTypePicture(int type, int side);

// The state pictures of list rows: 0 cycle task, 1 single task, 2 finished/stopped task; a
// null icon for another index.
QIcon TaskState(int stateImage);

// The pictures of the Hot and Trash tabs by image index: 0 Hot for tabs at the top or the
// bottom, 1 Hot for tabs on the left, 2 Hot for tabs on the right, 3 to 5 the same for Trash.
// A null icon for another index. Drawn sharp at device pixel ratios 1 to 3.
QIcon TabImage(int index);

// Tool-bar and menu pictures by action: "add", "change", "delete", "undelete",
// "remove-from-trash", "empty-trash", "stop", "start", "copy", "paste", "slow-paste",
// "settings", "new-version", "about", "exit", "select-all", "reverse-selection".
// A null icon for an unknown name.
QIcon Action(const QString& name);

// The logo of the main window's logo panel.
QPixmap Logo();

// Renders the drawings the main window shows first (the logo, the legend's and the rows'
// pictures, the tab pictures, the tool bars' pictures) ahead of the GUI thread's asking for
// them, which then only makes pixmaps of them. For a second thread, once, as the program
// starts.
void PrepareMainWindowDrawings();

} // namespace Icons
