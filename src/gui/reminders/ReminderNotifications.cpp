#include "ReminderNotifications.h"

#include "AppTitle.h"
#include "MsgFrm.h"
#include "ReminderViewSetting.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "common/Icons.h"
#include "task/Task.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

Q_LOGGING_CATEGORY(lcReminderNotifications, "mindlark.notifications.reminders", QtCriticalMsg)

const QString AcceptKey = QStringLiteral("accept");
const QString PostponeKey = QStringLiteral("postpone");
const QString OpenKey = QStringLiteral("open");
// The click on the bubble itself.
const QString DefaultKey = QStringLiteral("default");

constexpr int IconSize = 64;
constexpr uchar CriticalUrgency = 2;

} // namespace

ReminderNotifications::ReminderNotifications(DesktopNotifications& notifications,
                                             std::function<void(TMsgFrm*)> showWindow,
                                             const SettingsStore& settings, QString iconFolder,
                                             QObject* parent)
    : QObject(parent), FNotifications(notifications), FShowWindow(std::move(showWindow)),
      FSettings(settings), FIconFolder(std::move(iconFolder)) {
    if (FIconFolder.isEmpty()) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            FIconFolder = QDir(runtime).filePath(QString::fromUtf8(AppId));
    }
    connect(&FNotifications, &DesktopNotifications::ActionInvoked, this,
            &ReminderNotifications::ActionInvoked);
    connect(&FNotifications, &DesktopNotifications::Closed, this,
            [this](uint32_t id, uint32_t) { NotificationClosed(id); });
}

ReminderNotifications::~ReminderNotifications() {
    CloseAll();
}

bool ReminderNotifications::Present(TMsgFrm& window) {
    const ReminderView view = ReadReminderView(FSettings);
    if (view == ReminderView::Window)
        return true;
    const bool windowShown = view == ReminderView::Both;

    // "Postpone" offers what the task remembers, as its window does, else the usual text.
    const TTask& task = window.Task();
    Shown shown{&window, &window, 0, FSettings.ReadRegString(Keys::NotificationPostponement),
                false};
    if (!task.SnoozeDesc.empty()) {
        shown.Postponement = QString::fromStdString(task.SnoozeDesc);
        shown.Remember = true;
    }
    FShown.push_back(shown);
    // Answered (in the window, by the SMS step, from outside) or released with the host or the
    // main window: either way its notification goes.
    connect(&window, &TMsgFrm::Closed, this, [this, key = &window] { Forget(key); });
    connect(&window, &QObject::destroyed, this, [this, key = &window] { Forget(key); });

    QPointer<TMsgFrm> target(&window);
    FNotifications.Capabilities(
        this, [this, target, windowShown](std::optional<QStringList> capabilities) {
            if (!target || Find(target.data()) == nullptr)
                return; // answered meanwhile
            if (!capabilities) {
                qCDebug(lcReminderNotifications) << "no notification server: the window shows";
                Forget(target.data());
                if (!windowShown)
                    FShowWindow(target.data());
                return;
            }
            Notify(*target, *capabilities, windowShown);
        });
    return windowShown;
}

void ReminderNotifications::Notify(TMsgFrm& window, const QStringList& capabilities,
                                   bool windowShown) {
    // A notification without buttons cannot answer: the window is needed beside it.
    if (!windowShown && !capabilities.contains(QStringLiteral("actions"))) {
        FShowWindow(&window);
        windowShown = true;
    }
    QPointer<TMsgFrm> target(&window);
    FNotifications.Notify(Compose(*Find(&window), capabilities), this,
                          [this, target, windowShown](uint32_t id) {
                              Shown* shown = target ? Find(target.data()) : nullptr;
                              if (shown == nullptr) {
                                  // Answered while the server was still showing it.
                                  if (id != 0)
                                      FNotifications.Close(id);
                                  return;
                              }
                              if (id == 0) {
                                  qCDebug(lcReminderNotifications)
                                      << "the notification was not shown: the window shows";
                                  Forget(target.data());
                                  if (!windowShown)
                                      FShowWindow(target.data());
                                  return;
                              }
                              shown->Id = id;
                          });
}

