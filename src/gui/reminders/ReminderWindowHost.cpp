#include "ReminderWindowHost.h"

#include "MsgFrm.h"
#include "ReminderNotifications.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskCommands.h"
#include "task/Task.h"

#include <QWidget>

ReminderWindowHost::ReminderWindowHost(ReminderContext base, QObject* parent)
    : QObject(parent), FBase(std::move(base)) {}

ReminderWindowHost::~ReminderWindowHost() {
    CloseAll();
}

ReminderContext ReminderWindowHost::Context() {
    ReminderContext context = FBase;
    context.Parent = FMainWindow;
    context.Shown = [this] { emit Shown(); };
    QPointer<ReminderWindowHost> host(this);
    context.Closed = [host](int editRequest, int lParam) {
        if (host)
            QMetaObject::invokeMethod(
                host, [host, editRequest, lParam] { emit host->Closed(editRequest, lParam); },
                Qt::QueuedConnection);
    };
    return context;
}

void ReminderWindowHost::Raise(std::shared_ptr<TTask> task) {
    const SettingsStore& settings = FBase.Settings;
    const QString smsAddress = settings.ReadRegString(Keys::SMSAddress);
    const bool useSMTP = settings.ReadRegInteger(Keys::UseSMTP) != 0;
    QString serverIP;
    int port = 0;
    QString userID;
    if (useSMTP) {
        serverIP = settings.ReadRegString(Keys::ServerIP);
        // The port is kept as text; an empty or unreadable one gives 0.
        port = settings.ReadRegString(Keys::Port).trimmed().toInt();
        userID = settings.ReadRegString(Keys::UserID);
    }
    // The window is built after the tick that fired the task has finished.
    QMetaObject::invokeMethod(
        this,
        [this, task, smsAddress, userID, port, serverIP, useSMTP] {
            Build(task, smsAddress, userID, port, serverIP, useSMTP);
        },
        Qt::QueuedConnection);
}

void ReminderWindowHost::Build(std::shared_ptr<TTask> task, QString smsAddress, QString userID,
                               int port, QString serverIP, bool useSMTP) {
    TTask& fired = *task;
    auto* window = new TMsgFrm(Context(), std::move(smsAddress), std::move(userID), port,
                               std::move(serverIP), useSMTP, std::move(task));
    if (!fired.NoWindow)
        FBase.Commands.HoldForReminder(fired);
    if (fired.NoWindow) {
        // A window-less task has been handled by the constructor already.
        window->deleteLater();
        return;
    }
    FWindows.emplace_back(window);
    connect(window, &TMsgFrm::Closed, this,
            [this, window] { std::erase(FWindows, QPointer<TMsgFrm>(window)); });
    if (FNotifications == nullptr || FNotifications->Present(*window))
        ShowWindow(window);
}

void ReminderWindowHost::ShowWindow(TMsgFrm* window) {
    window->show();
    if (FMainWindow != nullptr && FMainWindow->isVisible())
        FMainWindow->raise();
    window->raise();
    window->activateWindow();
}

void ReminderWindowHost::CloseAll() {
    // Open reminders go unanswered: the windows are released, the tasks stay as they are,
    // and no notification is left behind that nobody could answer.
    if (FNotifications != nullptr)
        FNotifications->CloseAll();
    for (const QPointer<TMsgFrm>& window : FWindows)
        delete window.data();
    FWindows.clear();
}

void ReminderWindowHost::Withdraw(int32_t id) {
    if (TMsgFrm* window = WindowOf(id))
        window->WithdrawAnsweredElsewhere();
}

std::vector<TMsgFrm*> ReminderWindowHost::Windows() const {
    std::vector<TMsgFrm*> open;
    for (const QPointer<TMsgFrm>& window : FWindows)
        if (window)
            open.push_back(window.data());
    return open;
}

TMsgFrm* ReminderWindowHost::WindowOf(int32_t id) const {
    for (TMsgFrm* window : Windows())
        if (window->Task().ID == id)
            return window;
    return nullptr;
}
