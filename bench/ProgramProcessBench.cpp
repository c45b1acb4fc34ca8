// The tray program as a process, over a data folder of 1,000 tasks:
//   BM_ProgramStartUp  from starting the executable until the window is shown and the event
//                      loop runs (see WaitUntilUp); the time until the single-instance
//                      socket appears is the counter socket_ms
//   BM_ProgramIdle     resident memory once started and settled, then the CPU it uses while
//                      idle over a 10-second window (--idle_seconds=N to change it)
//   BM_ProgramIdleWithSync the same with sync on, against a Radicale on this machine, once the
//                      first round has put every task on the server: the window is 130 s, so
//                      that two of the minutely rounds fall into it (--sync_idle_seconds=N)
//   BM_AgainstTheFloor the floor program (bench/FloorProgram.cpp: a bare Qt window of the
//                      same shape) and the tray program one after the other in each
//                      iteration: the start-up time and settled resident memory of each, and
//                      the tray program's figures as a multiple of the floor's
//   BM_TrayStartAgainstTheFloor the same for a start into the tray ("start minimized" and
//                      "minimize to tray" set) against the floor with only its tray icon, on
//                      a private X server and session bus with a StatusNotifier tray: from
//                      starting the executable until its icon has docked
//
// The program runs on the offscreen platform unless QT_QPA_PLATFORM is set for this
// benchmark (e.g. xcb under xvfb-run), with XDG_CONFIG_HOME and XDG_RUNTIME_DIR in a
// temporary folder. A child that outlives this process is ended by the kernel (SIGTERM).
#include "BenchTasks.h"
#include "DateTimeConversion.h"
#include "RadicaleServer.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskFile.h"
#include "TrayDesktop.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr auto UpTimeout = std::chrono::seconds(20);
double IdleSeconds = 10.0;
double SyncIdleSeconds = 130.0;

// Home of the program: its configuration, runtime and data folders.
struct Home {
    QTemporaryDir dir;

    Home() {
        for (const char* folder : {"config", "runtime", "data"})
            QDir(dir.path()).mkpath(folder);
        QFile::setPermissions(dir.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Hot tasks are Hot against the program's real clock.
        const TDateTime now = FromQDateTime(QDateTime::currentDateTime());
        TaskFile file(dir.filePath("data"));
        TaskList tasks = MakeBenchTasks(1'000, now);
        // Idle means nothing falls due: the overdue ones are postponed into the next hours
        // (a postponed activation is kept as stored), so no reminder window comes up.
        int postponed = 0;
        for (const auto& task : tasks)
            if (!task->Ended && !task->Removed && task->Activation <= now + 1.0 / 24) {
                task->Snoozed = true;
                task->Activation = now + (2 + postponed++ % 10) / 24.0;
            }
        if (!file.SaveTasks(tasks))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.FilePath()));
    }

    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    std::string SocketPath() const {
        return Path("runtime") + "/MindlarkMutex-" + std::to_string(::getuid()) + ".socket";
    }
};

Home& SharedHome() {
    static Home home;
    return home;
}

// One running copy of the program; ended with SIGTERM (the way a session ends it) when it
// goes out of scope.
class Child {
public:
    explicit Child(const Home& home)
        : Child(home, {MINDLARK_EXE, "--data-dir", home.Path("data")}) {}

