#pragma once

#include "MailTransport.h"
#include "MailsInFlight.h"
#include "ProgramModule.h"

#include <chrono>
#include <memory>

// The mail transport of the module mindlark-mail, loaded when the first mail goes out.
// Where the module cannot be loaded, every send fails with the reason. Its end waits for the
// mails in flight (see MailsInFlight), `exitGrace` at most before calling them off.
class ModuleMailTransport : public MailTransport {
public:
    static constexpr std::chrono::milliseconds DefaultExitGrace{5000};

    explicit ModuleMailTransport(QStringList folders = ProgramModule::DefaultFolders(),
                                 std::chrono::milliseconds exitGrace = DefaultExitGrace);
    ~ModuleMailTransport() override;

    std::unique_ptr<MailSender> CreateSender(bool useSmtp, const SmtpServer& server) override;

    bool IsLoaded() const { return FTransport != nullptr; }
    int MailsGoing() const { return FInFlight.Count(); }

private:
    ProgramModule FModule;
    std::chrono::milliseconds FExitGrace;
    std::unique_ptr<MailTransport> FTransport;
    MailsInFlight FInFlight;
};
