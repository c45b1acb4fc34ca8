#include "ReminderWindowHost.h"

#include "AppTitle.h"
#include "MsgFrm.h"
#include "Reminder.h"
#include "ReminderNotifications.h"
#include "ReminderSet.h"
#include "task/Task.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

ReminderWindowHost::ReminderWindowHost(ReminderSet& reminders, ReminderContext base,
                                       QObject* parent)
    : QObject(parent), FBase(std::move(base)), FBlink(std::make_unique<ReminderBlink>()) {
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
    context.Blink = FBlink.get();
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
        Cascade(*window);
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

// The first window keeps the place it chose for itself (the middle of the screen); each one
// that opens while others are open goes a title bar's height down and right of the newest
// of them, and back to the top or the left edge of the screen's free area where it would
// leave it.
void ReminderWindowHost::Cascade(TMsgFrm& window) const {
    const TMsgFrm* newest = nullptr;
    for (const QPointer<TMsgFrm>& open : FWindows)
        if (open && open->isVisible())
            newest = open.data();
    if (newest == nullptr)
        return;
    const QScreen* screen = newest->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // The frame of a window not shown yet is not known: it takes that of the newest one.
    const QRect frame = newest->frameGeometry();
    const int step = std::max(newest->geometry().top() - frame.top(),
                              window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    QPoint next = frame.topLeft() + QPoint(step, step);
    if (next.x() + frame.width() > area.right() + 1)
        next.setX(area.left());
    if (next.y() + frame.height() > area.bottom() + 1)
        next.setY(area.top());
    window.move(next);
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
