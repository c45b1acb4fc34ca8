/*
 * Checks the pictures handed out by Icons against the SVG files in the resource, pixel by pixel.
 * One side of a comparison is usually an icon rendered through picture(), the other the file read
 * directly by drawing(), both in the same format so that images can be compared as a whole. The
 * first tests cover the files themselves, task types, states, tray icons, actions and tabs. The
 * fixture at the end installs a small desktop theme in a temporary folder, to tell the actions
 * that follow the theme from those that keep the program's picture.
 */
#include "common/Icons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <optional>
#include <utility>

namespace {

// QImage's comparison takes the pixel format into account, so everything is converted to one
// format first. ARGB32 also keeps the colours unpremultiplied.
QImage picture(const QIcon& icon, int side) {
    return icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Bypasses Icons entirely, which makes it an independent reference. The size is set before reading
// so that the SVG is drawn at that size instead of being scaled as a bitmap afterwards.
QImage drawing(const QString& file, int side) {
    QImageReader reader(QStringLiteral(":/icons/") + file);
    reader.setScaledSize(QSize(side, side));
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// One pixel that is not fully transparent is enough. A null image has no pixels and gives false.
bool hasVisiblePixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// The size a drawing is made for, where rows and tool bars rely on it.
std::optional<QSize> designSize(const QString& file) {
    // The size suffixes are tested before the "action-" prefix, so a name ending in "-32.svg"
    // counts as 32 pixels whatever it starts with. Names that match no rule have no required size.
    if (file.endsWith(QLatin1String("-16.svg")) || file.startsWith(QLatin1String("state-")))
        return QSize(16, 16);
    if (file.endsWith(QLatin1String("-32.svg")))
        return QSize(32, 32);
    if (file.startsWith(QLatin1String("action-")))
        return QSize(24, 24);
    return std::nullopt;
}

} // namespace

TEST(Icons, EveryDrawingRendersVisiblyAtItsSize) {
    QStringList files;
    QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("*.svg")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.isEmpty()) << "the icon resource is not linked in";

    for (const QString& path : files) {
        const QString file = path.section(QLatin1Char('/'), -1);
        QImageReader reader(path);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull())
            << file.toStdString() << ": " << reader.errorString().toStdString();
        EXPECT_TRUE(hasVisiblePixel(image)) << file.toStdString() << " draws nothing";
        if (const auto size = designSize(file)) {
            EXPECT_EQ(image.size(), *size) << file.toStdString();
        }
    }
}

TEST(Icons, TaskTypeUsesTheDrawingMadeForEachSize) {
    const QStringList names = Icons::TaskTypeNames();
    // The position in the name list is the type number, and the name in lower case is part of the
    // file name, so a renamed type needs renamed drawings.
    for (int type = 0; type < names.size(); ++type) {
        SCOPED_TRACE(names.at(type).toStdString());
        const QIcon icon = Icons::TaskType(type);
        ASSERT_FALSE(icon.isNull());
        const QString base = QStringLiteral("type-") + names.at(type).toLower();
        for (const int side : {16, 32})
            EXPECT_TRUE(picture(icon, side) ==
                        drawing(base + QStringLiteral("-%1.svg").arg(side), side))
                << side << " px";
        // The drawings one at a time, as the rows ask for them: the detailed one also at
        // twice its size, and nothing for a size no drawing is made for.
        for (const auto& [side, file] :
             {std::pair{16, "-16.svg"}, std::pair{32, "-32.svg"}, std::pair{64, "-32.svg"}})
            EXPECT_TRUE(Icons::TaskTypePicture(type, side)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32) ==
                        drawing(base + QLatin1String(file), side))
                << side << " px";
        // For other sizes the result is a null pixmap rather than a scaled drawing, even for 24,
        // which lies between two existing sizes.
        for (const int side : {0, 24, 48})
            EXPECT_TRUE(Icons::TaskTypePicture(type, side).isNull()) << side << " px";
    }
    // Both neighbours of the valid range, -1 and the count itself, must give null results instead
    // of reading outside the list.
    EXPECT_TRUE(Icons::TaskType(-1).isNull());
    EXPECT_TRUE(Icons::TaskType(names.size()).isNull());
    EXPECT_TRUE(Icons::TaskTypePicture(-1, 16).isNull());
    EXPECT_TRUE(Icons::TaskTypePicture(names.size(), 16).isNull());
}

