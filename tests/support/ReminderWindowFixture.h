#pragma once

#include "DataFolderFixture.h"
#include "FixedClock.h"
#include "ReminderSet.h"
#include "SettingsStore.h"
#include "SmsSettings.h"
#include "TaskBook.h"
#include "TaskCommands.h"
#include "TaskFile.h"
#include "reminders/MsgFrm.h"
#include "reminders/ReminderNotifications.h"
#include "reminders/ReminderWindowHost.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class DesktopNotifications;
class MailTransport;
class SecretStore;

// The reminders of a task book and the views that show them, without the main window: the
// book over a temporary data folder, its commands, the reminder set, the window host and,
// when the test hands in the desktop's notifications, the notifications; a settings file of
// its own and a clock that stands at the moment the test gives.
class ReminderWindowFixture : public DataFolderFixture {
protected:
    explicit ReminderWindowFixture(TDateTime now) : DataFolderFixture(now) {}

    void TearDown() override { Close(); }

    // Loads the book and builds what shows its reminders, in the program's order.
    void Open() {
        Book = std::make_unique<TaskBook>(*File, Clock);
        Book->Load();
        Commands = std::make_unique<TaskCommands>(*Book, Clock, Settings.get());
        Reminders = std::make_unique<ReminderSet>(*Commands, Clock, Mail, Secrets);
        Reminders->Configure(ReadSmsSettings(*Settings));
        ReminderContext context;
        context.Locale = Locale;
        Windows = std::make_unique<ReminderWindowHost>(*Reminders, context);
        if (Notifications != nullptr) {
            NotificationView = std::make_unique<ReminderNotifications>(
                *Notifications,
                [host = Windows.get()](Reminder& reminder) { host->ShowWindow(reminder); },
                *Settings, Locale);
            Windows->SetNotifications(NotificationView.get());
        }
        QObject::connect(Reminders.get(), &ReminderSet::Closed, Reminders.get(),
                         [this](int editRequest, int) {
                             ClosedRequests.push_back(editRequest);
                             // As the main window does once a reminder has closed.
                             if (SettleAnswers)
                                 Commands->SettleAnsweredReminder();
                         });
    }

    // Ends as the program ends: the book is saved once more and the open reminders go
    // without an answer.
    void Close() {
        if (Commands != nullptr)
            Commands->SaveAtExit();
        if (Reminders != nullptr)
            Reminders->CloseAll();
        NotificationView.reset();
        Windows.reset();
        Reminders.reset();
        Commands.reset();
        Book.reset();
    }

    const TaskList& Tasks() const { return Book->Tasks(); }

    // Opens the reminder of `task` as the set does once the tick that fired it is over, and
    // gives its window: null while it has none (a task without window, a notification only).
    TMsgFrm* Raise(TTask& task) {
        Reminder* reminder = Reminders->Open(Book->Hold(task.ID));
        return reminder != nullptr ? Windows->WindowOf(*reminder) : nullptr;
    }

    // Delivers the posted notices and releases what has closed.
    static void Settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The reminder windows that exist, closed or not.
    static qsizetype LiveWindows() {
        qsizetype count = 0;
        for (QWidget* widget : QApplication::allWidgets())
            count += qobject_cast<TMsgFrm*>(widget) != nullptr ? 1 : 0;
        return count;
    }

    MailTransport* Mail = nullptr;
    SecretStore* Secrets = nullptr;
    DesktopNotifications* Notifications = nullptr;
    // Each closed reminder settles the book (and saves it), as the main window does.
    bool SettleAnswers = false;

    std::unique_ptr<TaskBook> Book;
    std::unique_ptr<TaskCommands> Commands;
    std::unique_ptr<ReminderSet> Reminders;
    std::unique_ptr<ReminderWindowHost> Windows;
    std::unique_ptr<ReminderNotifications> NotificationView;
    // The edit request of every reminder that closed, as the main window receives them.
    std::vector<int> ClosedRequests;
};
