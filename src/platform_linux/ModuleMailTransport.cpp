/*
 * Creates mail senders through a transport that a loaded module supplies, and tracks each of them
 * so that the destructor can wait for sends under way. The first request resolves the module's
 * entry point and keeps the transport it returns; later requests reuse it.
 */
#include "ModuleMailTransport.h"

#include "ModuleEntryPoints.h"

namespace {

// Stands in for a sender when the mail module is missing: every send fails with the reason.
class UnavailableSender : public MailSender {
public:
    explicit UnavailableSender(QString reason) : FReason(std::move(reason)) {}
    QString Send(const MailMessage&) override { return FReason; }
    void Cancel() override {} // it never waits for anything

private:
    QString FReason;
};

} // namespace

ModuleMailTransport::ModuleMailTransport(QStringList folders, std::chrono::milliseconds exitGrace)
    : FModule(QString::fromLatin1(ModuleEntryPoints::MailModule), std::move(folders)),
      FExitGrace(exitGrace) {}

ModuleMailTransport::~ModuleMailTransport() {
    // This runs before the members are destroyed, so the transport still exists while the last
    // sends finish or are called off.
    FInFlight.Finish(FExitGrace);
}

std::unique_ptr<MailSender> ModuleMailTransport::CreateSender(bool useSmtp,
                                                              const SmtpServer& server) {
    if (FTransport == nullptr) {
        const auto create = reinterpret_cast<ModuleEntryPoints::CreateMailTransportFunction>(
            FModule.Resolve(ModuleEntryPoints::CreateMailTransport));
        if (create != nullptr)
            FTransport.reset(create());
    }
    if (FTransport == nullptr)
        return FInFlight.Track(std::make_unique<UnavailableSender>(
            QStringLiteral("The mail cannot be sent: %1").arg(FModule.ErrorText())));
    return FInFlight.Track(FTransport->CreateSender(useSmtp, server));
}