DesktopNotifications::Message ReminderNotifications::Compose(const Shown& shown,
                                                             const QStringList& capabilities) {
    const TMsgFrm& window = *shown.Window;
    const TTask& task = window.Task();
    DesktopNotifications::Message message;
    message.AppName = SettingsStore::ApplicationName;
    message.Summary = QString::fromStdString(task.Name);
    QString text = QString::fromStdString(task.Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString body = window.Heading();
    if (!text.isEmpty())
        body += '\n' + text;
    message.Body =
        capabilities.contains(QStringLiteral("body-markup")) ? body.toHtmlEscaped() : body;
    if (capabilities.contains(QStringLiteral("actions")))
        message.Actions = {DefaultKey,   tr("Open"),  AcceptKey,
                           tr("Accept"), PostponeKey, tr("Postpone %1").arg(shown.Postponement),
                           OpenKey,      tr("Open")};
    const QString icon = TypeIcon(task.Type);
    message.AppIcon = icon;
    if (!icon.isEmpty())
        message.Hints.insert(QStringLiteral("image-path"), icon);
    message.Hints.insert(QStringLiteral("urgency"), QVariant::fromValue(CriticalUrgency));
    message.Hints.insert(QStringLiteral("desktop-entry"), QString::fromUtf8(AppId));
    // The reminder's own sound plays as it always does.
    message.Hints.insert(QStringLiteral("suppress-sound"), true);
    // Kept after an action too: only the answer in the window takes it away.
    if (capabilities.contains(QStringLiteral("persistence")))
        message.Hints.insert(QStringLiteral("resident"), true);
    message.ExpireTimeoutMs = 0;
    return message;
}

void ReminderNotifications::ActionInvoked(uint32_t id, const QString& key) {
    Shown* shown = Find(id);
    if (shown == nullptr || !shown->Window)
        return;
    TMsgFrm* window = shown->Window.data();
    if (key == AcceptKey)
        Answer(*window, QString(), false);
    else if (key == PostponeKey)
        Answer(*window, shown->Postponement, shown->Remember);
    else if (key == OpenKey || key == DefaultKey)
        FShowWindow(window);
}

void ReminderNotifications::Answer(TMsgFrm& window, const QString& postponement, bool remember) {
    QString refusal;
    if (window.AnswerFromOutside(postponement, remember, &refusal) || refusal.isEmpty())
        return;
    // A postponement the rules refuse (a bad text in the settings): the user answers in the
    // window instead.
    qCDebug(lcReminderNotifications) << "postponement refused:" << refusal;
    FShowWindow(&window);
}

void ReminderNotifications::NotificationClosed(uint32_t id) {
    Shown* shown = Find(id);
    if (shown == nullptr)
        return;
    const QPointer<TMsgFrm> window = shown->Window;
    std::erase_if(FShown, [id](const Shown& s) { return s.Id == id; });
    // Gone without an answer: the task is still due, so its window takes over.
    if (window && !window->isVisible())
        FShowWindow(window.data());
}

void ReminderNotifications::Forget(const TMsgFrm* window) {
    Shown* shown = Find(window);
    if (shown == nullptr)
        return;
    if (shown->Id != 0)
        FNotifications.Close(shown->Id);
    std::erase_if(FShown, [window](const Shown& s) { return s.Key == window; });
}

void ReminderNotifications::CloseAll() {
    for (const Shown& shown : FShown)
        if (shown.Id != 0)
            FNotifications.Close(shown.Id);
    FShown.clear();
}

uint32_t ReminderNotifications::NotificationOf(const TMsgFrm* window) const {
    for (const Shown& shown : FShown)
        if (shown.Key == window)
            return shown.Id;
    return 0;
}

QString ReminderNotifications::TypeIcon(int type) {
    if (FIconFolder.isEmpty())
        return {};
    const QString path = QDir(FIconFolder).filePath(QStringLiteral("type-%1.png").arg(type));
    if (!FWrittenIcons.contains(type)) {
        // Written once a run, so a newer program's pictures replace an older one's.
        const QIcon icon = Icons::TaskType(type);
        if (icon.isNull() || !QDir().mkpath(FIconFolder))
            return {};
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !icon.pixmap(IconSize, IconSize).save(&file, "PNG") || !file.commit()) {
            qCDebug(lcReminderNotifications) << "cannot write" << path;
            return {};
        }
        FWrittenIcons.insert(type);
    }
    return QUrl::fromLocalFile(path).toString();
}

ReminderNotifications::Shown* ReminderNotifications::Find(const TMsgFrm* window) {
    for (Shown& shown : FShown)
        if (shown.Key == window)
            return &shown;
    return nullptr;
}

ReminderNotifications::Shown* ReminderNotifications::Find(uint32_t id) {
    if (id == 0)
        return nullptr;
    for (Shown& shown : FShown)
        if (shown.Id == id)
            return &shown;
    return nullptr;
}
