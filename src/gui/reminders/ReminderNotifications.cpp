/*
 * Tracks one entry for each reminder that has a notification, from the request until the answer,
 * dismissal or release. Show adds the entry, asks the server for its capabilities, and Notify then
 * sends the composed message; both replies come through callbacks that look the entry up again,
 * because the reminder may be gone by then. The id in the reply links later server signals to the
 * entry. Where the server fails or the notification closes unanswered, the window callback is used
 * unless the entry says that a window is already up.
 */
#include "ReminderNotifications.h"

#include "AppTitle.h"
#include "MsgFrm.h"
#include "Reminder.h"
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

// The threshold is critical, so the debug messages below stay silent until a logging rule enables
// them.
Q_LOGGING_CATEGORY(lcReminderNotifications, "mindlark.notifications.reminders", QtCriticalMsg)

const QString AcceptKey = QStringLiteral("accept");
const QString PostponeKey = QStringLiteral("postpone");
const QString OpenKey = QStringLiteral("open");
// The click on the bubble itself.
const QString DefaultKey = QStringLiteral("default");

constexpr int IconSize = 64;
// Typed as an unsigned char because the notification protocol expects the urgency as a byte; a
// plain int would be sent with another type.
constexpr uchar CriticalUrgency = 2;

} // namespace

// The notifications object and the settings are kept by reference and must outlive this object;
// the destructor still sends close requests through the former.
ReminderNotifications::ReminderNotifications(DesktopNotifications& notifications,
                                             std::function<void(Reminder&)> showWindow,
                                             const SettingsStore& settings, QLocale locale,
                                             QString iconFolder, QObject* parent)
    : QObject(parent), FNotifications(notifications), FShowWindow(std::move(showWindow)),
      FSettings(settings), FLocale(std::move(locale)), FIconFolder(std::move(iconFolder)) {
    // With neither a given folder nor a runtime folder the path stays empty, and TypeIcon then
    // returns no picture.
    if (FIconFolder.isEmpty()) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            FIconFolder = QDir(runtime).filePath(QString::fromUtf8(AppId));
    }
    connect(&FNotifications, &DesktopNotifications::ActionInvoked, this,
            &ReminderNotifications::ActionInvoked);
    // The close reason is dropped: expiry, dismissal and a server's own removal are all treated
    // alike.
    connect(&FNotifications, &DesktopNotifications::Closed, this,
            [this](uint32_t id, uint32_t) { NotificationClosed(id); });
}

ReminderNotifications::~ReminderNotifications() {
    CloseAll();
}

bool ReminderNotifications::Present(Reminder& reminder) {
    // Read for each reminder, so a changed setting applies from the next one. In window mode
    // nothing is connected, so such a reminder gets no notification later either, even when it
    // repeats.
    const ReminderView view = ReadReminderView(FSettings);
    if (view == ReminderView::Window)
        return true;
    const bool windowShown = view == ReminderView::Both;
    // Answered (in the window, by the SMS step, from outside), withdrawn, or released as the
    // program ends: either way its notification goes.
    connect(&reminder, &Reminder::Answered, this, [this, key = &reminder] { Forget(key); });
    connect(&reminder, &Reminder::Withdrawn, this, [this, key = &reminder] { Forget(key); });
    // QObject emits this after the Reminder part has been destroyed, so the captured pointer
    // serves only as a key that Forget compares and does not dereference.
    connect(&reminder, &QObject::destroyed, this, [this, key = &reminder] { Forget(key); });
    // The lookup prevents a second notification while the first is still tracked. The setting is
    // read again, so switching to windows only also stops the returns.
    connect(&reminder, &Reminder::Repeated, this, [this, key = &reminder](bool returns) {
        // Dismissed without an answer and still unanswered: it comes back, beside the window
        // that took over.
        if (returns && Find(key) == nullptr && ReadReminderView(FSettings) != ReminderView::Window)
            Show(*key, true);
    });
    Show(reminder, windowShown);
    return windowShown;
}

