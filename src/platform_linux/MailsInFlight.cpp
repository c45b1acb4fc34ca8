/*
 * Keeps a list of the sends under way in a state block that the tracker shares with the senders it
 * wraps. A wrapped send enters its inner sender in the list, runs it without holding the lock,
 * takes it out again and wakes a waiting Finish. Finish sets a flag that turns later sends away,
 * then waits for the list to empty and cancels what is left after the grace time.
 */
#include "MailsInFlight.h"

#include <QLoggingCategory>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcMailsInFlight, "mindlark.mail", QtCriticalMsg)

struct MailsInFlight::State {
    mutable std::mutex Mutex;
    std::condition_variable Returned;
    std::vector<MailSender*> Sending;
    bool Finishing = false;
};

class MailsInFlight::TrackedSender : public MailSender {
public:
    TrackedSender(std::shared_ptr<State> state, std::unique_ptr<MailSender> sender)
        : FState(std::move(state)), FSender(std::move(sender)) {}

    QString Send(const MailMessage& message) override {
        {
            std::lock_guard lock(FState->Mutex);
            // Read under the lock that Finish holds when it sets the flag: a send is either listed
            // before Finish looks or refused.
            if (FState->Finishing)
                return CancelledMailText();
            FState->Sending.push_back(FSender.get());
        }
        const QString result = FSender->Send(message);
        {
            std::lock_guard lock(FState->Mutex);
            std::erase(FState->Sending, FSender.get());
        }
        FState->Returned.notify_all();
        return result;
    }

    void Cancel() override { FSender->Cancel(); }

private:
    std::shared_ptr<State> FState;
    std::unique_ptr<MailSender> FSender;
};

MailsInFlight::MailsInFlight() : FState(std::make_shared<State>()) {}

MailsInFlight::~MailsInFlight() = default;

std::unique_ptr<MailSender> MailsInFlight::Track(std::unique_ptr<MailSender> sender) {
    return std::make_unique<TrackedSender>(FState, std::move(sender));
}

bool MailsInFlight::Finish(std::chrono::milliseconds grace) {
    std::unique_lock lock(FState->Mutex);
    FState->Finishing = true;
    const auto none = [this] { return FState->Sending.empty(); };
    // The wait gives up the lock while it sleeps, so that returning senders can take themselves
    // off the list.
    if (FState->Returned.wait_for(lock, grace, none))
        return true;
    qCWarning(lcMailsInFlight) << FState->Sending.size() << "mail(s) still going: called off";
    // The lock stays held here, so no listed sender can leave the list, and then be destroyed,
    // during the loop.
    for (MailSender* sender : FState->Sending)
        sender->Cancel();
    if (FState->Returned.wait_for(lock, GiveUpTime, none))
        return true;
    qCWarning(lcMailsInFlight) << FState->Sending.size() << "mail(s) did not give up";
    return false;
}

int MailsInFlight::Count() const {
    std::lock_guard lock(FState->Mutex);
    return static_cast<int>(FState->Sending.size());
}
