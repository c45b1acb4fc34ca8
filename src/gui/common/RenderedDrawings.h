#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <mutex>

// The program's SVG drawings rendered to images, some of them ahead of time on a second
// thread. The GUI thread takes a drawing at a size and gets the image prepared for it, or
// renders it there and then; a drawing that is being prepared as it is asked for is waited
// for, not rendered twice. Images only: a pixmap is made from one on the GUI thread.
class RenderedDrawings {
public:
    // A drawing of the icon resource; an invalid size is the drawing's own.
    struct Request {
        QString file;
        QSize size;
    };

    // Renders, in order, those of `requests` that nobody has asked for yet. For a thread of
    // its own.
    void Prepare(const QList<Request>& requests);
    // The drawing fitted into `size`, prepared or rendered now; a prepared one is handed out
    // once.
    QImage Take(const QString& file, const QSize& size = QSize());
    // Renders the drawing as large as fits into `size`, at its own proportions (the SVG image
    // plugin draws it at that size instead of scaling a bitmap), or at its own size for an
    // invalid one.
    static QImage Render(const QString& file, const QSize& size = QSize());
    // Where the icon resource keeps `file`.
    static QString ResourcePath(const QString& file);

private:
    static QString KeyOf(const QString& file, const QSize& size);

    std::mutex FLock;
    std::condition_variable FPrepared;
    QHash<QString, QImage> FImages; // prepared, not yet taken
    QSet<QString> FAsked;           // taken once: not prepared any more
    QSet<QString> FRendering;       // being prepared now
};
