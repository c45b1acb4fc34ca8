#pragma once

#include "MailSender.h"

#include <chrono>
#include <memory>

// The mails whose senders have not come back yet. At the program's end they get a while to
// finish; then the rest are called off and their senders waited for, so that no send runs
// on past the end of the program (nor past the module whose code it runs).
class MailsInFlight {
public:
    MailsInFlight();
    ~MailsInFlight();

    MailsInFlight(const MailsInFlight&) = delete;
    MailsInFlight& operator=(const MailsInFlight&) = delete;

    // A sender whose Send counts as in flight while it runs. It may outlive this object.
    std::unique_ptr<MailSender> Track(std::unique_ptr<MailSender> sender);

    // How long a called-off sender may take to give up (libcurl looks once a second).
    static constexpr std::chrono::milliseconds GiveUpTime{5000};

    // Refuses further sends, waits up to `grace` for those in flight, cancels the ones still
    // going and waits up to GiveUpTime for them to give up. True when none is left.
    bool Finish(std::chrono::milliseconds grace);

    int Count() const;

private:
    struct State;
    class TrackedSender;
    std::shared_ptr<State> FState;
};