TEST(Icons, StatePicturesAreDistinct) {
    const QImage cycle = picture(Icons::TaskState(0), 16);
    const QImage single = picture(Icons::TaskState(1), 16);
    const QImage finished = picture(Icons::TaskState(2), 16);
    for (const QImage& image : {cycle, single, finished})
        ASSERT_TRUE(hasVisiblePixel(image));
    EXPECT_NE(cycle, single);
    EXPECT_NE(cycle, finished);
    EXPECT_NE(single, finished);
    // Only 0, 1 and 2 are states; the values on either side give a null icon.
    EXPECT_TRUE(Icons::TaskState(-1).isNull());
    EXPECT_TRUE(Icons::TaskState(3).isNull());
}

TEST(Icons, FlashFramesDifferFromTheNormalIconAndEachOther) {
    const QList<QIcon> frames = Icons::TrayFlashFrames();
    ASSERT_GE(frames.size(), 3);
    // Starts with the normal tray icon and grows by every frame, so each frame is compared with
    // the normal icon and with all frames before it.
    QList<QImage> seen{picture(Icons::TrayProgram(), 22)};
    ASSERT_TRUE(hasVisiblePixel(seen.first()));
    for (const QIcon& frame : frames) {
        const QImage image = picture(frame, 22);
        ASSERT_TRUE(hasVisiblePixel(image));
        EXPECT_FALSE(seen.contains(image));
        seen << image;
    }
}

// The tray's bitmaps come in the sizes tray hosts ask for, up to twice the usual size, and
// show the program's drawing.
TEST(Icons, TrayIconsAreBitmapsOfTheDrawingAtTheTraysSizes) {
    // The flash frames are held to the same sizes as the normal icon.
    for (const QIcon& icon : QList<QIcon>{Icons::TrayProgram()} + Icons::TrayFlashFrames()) {
        const QList<QSize> sizes = icon.availableSizes();
        for (const int side : {16, 22, 24, 32, 48, 64})
            EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    }
    const QImage drawn = picture(Icons::Program(), 32);
    const QImage bitmap = picture(Icons::TrayProgram(), 32);
    // The loop uses the same coordinates in both images, so their sizes must agree first.
    ASSERT_EQ(drawn.size(), bitmap.size());
    // Rendered by another renderer: the same picture, give or take the anti-aliasing.
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor a = drawn.pixelColor(x, y), b = bitmap.pixelColor(x, y);
            // A pixel counts as different when any one channel is off by more than 64 of 255,
            // which lets softened edges pass.
            if (std::abs(a.alpha() - b.alpha()) > 64 || std::abs(a.red() - b.red()) > 64 ||
                std::abs(a.green() - b.green()) > 64 || std::abs(a.blue() - b.blue()) > 64)
                ++differing;
        }
    // At 32 × 32 the limit is 1024 / 20 = 51 in whole numbers, so at most 50 pixels may differ.
    EXPECT_LT(differing, drawn.width() * drawn.height() / 20);
}

TEST(Icons, ActionsHaveOurPictureWithoutADesktopTheme) {
    // No theme can be found, so every action falls back to our own drawing.
    QIcon::setThemeSearchPaths({});
    // Qt also looks in the fallback paths when the theme has no such icon, so they are emptied as
    // well.
    QIcon::setFallbackSearchPaths({});
    for (const char* name :
         {"add", "change", "delete", "undelete", "remove-from-trash", "empty-trash", "stop",
          "start", "copy", "paste", "slow-paste", "settings", "new-version", "about", "exit",
          "select-all", "reverse-selection"}) {
        const QIcon icon = Icons::Action(QString::fromLatin1(name));
        EXPECT_TRUE(hasVisiblePixel(picture(icon, 24))) << name;
    }
    // Names must match exactly, including case: "Add" is unknown although "add" exists. An unknown
    // name gives a null icon, not a blank picture.
    for (const char* unknown : {"", "Add", "quit"})
        EXPECT_TRUE(Icons::Action(QString::fromLatin1(unknown)).isNull()) << unknown;
}

