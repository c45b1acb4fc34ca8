// Runs the single-instance guard in a process of its own, for the two-process tests.
// Usage: single_instance_probe RUNTIME_FOLDER [NAME]
// Prints "second" and exits 0 when another copy holds the guard; otherwise prints "first",
// then "show" for every show request, until it is killed or its safety time-out ends it.
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

// A test that breaks off must not leave a probe running for ever.
constexpr int kSafetyTimeoutMs = 60000;

void PrintLine(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: single_instance_probe RUNTIME_FOLDER [NAME]\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("MindlarkMutex");

    SingleInstance guard(name, folder);
    if (!guard.Acquire()) {
        PrintLine("second");
        return 0;
    }
    PrintLine("first");
    QObject::connect(&guard, &SingleInstance::ShowRequested, [] { PrintLine("show"); });
    QTimer::singleShot(kSafetyTimeoutMs, &app, &QCoreApplication::quit);
    return app.exec();
}
