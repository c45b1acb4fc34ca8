#include "SenderAddress.h"

#include <QSysInfo>

#include <array>

#include <pwd.h>
#include <unistd.h>

namespace {

QString LoginName() {
    // The password database knows who we run as even when the environment was scrubbed.
    // The reentrant call, since mail is composed off the GUI thread.
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    return qEnvironmentVariable("USER");
}

} // namespace

QString DefaultSenderAddress() {
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty()) {
        host = QStringLiteral("localhost");
    }
    return LoginName() + QLatin1Char('@') + host;
}
