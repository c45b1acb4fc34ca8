#pragma once

#include <QString>

// Opens an existing document or folder, or a URL, with the program the desktop associates
// with it. Returns whether the desktop accepted it.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool Open(const QString& target) = 0;
};
