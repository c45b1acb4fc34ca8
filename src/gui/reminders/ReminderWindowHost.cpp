#include "ReminderWindowHost.h"

#include "AppTitle.h"
#include "MsgFrm.h"
#include "Reminder.h"
#include "ReminderNotifications.h"
#include "ReminderSet.h"
#include "task/Task.h"

#include <QMessageBox>
#include <QWidget>

ReminderWindowHost::ReminderWindowHost(ReminderSet& reminders, ReminderContext base,
                                       QObject* parent)
    : QObject(parent), FBase(std::move(base)) {
    connect(&reminders, &ReminderSet::Opened, this, &ReminderWindowHost::Present);
    connect(&reminders, &ReminderSet::SmsFailed, this, &ReminderWindowHost::ShowSmsFailure);
}

ReminderWindowHost::~ReminderWindowHost() {
    for (const QPointer<TMsgFrm>& window : FWindows)
        delete window.data();
}

ReminderContext ReminderWindowHost::Context() const {
    ReminderContext context = FBase;
    context.Parent = FMainWindow;
    return context;
}

void ReminderWindowHost::Present(Reminder* reminder) {
    if (FNotifications == nullptr || FNotifications->Present(*reminder))
        ShowWindow(*reminder);
}

TMsgFrm* ReminderWindowHost::ShowWindow(Reminder& reminder) {
    TMsgFrm* window = WindowOf(reminder);
    if (window == nullptr) {
        window = new TMsgFrm(Context(), reminder);
        FWindows.emplace_back(window);
        connect(window, &TMsgFrm::Closed, this,
                [this, window] { std::erase(FWindows, QPointer<TMsgFrm>(window)); });
        // Released without an answer (the program ends): the window goes with it.
        connect(&reminder, &QObject::destroyed, this, [this, target = QPointer<TMsgFrm>(window)] {
            std::erase(FWindows, target);
            delete target.data();
        });
    }
    window->show();
    if (FMainWindow != nullptr && FMainWindow->isVisible())
        FMainWindow->raise();
    window->raise();
    window->activateWindow();
    return window;
}

void ReminderWindowHost::ShowSmsFailure(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle), text,
                    QMessageBox::Ok);
    box.exec();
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

TMsgFrm* ReminderWindowHost::WindowOf(const Reminder& reminder) const {
    for (TMsgFrm* window : Windows())
        if (&window->Subject() == &reminder)
            return window;
    return nullptr;
}
