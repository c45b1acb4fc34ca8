/*
 * Hands out SVG drawings as images and keeps those rendered early until the GUI thread takes them.
 * Prepare claims a key under the lock, renders without it and stores the result; Take waits out a
 * claim on its key, then removes the stored image or renders for itself. Both work on the three
 * containers behind FLock, with one key for a file and size.
 */
#include "RenderedDrawings.h"

#include <QImageReader>

QString RenderedDrawings::ResourcePath(const QString& file) {
    return QStringLiteral(":/icons/") + file;
}

QImage RenderedDrawings::Render(const QString& file, const QSize& size) {
    QImageReader reader(ResourcePath(file));
    if (size.isValid()) {
        // The reader reads the drawing once, for its size and then for the image.
        const QSize own = reader.size();
        // A 48 by 24 drawing asked for at 32 by 32 comes out at 32 by 16.
        reader.setScaledSize(own.isValid() ? own.scaled(size, Qt::KeepAspectRatio) : size);
    }
    return reader.read();
}

QString RenderedDrawings::KeyOf(const QString& file, const QSize& size) {
    return QStringLiteral("%1@%2x%3").arg(file).arg(size.width()).arg(size.height());
}

void RenderedDrawings::Prepare(const QList<Request>& requests) {
    for (const Request& request : requests) {
        const QString key = KeyOf(request.file, request.size);
        {
            const std::lock_guard guard(FLock);
            if (FAsked.contains(key) || FImages.contains(key) || FRendering.contains(key))
                continue;
            FRendering.insert(key);
        }
        // Outside the lock: the GUI thread may render other drawings meanwhile.
        QImage image = Render(request.file, request.size);
        {
            const std::lock_guard guard(FLock);
            FRendering.remove(key);
            if (!FAsked.contains(key))
                FImages.insert(key, std::move(image));
        }
        FPrepared.notify_all();
    }
}

QImage RenderedDrawings::Take(const QString& file, const QSize& size) {
    const QString key = KeyOf(file, size);
    {
        std::unique_lock lock(FLock);
        // Half done already: the rest is quicker than starting over.
        FPrepared.wait(lock, [&] { return !FRendering.contains(key); });
        // Marked under the lock the wait returns with, so that Prepare cannot claim the key in
        // between.
        FAsked.insert(key);
        if (const auto found = FImages.find(key); found != FImages.end()) {
            QImage image = std::move(*found);
            FImages.erase(found);
            return image;
        }
    }
    return Render(file, size);
}
