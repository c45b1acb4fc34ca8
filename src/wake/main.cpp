// mindlark-wake: holds one wake alarm for the program. It alone carries CAP_WAKE_ALARM (set on
// the installed file by the package), so the program itself never holds a capability.
//
// Standard input takes one line at a time: the seconds since the epoch (UTC) at which the
// computer is to wake, which replaces the alarm armed before, or "stop", which disarms and
// ends. The end of input does the same. Standard output says "ready" once the alarm clock is
// open and "armed <seconds>" for each time taken. Anything else on input ends the helper with
// "refused: ..." and exit code 2: it runs with a capability, so it takes nothing it does not
// expect. Without the capability it says "not available: ..." and ends with 3; a kernel without
// an alarm clock ends it with 4.
#include "WakeRange.h"

#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <linux/capability.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

enum ExitCode { Done = 0, Refused = 2, NoCapability = 3, NoAlarmClock = 4, Failed = 5 };

// The longest line taken: ten digits and the line break, with room to spare.
constexpr size_t LineLimit = 32;

void Say(const char* what, const char* detail = "") {
    std::printf("%s%s\n", what, detail);
    std::fflush(stdout);
}

// Keeps CAP_WAKE_ALARM alone, which arming the timer needs as well; run by root, the helper
// gives up everything else before it reads a line.
bool KeepOnlyWakeAlarm() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    const unsigned bit = CAP_TO_MASK(CAP_WAKE_ALARM);
    const int word = CAP_TO_INDEX(CAP_WAKE_ALARM);
    data[word].effective = bit;
    data[word].permitted = bit;
    return syscall(SYS_capset, &header, data) == 0;
}

// Digits only, no sign, no blanks, no leading zero, within the range above.
bool ReadSeconds(std::string_view text, long long& seconds) {
    if (text.empty() || text.size() > 11 || (text[0] == '0'))
        return false;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < WakeEarliestSeconds || value >= WakeLatestSeconds)
        return false;
    seconds = value;
    return true;
}

bool Arm(int timer, long long seconds) {
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(seconds);
    return timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr) == 0;
}

} // namespace

int main() {
    const int timer = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
    if (timer < 0) {
        if (errno == EPERM) {
            Say("not available: no CAP_WAKE_ALARM");
            return NoCapability;
        }
        Say("not available: ", std::strerror(errno));
        return NoAlarmClock;
    }
    if (!KeepOnlyWakeAlarm()) {
        Say("failed: cannot drop capabilities: ", std::strerror(errno));
        return Failed;
    }
    Say("ready");

    char line[LineLimit + 1];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        std::string_view text(line);
        if (!text.ends_with('\n')) {
            // A line too long for the buffer, or the last line without its break: neither
            // comes from the program.
            Say("refused: not a line of the expected form");
            return Refused;
        }
        text.remove_suffix(1);
        if (text == "stop")
            return Done;
        long long seconds = 0;
        if (!ReadSeconds(text, seconds)) {
            Say("refused: not a time in seconds since the epoch");
            return Refused;
        }
        if (!Arm(timer, seconds)) {
            Say("failed: ", std::strerror(errno));
            return Failed;
        }
        std::printf("armed %lld\n", seconds);
        std::fflush(stdout);
    }
    // The program has gone: the alarm goes with this process.
    return Done;
}
