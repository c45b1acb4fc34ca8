#pragma once

#include <QString>

#include <QtGlobal>

// Opens an existing document or folder, or a URL, with the program the desktop associates
// with it. Returns whether the desktop accepted it, and in `pid` (when asked) the process
// that opens it, 0 where the desktop does it without one of ours; the handler's windows
// come from that process or from those it starts.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool Open(const QString& target, qint64* pid = nullptr) = 0;
};
