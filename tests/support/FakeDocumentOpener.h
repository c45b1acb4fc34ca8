#pragma once

#include "CallSequence.h"
#include "DocumentOpener.h"

#include <QString>
#include <QStringList>

#include <mutex>

// Records what it is asked to open; any thread may call it.
class FakeDocumentOpener : public DocumentOpener {
public:
    // `openerPid` is the process it reports as the one that opens the target.
    explicit FakeDocumentOpener(bool accept = true, qint64 openerPid = 0)
        : FAccept(accept), FOpenerPid(openerPid) {}

    bool Open(const QString& target, qint64* pid = nullptr) override {
        std::lock_guard lock(FMutex);
        FOpened.append(target);
        FLastCall = NextCallNumber();
        if (pid != nullptr)
            *pid = FOpenerPid;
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
    const qint64 FOpenerPid;
    mutable std::mutex FMutex;
    QStringList FOpened;
    int FLastCall = 0;
};