void ReminderNotifications::Show(Reminder& reminder, bool windowShown) {
    // "Postpone" offers what the task remembers, as its window does, else the usual text.
    const TTask& task = reminder.Task();
    Shown shown;
    shown.Key = &reminder;
    shown.Subject = &reminder;
    shown.Postponement = FSettings.ReadRegString(Keys::NotificationPostponement);
    shown.WindowShown = windowShown;
    // Remember is set only for a text that came from the task; the text from the settings is
    // answered without it.
    if (!task.SnoozeDesc.empty()) {
        shown.Postponement = QString::fromStdString(task.SnoozeDesc);
        shown.Remember = true;
    }
    // Stored before the server is asked, since the reply treats a missing entry as a reminder
    // already dealt with.
    FShown.push_back(shown);

    QPointer<Reminder> target(&reminder);
    FNotifications.Capabilities(this, [this, target](std::optional<QStringList> capabilities) {
        Shown* shown = target ? Find(target.data()) : nullptr;
        if (shown == nullptr)
            return; // answered meanwhile
        if (!capabilities) {
            qCDebug(lcReminderNotifications) << "no notification server: the window shows";
            // Copied first because Forget erases the entry that the pointer refers to.
            const bool windowShown = shown->WindowShown;
            Forget(target.data());
            if (!windowShown)
                FShowWindow(*target);
            return;
        }
        Notify(*target, *capabilities);
    });
}

// Needs an entry for the reminder. If a server lacks buttons, ShowWindow marks the entry as having
// a window, so a later id of 0 or a dismissal does not request the window again.
void ReminderNotifications::Notify(Reminder& reminder, const QStringList& capabilities) {
    // A notification without buttons cannot answer: the window is needed beside it.
    if (!Find(&reminder)->WindowShown && !capabilities.contains(QStringLiteral("actions")))
        ShowWindow(reminder);
    QPointer<Reminder> target(&reminder);
    FNotifications.Notify(Compose(*Find(&reminder), capabilities), this,
                          [this, target](uint32_t id) {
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
                                  const bool windowShown = shown->WindowShown;
                                  Forget(target.data());
                                  if (!windowShown)
                                      FShowWindow(*target);
                                  return;
                              }
                              // From here on, button clicks and close signals find this entry;
                              // before that its id is 0 and they cannot match.
                              shown->Id = id;
                          });
}

