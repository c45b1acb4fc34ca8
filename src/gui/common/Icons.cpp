#include "common/Icons.h"

#include "common/DrawingIconEngine.h"
#include "common/RenderedDrawings.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QTransform>

#include <array>
#include <optional>
#include <utility>

namespace Icons {

namespace {

RenderedDrawings& drawings() {
    static RenderedDrawings store;
    return store;
}

// One of our drawings at exactly `size` pixels, or at its own size.
QPixmap render(const QString& file, const QSize& size = QSize()) {
    return QPixmap::fromImage(drawings().Take(file, size));
}

// One icon per drawing for the whole run, rendered at a size when first drawn at it: the
// same picture is asked for by several windows and menus, and many commands' pictures are
// never shown in a run.
QIcon ownIcon(const QString& file) {
    static QHash<QString, QIcon> made;
    auto found = made.constFind(file);
    if (found == made.constEnd())
        found = made.insert(file, QIcon(new DrawingIconEngine(file, drawings())));
    return *found;
}

// A drawing rendered for the tray when the program was built, at every size it was rendered.
QIcon trayIcon(const QString& drawing) {
    QIcon icon;
    const QDir rendered(QStringLiteral(":/tray"));
    // Picked by hand: a name filter would compile a regular expression, a cost of its own.
    const QString prefix = drawing + QLatin1Char('-');
    for (const QString& file : rendered.entryList(QDir::Files)) {
        if (!file.startsWith(prefix) || !file.endsWith(QLatin1String(".png")))
            continue;
        // Read as PNG outright: left to guess, the reader loads every image plugin to ask.
        QImageReader reader(rendered.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

struct ActionPicture {
    const char* name;
    // The freedesktop name of a standard action, whose picture the user's theme may set;
    // empty for the program's own actions, which keep the program's own picture (a theme
    // would otherwise turn "About" into a star and the version check into a sun).
    const char* themeName;
};

constexpr std::array<ActionPicture, 17> actionPictures{{
    {"add", ""},
    {"change", ""},
    {"delete", "edit-delete"},
    {"undelete", ""},
    {"remove-from-trash", ""},
    {"empty-trash", ""},
    {"stop", ""},
    {"start", ""},
    {"copy", "edit-copy"},
    {"paste", "edit-paste"},
    {"slow-paste", ""},
    {"settings", "preferences-system"},
    {"new-version", ""},
    {"about", ""},
    {"exit", "application-exit"},
    {"select-all", "edit-select-all"},
    {"reverse-selection", ""},
}};

// Our drawing at 1x, 2x and 3x its side, so that the picture stays sharp on a screen that
// scales (the icon picks the pixmap for the device pixel ratio it is drawn at).
constexpr int tabImageScales[] = {1, 2, 3};

QIcon sharpIcon(const QString& file, int side, qreal degrees) {
    QIcon icon;
    for (const int scale : tabImageScales) {
        QPixmap pixmap = render(file, QSize(side * scale, side * scale))
                             .transformed(QTransform().rotate(degrees));
        if (pixmap.isNull())
            continue;
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon Program() {
    static const QIcon icon = ownIcon(QStringLiteral("mindlark.svg"));
    return icon;
}

QIcon TrayProgram() {
    static const QIcon icon = trayIcon(QStringLiteral("mindlark"));
    return icon;
}

QList<QIcon> TrayFlashFrames() {
    static const QList<QIcon> frames{trayIcon(QStringLiteral("tray-flash-1")),
                                     trayIcon(QStringLiteral("tray-flash-2")),
                                     trayIcon(QStringLiteral("tray-flash-3"))};
    return frames;
}

namespace {

// The English names also name the drawings ("type-general-16.svg"), whatever the language.
constexpr const char* typeNames[] = {
    QT_TRANSLATE_NOOP("Icons", "General"), QT_TRANSLATE_NOOP("Icons", "Anniversary"),
    QT_TRANSLATE_NOOP("Icons", "Finance"), QT_TRANSLATE_NOOP("Icons", "Meeting"),
    QT_TRANSLATE_NOOP("Icons", "Phone")};

} // namespace

QStringList TaskTypeNames() {
    QStringList translated;
    for (int type = 0; type < static_cast<int>(std::size(typeNames)); ++type)
        translated << TaskTypeName(type);
    return translated;
}

QString TaskTypeName(int type) {
    if (type < 0 || type >= static_cast<int>(std::size(typeNames)))
        return QString();
    return QCoreApplication::translate("Icons", typeNames[type]);
}

namespace {

// The type pictures have a simplified drawing for small rows and a detailed one for the icon
// view, the detailed one also at twice its size. The SVG icon engine keeps only one file per
// mode and state whatever size it is added for, so each drawing is rendered at its own size.
constexpr std::array<std::pair<const char*, int>, 3> typeDrawings{
    {{"16", 16}, {"32", 32}, {"32", 64}}};

} // namespace

QPixmap TaskTypePicture(int type, int side) {
    constexpr int typeCount = static_cast<int>(std::size(typeNames));
    // Rendered when first asked for: the rows of the lists need one size at a time.
    static std::array<std::array<std::optional<QPixmap>, typeDrawings.size()>, typeCount> drawn;
    if (type < 0 || type >= typeCount)
        return QPixmap();
    for (size_t i = 0; i < typeDrawings.size(); ++i) {
        const auto& [suffix, drawingSide] = typeDrawings[i];
        if (drawingSide != side)
            continue;
        if (!drawn[type][i])
            drawn[type][i] = render(
                QStringLiteral("type-%1-%2.svg")
                    .arg(QString::fromLatin1(typeNames[type]).toLower(), QLatin1String(suffix)),
                QSize(side, side));
        return *drawn[type][i];
    }
    return QPixmap();
}

QIcon TaskType(int type) {
    constexpr int typeCount = static_cast<int>(std::size(typeNames));
    static std::array<std::optional<QIcon>, typeCount> icons;
    if (type < 0 || type >= typeCount)
        return QIcon();
    if (!icons[type]) {
        QIcon icon;
        for (const auto& drawing : typeDrawings) {
            const QPixmap pixmap = TaskTypePicture(type, drawing.second);
            if (!pixmap.isNull())
                icon.addPixmap(pixmap);
        }
        icons[type] = icon;
    }
    return *icons[type];
}

QIcon TaskState(int stateImage) {
    static const QList<QIcon> icons{ownIcon(QStringLiteral("state-cycle.svg")),
                                    ownIcon(QStringLiteral("state-single.svg")),
                                    ownIcon(QStringLiteral("state-finished.svg"))};
    if (stateImage < 0 || stateImage >= icons.size())
        return QIcon();
    return icons.at(stateImage);
}

QIcon TabImage(int index) {
    // Drawn when first asked for: the window shows one turn of each picture, and a user
    // rarely moves the tabs.
    static std::array<std::optional<QIcon>, 6> icons;
    if (index < 0 || index >= static_cast<int>(icons.size()))
        return QIcon();
    if (!icons[index]) {
        // The tab bar turns a side tab's contents with its text: a quarter turn the other
        // way keeps the picture upright on the screen.
        const char* file = index < 3 ? "tab-hot.svg" : "tab-trash.svg";
        const int degrees[] = {0, 90, -90};
        icons[index] = sharpIcon(QString::fromLatin1(file), 16, degrees[index % 3]);
    }
    return *icons[index];
}

QIcon Action(const QString& name) {
    // Looked up on each call (a handful of times per window), so a theme the desktop switches
    // to is followed by the next window.
    for (const ActionPicture& picture : actionPictures) {
        if (name != QLatin1String(picture.name))
            continue;
        const QIcon own = ownIcon(QStringLiteral("action-%1.svg").arg(name));
        const QString themeName = QString::fromLatin1(picture.themeName);
        return themeName.isEmpty() ? own : QIcon::fromTheme(themeName, own);
    }
    return QIcon();
}

QPixmap Logo() {
    static const QPixmap logo = render(QStringLiteral("logo.svg"));
    return logo;
}

void PrepareMainWindowDrawings() {
    // In the order the window asks for them.
    QList<RenderedDrawings::Request> requests{{QStringLiteral("logo.svg"), QSize()}};
    // The legend's and the rows' state pictures.
    for (const char* file : {"state-cycle.svg", "state-single.svg", "state-finished.svg"})
        requests.append({QString::fromLatin1(file), QSize(16, 16)});
    // The tab pictures, as TabImage() draws them for any turn.
    for (const char* file : {"tab-hot.svg", "tab-trash.svg"})
        for (const int scale : tabImageScales)
            requests.append({QString::fromLatin1(file), QSize(16 * scale, 16 * scale)});
    // The rows' type pictures at one device pixel a point.
    for (const char* name : typeNames)
        requests.append({QStringLiteral("type-%1-16.svg").arg(QString::fromLatin1(name).toLower()),
                         QSize(16, 16)});
    // The commands' pictures at the size they are drawn for, the tool bars'.
    for (const ActionPicture& picture : actionPictures)
        requests.append(
            {QStringLiteral("action-%1.svg").arg(QLatin1String(picture.name)), QSize(24, 24)});
    drawings().Prepare(requests);
}

} // namespace Icons
