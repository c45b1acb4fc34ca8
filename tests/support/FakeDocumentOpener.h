#pragma once

#include "CallSequence.h"
#include "DocumentOpener.h"

#include <QString>
#include <QStringList>

#include <mutex>

// Records what it is asked to open; any thread may call it.
class FakeDocumentOpener : public DocumentOpener {
public:
    explicit FakeDocumentOpener(bool accept = true) : FAccept(accept) {}

    bool Open(const QString& target) override {
        std::lock_guard lock(FMutex);
        FOpened.append(target);
        FLastCall = NextCallNumber();
        return FAccept;
    }

    QStringList Opened() const {
        std::lock_guard lock(FMutex);
        return FOpened;
    }
    // The call number of the last Open, 0 before any.
    int LastCall() const {
        std::lock_guard lock(FMutex);
        return FLastCall;
    }

private:
    const bool FAccept;
    mutable std::mutex FMutex;
    QStringList FOpened;
    int FLastCall = 0;
};
