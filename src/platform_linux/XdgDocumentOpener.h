#pragma once

#include "DocumentOpener.h"

// Opens documents, folders and URLs with the desktop's handler through xdg-open. Needs no
// GUI objects, so it may be called from a worker thread.
class XdgDocumentOpener : public DocumentOpener {
public:
    // True when xdg-open could be started; it reports its own failures to the user.
    bool Open(const QString& target, qint64* pid = nullptr) override;
};