DesktopNotifications::Message ReminderNotifications::Compose(const Shown& shown,
                                                             const QStringList& capabilities) {
    const Reminder& reminder = *shown.Subject;
    const TTask& task = reminder.Task();
    DesktopNotifications::Message message;
    message.AppName = SettingsStore::ApplicationName;
    message.Summary = QString::fromStdString(task.Name);
    QString text = QString::fromStdString(task.Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString body = TMsgFrm::HeadingOf(reminder, FLocale);
    if (!text.isEmpty())
        body += '\n' + text;
    // Escaped only for servers that parse markup, where an ampersand or angle bracket in the
    // task's text would be misread; other servers would show the escapes literally.
    message.Body =
        capabilities.contains(QStringLiteral("body-markup")) ? body.toHtmlEscaped() : body;
    // A flat list of key and label pairs. The first pair is the click on the bubble, which opens
    // the window just as the last button does. A postponement of "10 min" gives the label
    // "Postpone 10 min".
    if (capabilities.contains(QStringLiteral("actions")))
        message.Actions = {DefaultKey,   tr("Open"),  AcceptKey,
                           tr("Accept"), PostponeKey, tr("Postpone %1").arg(shown.Postponement),
                           OpenKey,      tr("Open")};
    const QString icon = TypeIcon(task.Type);
    message.AppIcon = icon;
    if (!icon.isEmpty())
        message.Hints.insert(QStringLiteral("image-path"), icon);
    // fromValue keeps the byte type inside the variant.
    message.Hints.insert(QStringLiteral("urgency"), QVariant::fromValue(CriticalUrgency));
    message.Hints.insert(QStringLiteral("desktop-entry"), QString::fromUtf8(AppId));
    // The reminder's own sound plays as it always does.
    message.Hints.insert(QStringLiteral("suppress-sound"), true);
    // Kept after an action too: only the answer in the window takes it away.
    if (capabilities.contains(QStringLiteral("persistence")))
        message.Hints.insert(QStringLiteral("resident"), true);
    // Zero asks the server not to expire the notification by time.
    message.ExpireTimeoutMs = 0;
    return message;
}

// Ids without an entry are ignored, as are unknown keys.
void ReminderNotifications::ActionInvoked(uint32_t id, const QString& key) {
    Shown* shown = Find(id);
    if (shown == nullptr || !shown->Subject)
        return;
    Reminder& reminder = *shown->Subject;
    if (key == AcceptKey)
        Answer(reminder, QString(), false);
    else if (key == PostponeKey)
        Answer(reminder, shown->Postponement, shown->Remember);
    else if (key == OpenKey || key == DefaultKey)
        ShowWindow(reminder);
}

void ReminderNotifications::Answer(Reminder& reminder, const QString& postponement, bool remember) {
    // Nothing is closed here after a taken answer: the Answered connection made in Present does
    // that through Forget.
    const Reminder::Outcome outcome = reminder.Answer(postponement, remember);
    if (outcome.Taken || outcome.Refusal.isEmpty())
        return;
    // A postponement the rules refuse (a bad text in the settings): the user answers in the
    // window instead.
    qCDebug(lcReminderNotifications) << "postponement refused:" << outcome.Refusal;
    ShowWindow(reminder);
}

// The mark is set before the callback runs, so closing the notification afterwards does not open
// the window again. A reminder without an entry still gets its window.
void ReminderNotifications::ShowWindow(Reminder& reminder) {
    if (Shown* shown = Find(&reminder))
        shown->WindowShown = true;
    FShowWindow(reminder);
}

void ReminderNotifications::NotificationClosed(uint32_t id) {
    Shown* shown = Find(id);
    if (shown == nullptr)
        return;
    // Both values are copied because the erase invalidates the entry. Once it is gone, a repeat of
    // the reminder may show a new notification.
    const QPointer<Reminder> reminder = shown->Subject;
    const bool windowShown = shown->WindowShown;
    std::erase_if(FShown, [id](const Shown& s) { return s.Id == id; });
    // Gone without an answer: the task is still due, so its window takes over.
    if (reminder && reminder->IsOpen() && !windowShown)
        FShowWindow(*reminder);
}

// Does nothing for an unknown reminder, so an answer followed by destruction is harmless. An entry
// still waiting for its id is just erased; the reply in Notify then finds none and closes the late
// notification.
void ReminderNotifications::Forget(const Reminder* reminder) {
    Shown* shown = Find(reminder);
    if (shown == nullptr)
        return;
    if (shown->Id != 0)
        FNotifications.Close(shown->Id);
    std::erase_if(FShown, [reminder](const Shown& s) { return s.Key == reminder; });
}

void ReminderNotifications::CloseAll() {
    for (const Shown& shown : FShown)
        if (shown.Id != 0)
            FNotifications.Close(shown.Id);
    // Close signals arriving after this find no entry, so they bring up no windows.
    FShown.clear();
}

uint32_t ReminderNotifications::NotificationOf(const Reminder* reminder) const {
    for (const Shown& shown : FShown)
        if (shown.Key == reminder)
            return shown.Id;
    return 0;
}

QString ReminderNotifications::TypeIcon(int type) {
    if (FIconFolder.isEmpty())
        return {};
    const QString path = QDir(FIconFolder).filePath(QStringLiteral("type-%1.png").arg(type));
    // A type is recorded only after a successful write, so a failure is tried again at the next
    // notification. Type 3, for example, is written to type-3.png once and afterwards only its
    // address is returned.
    if (!FWrittenIcons.contains(type)) {
        // Written once a run, so a newer program's pictures replace an older one's.
        const QIcon icon = Icons::TaskType(type);
        if (icon.isNull() || !QDir().mkpath(FIconFolder))
            return {};
        // The picture replaces the old file only on commit, so the server does not read a
        // half-written one.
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

// The returned pointer is valid only until FShown gains or loses an entry.
ReminderNotifications::Shown* ReminderNotifications::Find(const Reminder* reminder) {
    for (Shown& shown : FShown)
        if (shown.Key == reminder)
            return &shown;
    return nullptr;
}

ReminderNotifications::Shown* ReminderNotifications::Find(uint32_t id) {
    // Entries waiting for the server all carry 0, so searching for it would return an unrelated
    // one.
    if (id == 0)
        return nullptr;
    for (Shown& shown : FShown)
        if (shown.Id == id)
            return &shown;
    return nullptr;
}