TEST(Icons, LogoIsDrawn) {
    const QPixmap logo = Icons::Logo();
    ASSERT_FALSE(logo.isNull());
    EXPECT_TRUE(hasVisiblePixel(logo.toImage()));
}

TEST(Icons, TabPicturesAreDrawnForTheDevicePixelRatio) {
    // A screen at twice the density asks for the 16-pixel picture with 32 device pixels.
    for (const auto& [index, file] : {std::pair{0, "tab-hot.svg"}, std::pair{3, "tab-trash.svg"}}) {
        // The size is given in points, so 16 at a ratio of 2.0 must yield 32 device pixels.
        const QPixmap pixmap = Icons::TabImage(index).pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(pixmap.size(), QSize(32, 32)) << file;
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0) << file;
        EXPECT_TRUE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32) ==
                    drawing(QString::fromLatin1(file), 32))
            << file << " is scaled up instead of drawn at 32 pixels";
        EXPECT_EQ(Icons::TabImage(index).pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16)) << file;
    }
}

// A desktop theme with pictures under the standard names of both kinds of action.
class IconsWithTheme : public ::testing::Test {
protected:
    // qRgb makes an opaque colour, so a comparison with a pixel covers its alpha too.
    static constexpr QRgb ThemeColour = qRgb(0, 200, 0);

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QDir root(folder.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("stub/24x24/actions")));
        QFile index(root.filePath(QStringLiteral("stub/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // A fixed size of 24 matches the size at which the tests ask for pictures, so the theme's
        // images are used unscaled.
        index.write("[Icon Theme]\nName=stub\nDirectories=24x24/actions\n\n"
                    "[24x24/actions]\nSize=24\nType=Fixed\n");
        // Closing writes out the buffered text; Qt must find the complete index when the theme is
        // loaded below.
        index.close();
        QImage solid(24, 24, QImage::Format_ARGB32);
        solid.fill(ThemeColour);
        // The theme also offers pictures for actions that should ignore it. Without them those
        // actions would keep the program's picture simply for lack of an alternative.
        for (const char* name : {"help-about", "software-update-available", "list-add",
                                 "process-stop", "edit-copy", "edit-paste", "application-exit"})
            ASSERT_TRUE(solid.save(root.filePath(
                QStringLiteral("stub/24x24/actions/%1.png").arg(QString::fromLatin1(name)))));
        // Search paths and theme name apply to the whole process, so they are saved before the
        // change and put back in TearDown.
        savedPaths = QIcon::themeSearchPaths();
        savedTheme = QIcon::themeName();
        QIcon::setThemeSearchPaths({folder.path()});
        QIcon::setThemeName(QStringLiteral("stub"));
        // Proves that Qt has really found the theme; otherwise the test of the program's own
        // pictures would pass without testing anything.
        ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("help-about")));
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedTheme);
    }

    // The theme's pictures are a single solid colour, so the middle pixel is enough to recognise
    // them.
    static bool FromTheme(const QIcon& icon) {
        return picture(icon, 24).pixel(12, 12) == ThemeColour;
    }

    QTemporaryDir folder;
    QStringList savedPaths;
    QString savedTheme;
};

TEST_F(IconsWithTheme, OurOwnActionsKeepOurPictures) {
    for (const char* name : {"about", "new-version", "add", "stop"}) {
        const QIcon icon = Icons::Action(QString::fromLatin1(name));
        EXPECT_FALSE(FromTheme(icon)) << name << " took the theme's picture";
        // Not being the theme's picture is not enough: it must be exactly the drawing named after
        // the action.
        EXPECT_TRUE(picture(icon, 24) ==
                    drawing(QStringLiteral("action-%1.svg").arg(QString::fromLatin1(name)), 24))
            << name;
    }
}

TEST_F(IconsWithTheme, StandardActionsFollowTheTheme) {
    // These three names correspond to edit-copy, edit-paste and application-exit in the theme.
    for (const char* name : {"copy", "paste", "exit"})
        EXPECT_TRUE(FromTheme(Icons::Action(QString::fromLatin1(name)))) << name;
}