    Child(const Home& home, std::vector<std::string> args) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("XDG_RUNTIME_DIR="))
                continue;
            env.push_back(entry);
        }
        if (std::getenv("QT_QPA_PLATFORM") == nullptr)
            env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("XDG_CONFIG_HOME=" + home.Path("config"));
        env.push_back("XDG_RUNTIME_DIR=" + home.Path("runtime"));

        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        const pid_t parent = ::getpid();
        started_ = SteadyClock::now();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(127);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }

    ~Child() {
        if (pid_ <= 0 || exited_)
            return;
        ::kill(pid_, SIGTERM);
        const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
        while (SteadyClock::now() < deadline)
            if (Exited())
                return;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    SteadyClock::time_point Started() const { return started_; }

    bool Exited() {
        if (!exited_ && pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_)
            exited_ = true;
        return exited_ || pid_ <= 0;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    SteadyClock::time_point started_;
};

struct UpTimes {
    Milliseconds socket; // the single-instance socket exists
    Milliseconds up;     // the window is shown and the event loop runs
};

// The program listens on its single-instance socket before it builds the window, so the
// socket alone says little. Its event loop starts right after the window is shown, and only
// the event loop serves the socket: a connection that sends more than a request's worth of
// bytes without a line end is dropped there. So we connect, send such bytes, and the moment
// the program hangs up is the moment it is up. The bytes are no request, so the window is
// left as it is.
std::optional<UpTimes> WaitUntilUp(Child& child, const std::string& socketPath) {
    const auto deadline = child.Started() + UpTimeout;
    auto alive = [&] { return !child.Exited() && SteadyClock::now() < deadline; };
    struct stat info {};
    while (::stat(socketPath.c_str(), &info) != 0)
        if (!alive())
            return std::nullopt;
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    UpTimes times;
    times.socket = SteadyClock::now() - child.Started();

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    int fd = -1;
    for (;;) { // between bind and listen the socket refuses connections
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            break;
        ::close(fd);
        if (!alive())
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const std::string noRequest(100, 'x');
    bool up = false;
    if (::send(fd, noRequest.data(), noRequest.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(noRequest.size()))
        while (!up && alive()) {
            pollfd waiting{fd, POLLIN, 0};
            if (::poll(&waiting, 1, 50) > 0) {
                char byte;
                const ssize_t got = ::recv(fd, &byte, 1, 0);
                up = got == 0 || (got < 0 && errno == ECONNRESET);
            }
        }
    times.up = SteadyClock::now() - child.Started();
    ::close(fd);
    if (!up)
        return std::nullopt;
    return times;
}

void BM_ProgramStartUp(benchmark::State& state) {
    Home& home = SharedHome();
    double socketMs = 0.0;
    for (auto _ : state) {
        Child child(home);
        const auto times = WaitUntilUp(child, home.SocketPath());
        if (!times) {
            state.SkipWithError("the program did not come up");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(times->up).count());
        socketMs += times->socket.count();
    } // ended here; its ending is not timed
    state.counters["socket_ms"] = benchmark::Counter(socketMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProgramStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A "Name:   value" line of /proc/<pid>/status and the like, as a number.
long long StatusValue(const std::string& status, const std::string& name) {
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
            return std::atoll(line.c_str() + name.size() + 1);
    return -1;
}

long long ResidentKb(pid_t pid) {
    return StatusValue(ReadFile("/proc/" + std::to_string(pid) + "/status"), "VmRSS");
}

// What the process has used so far, summed over its threads.
struct Usage {
    double cpuSeconds = 0.0; // utime + stime of /proc/<pid>/stat, in clock ticks' precision
    double runSeconds = 0.0; // time on a CPU from the threads' schedstat, in nanoseconds
    long long wakeUps = 0;   // voluntary context switches: how often a thread slept and woke
};

Usage ReadUsage(pid_t pid) {
    Usage usage;
    const std::string base = "/proc/" + std::to_string(pid);
    // utime and stime are the 14th and 15th fields, counted after the ")" of the name.
    const std::string stat = ReadFile(base + "/stat");
    if (stat.find(')') == std::string::npos)
        return usage; // the process is gone
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    usage.cpuSeconds =
        static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    if (DIR* tasks = ::opendir((base + "/task").c_str())) {
        while (const dirent* entry = ::readdir(tasks)) {
            if (entry->d_name[0] == '.')
                continue;
            const std::string thread = base + "/task/" + entry->d_name;
            usage.runSeconds += std::atof(ReadFile(thread + "/schedstat").c_str()) / 1e9;
            usage.wakeUps += StatusValue(ReadFile(thread + "/status"), "voluntary_ctxt_switches");
        }
        ::closedir(tasks);
    }
    return usage;
}

// Resident memory once settled: the start-up time has passed twice over and two readings
// 200 ms apart agree.
long long SettledResidentKb(Child& child, Milliseconds upTime) {
    std::this_thread::sleep_for(2 * upTime);
    long long rss = ResidentKb(child.Pid());
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long long again = ResidentKb(child.Pid());
        if (again == rss)
            break;
        rss = again;
    }
    return rss;
}

// Resident memory once settled, then the CPU the program uses over `seconds` of idle, as the
// iteration's counters; false (the iteration skipped with the reason) when it ended meanwhile.
bool MeasureIdle(benchmark::State& state, Child& child, Milliseconds upTime, double seconds) {
    const long long rss = SettledResidentKb(child, upTime);
    const Usage before = ReadUsage(child.Pid());
    const auto from = SteadyClock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const Usage after = ReadUsage(child.Pid());
    const double window = std::chrono::duration<double>(SteadyClock::now() - from).count();
    if (child.Exited()) {
        state.SkipWithError("the program ended while idle");
        return false;
    }
    state.SetIterationTime(window);
    state.counters["rss_MB"] = static_cast<double>(rss) / 1024.0;
    state.counters["idle_cpu_pct"] = 100.0 * (after.runSeconds - before.runSeconds) / window;
    state.counters["idle_cpu_ticks_pct"] = 100.0 * (after.cpuSeconds - before.cpuSeconds) / window;
    state.counters["wakeups_per_s"] = static_cast<double>(after.wakeUps - before.wakeUps) / window;
    return true;
}

void BM_ProgramIdle(benchmark::State& state) {
    Home& home = SharedHome();
    for (auto _ : state) {
        Child child(home);
        const auto times = WaitUntilUp(child, home.SocketPath());
        if (!times) {
            state.SkipWithError("the program did not come up");
            break;
        }
        if (!MeasureIdle(state, child, times->up, IdleSeconds))
            break;
    }
}
BENCHMARK(BM_ProgramIdle)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

void BM_ProgramIdleWithSync(benchmark::State& state) {
    RadicaleServer server(QStringLiteral("ann"), QStringLiteral("bench"));
    QUrl collection;
    if (!server.Start().isEmpty() || !server.CreateCalendar("tasks", collection).isEmpty()) {
        state.SkipWithError("Radicale did not start");
        return;
    }
    Home home;
    SettingsStore settings(home.dir.filePath("config/Quillon's Software/Mindlark.conf"),
                           QSettings::IniFormat);
    settings.WriteRegInteger(Keys::SyncEnabled, 1);
    settings.WriteRegString(Keys::SyncURL, collection.toString());
    settings.WriteRegString(Keys::SyncUser, QStringLiteral("ann"));
    ::setenv("MINDLARK_SYNC_PASSWORD", "bench", 1);
    const QString syncState = home.dir.filePath("data/sync-state.json");
    for (auto _ : state) {
        Child child(home);
        const auto times = WaitUntilUp(child, home.SocketPath());
        if (!times) {
            state.SkipWithError("the program did not come up");
            break;
        }
        // The first round puts the 1,000 tasks on the server; idle starts after it.
        const auto deadline = SteadyClock::now() + std::chrono::minutes(5);
        while (!QFile::exists(syncState) && SteadyClock::now() < deadline && !child.Exited())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!QFile::exists(syncState)) {
            state.SkipWithError("the first sync round did not end");
            break;
        }
        if (!MeasureIdle(state, child, times->up, SyncIdleSeconds))
            break;
    }
    ::unsetenv("MINDLARK_SYNC_PASSWORD");
}
BENCHMARK(BM_ProgramIdleWithSync)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// One start of a program: how long until it was up (or its icon docked), and its settled
// resident memory.
struct StartFigures {
    double ms = 0.0;
    double rssKb = 0.0;
};

// The floor's and the program's starts, summed over the iterations, reported as the averages
// of each and the program's as a multiple of the floor's; `what` names the moment timed.
class AgainstTheFloor {
public:
    void Add(const StartFigures& floor, const StartFigures& program) {
        FFloor.ms += floor.ms;
        FFloor.rssKb += floor.rssKb;
        FProgram.ms += program.ms;
        FProgram.rssKb += program.rssKb;
    }

    void Report(benchmark::State& state, const std::string& what) const {
        const double runs = static_cast<double>(state.iterations());
        if (runs == 0 || FFloor.ms <= 0.0 || FFloor.rssKb <= 0.0)
            return;
        state.counters["floor_" + what + "_ms"] = FFloor.ms / runs;
        state.counters["program_" + what + "_ms"] = FProgram.ms / runs;
        state.counters[what + "_ratio"] = FProgram.ms / FFloor.ms;
        state.counters["floor_rss_MiB"] = FFloor.rssKb / runs / 1024.0;
        state.counters["program_rss_MiB"] = FProgram.rssKb / runs / 1024.0;
        state.counters["rss_ratio"] = FProgram.rssKb / FFloor.rssKb;
    }

private:
    StartFigures FFloor;
    StartFigures FProgram;
};

void BM_AgainstTheFloor(benchmark::State& state) {
    Home& home = SharedHome();
    const std::string floorSocket = home.Path("runtime") + "/floor.socket";
    // Starts one program, waits until it is up and settled, and ends it.
    auto measure = [&](std::vector<std::string> args,
                       const std::string& socketPath) -> std::optional<StartFigures> {
        Child child(home, std::move(args));
        const auto times = WaitUntilUp(child, socketPath);
        if (!times)
            return std::nullopt;
        return StartFigures{times->up.count(),
                            static_cast<double>(SettledResidentKb(child, times->up))};
    };
    AgainstTheFloor figures;
    for (auto _ : state) {
        const auto floorRun = measure({MINDLARK_FLOOR_EXE, floorSocket}, floorSocket);
        const auto programRun =
            measure({MINDLARK_EXE, "--data-dir", home.Path("data")}, home.SocketPath());
        if (!floorRun || !programRun) {
            state.SkipWithError(!floorRun ? "the floor program did not come up"
                                          : "the program did not come up");
            break;
        }
        state.SetIterationTime(programRun->ms / 1000.0);
        figures.Add(*floorRun, *programRun);
    }
    figures.Report(state, "up");
}
BENCHMARK(BM_AgainstTheFloor)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TrayStartAgainstTheFloor(benchmark::State& state) {
    TrayDesktop desktop;
    if (const QString error = desktop.Start(); !error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    Home home;
    {
        SettingsStore settings(home.dir.filePath("config/") + SettingsStore::OrganizationName +
                                   "/" + SettingsStore::ApplicationName + ".conf",
                               QSettings::IniFormat);
        settings.WriteRegInteger(Keys::RunMinimized, 1);
        settings.WriteRegInteger(Keys::MinimizeToTray, 1);
    }
    // The children take this desktop from the environment they inherit.
    const QProcessEnvironment desktopEnv = desktop.Environment(QProcessEnvironment());
    for (const QString& name : desktopEnv.keys())
        ::setenv(name.toLocal8Bit().constData(), desktopEnv.value(name).toLocal8Bit().constData(),
                 1);
    const std::string floorSocket = home.Path("runtime") + "/floor.socket";
    // Starts one program, waits until its icon has docked and it is settled, and ends it.
    auto measure = [&](std::vector<std::string> args,
                       const std::string& socketPath) -> std::optional<StartFigures> {
        const int docked = desktop.Docked();
        Child child(home, std::move(args));
        const auto deadline = child.Started() + UpTimeout;
        while (desktop.Docked() == docked)
            if (child.Exited() || SteadyClock::now() > deadline)
                return std::nullopt;
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        const Milliseconds dockedAfter = SteadyClock::now() - child.Started();
        if (!WaitUntilUp(child, socketPath))
            return std::nullopt;
        return StartFigures{dockedAfter.count(),
                            static_cast<double>(SettledResidentKb(child, dockedAfter))};
    };
    AgainstTheFloor figures;
    for (auto _ : state) {
        const auto floorRun =
            measure({MINDLARK_FLOOR_EXE, "--tray-only", floorSocket}, floorSocket);
        const auto programRun =
            measure({MINDLARK_EXE, "--data-dir", home.Path("data")}, home.SocketPath());
        if (!floorRun || !programRun) {
            state.SkipWithError(!floorRun ? "the floor's icon did not dock"
                                          : "the program's icon did not dock");
            break;
        }
        state.SetIterationTime(programRun->ms / 1000.0);
        figures.Add(*floorRun, *programRun);
    }
    for (const QString& name : desktopEnv.keys())
        ::unsetenv(name.toLocal8Bit().constData());
    figures.Report(state, "docked");
}
BENCHMARK(BM_TrayStartAgainstTheFloor)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the Radicale fixture talks to its server through Qt
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--idle_seconds=", 15) == 0)
            IdleSeconds = std::atof(argv[i] + 15);
        else if (std::strncmp(argv[i], "--sync_idle_seconds=", 20) == 0)
            SyncIdleSeconds = std::atof(argv[i] + 20);
        else {
            std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
            return 1;
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
