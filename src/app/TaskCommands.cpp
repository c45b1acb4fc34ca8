/*
 * Runs every change to a task through one sequence: find or build the record, settle its fields,
 * let the book look for the coming task where the course moved, save, and emit TaskChanged.
 * Commands given an ID look the record up and pass over one that is gone. The reminder steps work
 * on the record itself and leave the search and the save to SettleAnsweredReminder. The signal
 * comes before the save in some commands and after it in others, so a listener must not take it as
 * proof that the file is written.
 */
#include "TaskCommands.h"

#include "Clock.h"
#include "ICalendarMapping.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TaskBook.h"
#include "storage/NameHistory.h"
#include "sync/SyncBookUpdate.h"
#include "task/ActivationToConfirm.h"
#include "task/CycleArithmetic.h"
#include "task/TaskQueries.h"

#include <map>
#include <set>
#include <string>

TaskCommands::TaskCommands(TaskBook& book, const Clock& clock, const SettingsStore* settings,
                           QObject* parent)
    : QObject(parent), FBook(book), FClock(clock), FSettings(settings) {}

// The result is also kept in FLastSaveOk because Add returns the task, not the outcome of its
// save; AddNew reads it from there.
bool TaskCommands::SaveBook() {
    FLastSaveOk = FBook.Save();
    return FLastSaveOk;
}

TDateTime TaskCommands::Now() const {
    return FClock.Now();
}

// settle runs after the book has given the ID and before the signal, so whoever reacts to Added
// reads a finished record.
TTask& TaskCommands::Append(std::unique_ptr<TTask> task,
                            const std::function<void(TTask&)>& settle) {
    TTask& added = FBook.Append(std::move(task));
    settle(added);
    emit TaskChanged(Change::Added, added.ID);
    return added;
}

TTask& TaskCommands::Add(std::unique_ptr<TTask> task, bool confirmEachCycle) {
    task->InUse = false;
    task->Removed = false;
    SetConfirmEachCycle(*task, confirmEachCycle);
    TTask& added = Append(std::move(task), [this](TTask& fresh) {
        // The course is set first, so that the search for the coming task already counts this one.
        ScheduleFromStart(fresh, Now());
        FBook.FindNextTask();
    });
    SaveBook();
    return added;
}

// An empty string means the names were stored; error is read only on failure.
QString TaskCommands::RememberNames(const std::vector<std::string>& names) const {
    std::string error;
    if (RememberTaskNames(FBook.File().NamesPath().toStdString(), names, error))
        return {};
    return QString::fromStdString(error);
}

TaskCommands::AddOutcome TaskCommands::AddNew(const TNewTaskRequest& request) {
    AddOutcome outcome;
    TNewTask made = MakeNewTask(request, Now());
    if (!made.Task) {
        outcome.Error = QString::fromStdString(made.Error);
        return outcome;
    }
    // The editor's OK remembers the name, and a name that cannot be remembered still leaves
    // the task stored.
    outcome.NamesError = RememberNames({request.Name});
    // Add sets the confirmation anew from a bool, so the choice already in the record is read back
    // before the record is moved away: -1.0 gives false, anything else true.
    const bool confirm = made.Task->Accepted != -1.0;
    outcome.Task = &Add(std::make_unique<TTask>(std::move(*made.Task)), confirm);
    outcome.Saved = FLastSaveOk;
    return outcome;
}

TTask& TaskCommands::AddPasted(std::unique_ptr<TTask> task, std::optional<bool> edited) {
    // Tests whether the editor answered, not what it answered: a value of false still sets the
    // confirmation and restarts the course below, while no value leaves both as read.
    if (edited)
        SetConfirmEachCycle(*task, *edited);
    TTask& added = Append(std::move(task), [this, edited](TTask& pasted) {
        // A task pasted from the Trash shows there, rather than in no list at all.
        if (pasted.Removed)
            FBook.MoveToTrash(pasted);
        if (edited) {
            ScheduleFromStart(pasted, Now());
            FBook.FindNextTask();
        }
    });
    SaveBook();
    return added;
}

TaskCommands::ImportOutcome TaskCommands::Import(const QByteArray& calendar) {
    // Tasks in the Trash are counted too, so an event whose task lies there is not added a second
    // time.
    std::set<std::string> uids;
    for (const auto& task : FBook.Tasks())
        uids.insert(task->UID);
    const TDateTime now = Now();
    const TICalendarImport imported = ImportICalendar(
        calendar, [&](const std::string& uid) { return uids.count(uid) != 0; }, now);
    ImportOutcome outcome;
    if (!imported.Ok) {
        outcome.Error = QString::fromStdString(imported.Error);
        return outcome;
    }
    outcome.Ok = true;
    for (const auto& note : imported.Notes)
        outcome.Notes << QString::fromStdString(note);
    // A calendar with nothing new is still a success: Ok is true, Added is 0 and neither file is
    // written.
    if (imported.Tasks.empty())
        return outcome;
    std::vector<std::string> names;
    for (const auto& task : imported.Tasks) {
        names.push_back(task->Name);
        auto added = std::make_unique<TTask>(*task);
        added->InUse = false;
        added->Removed = false;
        // There is no earlier command to compare with, so whatever command the task brings is
        // held, and before Append announces it.
        if (HoldOutsideCommand(*added, nullptr))
            outcome.Notes << HeldCommandNote(*added);
        Append(std::move(added), [now](TTask& fresh) { ComputeActivationToConfirm(fresh, now); });
    }
    outcome.Added = static_cast<int>(imported.Tasks.size());
    // Search and save wait for the end of the loop: 1000 tasks emit 1000 Added signals but write
    // the file once.
    FBook.FindNextTask();
    outcome.Saved = SaveBook();
    outcome.NamesError = RememberNames(names);
    return outcome;
}

// InUse on the book's record acts as the lock: a second call for the same ID gets nothing until
// FinishEdit clears it, so each copy handed out needs its FinishEdit, even on cancel.
std::optional<TTask> TaskCommands::BeginEdit(int32_t id) {
    TTask* task = FBook.Find(id);
    if (task == nullptr || task->InUse)
        return std::nullopt;
    task->InUse = true;
    TTask copy = *task;
    copy.InUse = false;
    return copy;
}

void TaskCommands::FinishEdit(int32_t id, const TTask* changed, bool confirmEachCycle) {
    TTask* task = FBook.Find(id);
    if (task == nullptr)
        return;
    task->InUse = false;
    if (changed == nullptr)
        return;
    // The assignment below replaces the whole record, so what the editor must not change is set
    // aside from the book's side. A task trashed while the editor was open has Removed true here
    // and false in the copy, and stays in the Trash.
    const std::string uid = task->UID;
    const bool removed = task->Removed;
    *task = *changed;
    task->ID = id;
    task->UID = uid;
    task->Removed = removed;
    task->InUse = false;
    SetConfirmEachCycle(*task, confirmEachCycle);
    ScheduleFromStart(*task, Now());
    FBook.FindNextTask();
    emit TaskChanged(Change::Edited, id);
    SaveBook();
}

void TaskCommands::Stop(int32_t id) {
    TTask* task = FBook.Find(id);
    if (task == nullptr)
        return;
    task->Ended = true;
    SaveBook();
    emit TaskChanged(Change::Stopped, id);
}

void TaskCommands::Start(int32_t id) {
    TTask* task = FBook.Find(id);
    if (task == nullptr)
        return;
    task->Ended = false;
    // Stop leaves the old activation in place, and it may have passed since, so it is worked out
    // again from now.
    ComputeActivation(*task, Now());
    SaveBook();
    emit TaskChanged(Change::Started, id);
}

void TaskCommands::MoveToTrash(const std::vector<int32_t>& ids) {
    for (const int32_t id : ids)
        if (TTask* task = FBook.Find(id)) {
            FBook.MoveToTrash(*task);
            emit TaskChanged(Change::Trashed, id);
        }
    SaveBook();
}

void TaskCommands::Restore(const std::vector<int32_t>& ids) {
    for (const int32_t id : ids)
        if (TTask* task = FBook.Find(id)) {
            FBook.Restore(*task);
            emit TaskChanged(Change::Restored, id);
        }
    SaveBook();
}

void TaskCommands::DeleteForGood(const std::vector<int32_t>& ids) {
    // With ids {5, 5} the second pass finds no record, so the deletion is announced once.
    // Listeners get the ID of a task they can no longer look up.
    for (const int32_t id : ids)
        if (FBook.Find(id) != nullptr) {
            FBook.DeleteForGood(id);
            emit TaskChanged(Change::Deleted, id);
        }
    SaveBook();
}

void TaskCommands::MoveFinishedToTrash(TTask& task, bool finished) {
    // A record deleted for good while its reminder was open has nowhere to go.
    if (!finished || FSettings == nullptr || FBook.Find(task.ID) != &task)
        return;
    if (FSettings->ReadRegInteger(Keys::MoveFinishedToTrash) != 0) {
        FBook.MoveToTrash(task);
        emit TaskChanged(Change::Trashed, task.ID);
    }
}

void TaskCommands::HoldForReminder(TTask& task) {
    task.InUse = true;
}

void TaskCommands::ReleaseReminder(TTask& task) {
    task.InUse = false;
}

void TaskCommands::AcceptWithoutWindow(TTask& task) {
    // The :: is needed: the member of the same name hides the free rule function, whose result
    // says whether the task is finished.
    MoveFinishedToTrash(task, ::AcceptWithoutWindow(task, Now()));
}

void TaskCommands::CloseOccurrenceForImmediateSms(TTask& task) {
    ::CloseOccurrenceForImmediateSms(task, Now());
}

void TaskCommands::KeepEarlierPostponement(TTask& task) {
    ::KeepEarlierPostponement(task, Now());
}

TReminderAnswer TaskCommands::AnswerReminder(TTask& task, std::string_view postponement,
                                             bool remember) {
    const TReminderAnswer answer = ::AnswerReminder(task, postponement, remember, Now());
    // Finished counts only for an accepted answer; other outcomes never move the task to the
    // Trash.
    if (answer.Result == TReminderAnswer::Outcome::Accepted)
        MoveFinishedToTrash(task, answer.Finished);
    return answer;
}

void TaskCommands::EndCycle(TTask& task) {
    EndTaskCycle(task);
}

void TaskCommands::SettleAnsweredReminder() {
    FBook.FindNextTask();
    SaveBook();
    emit TaskChanged(Change::Answered, -1);
}

bool TaskCommands::SaveAtExit() {
    return FBook.SaveAtExit();
}

bool TaskCommands::SaveBeforeSleep() {
    return SaveBook();
}

TaskCommands::SyncApplied TaskCommands::ApplySync(const SyncOutcome& outcome, SyncState& state,
                                                  SyncBookChanges& changes) {
    SyncApplied applied;
    // What each task's command was before the round: a command the round brings or changes
    // is held, one it leaves as it was keeps its hold or confirmation.
    std::map<std::string, std::string> commandsBefore;
    for (const auto& task : FBook.Tasks())
        if (!task->Command.empty())
            commandsBefore.emplace(task->UID, task->Command);
    // The round overwrites commands in place, which is why they were copied first. The state is
    // updated in memory only; changes tells the caller what happened.
    changes = ApplySyncOutcome(outcome, FBook, state);
    if (changes.bookChanged)
        for (const auto& task : FBook.Tasks()) {
            const auto before = commandsBefore.find(task->UID);
            if (HoldOutsideCommand(*task, before == commandsBefore.end() ? nullptr
                                                                          : &before->second))
                applied.HeldCommands << HeldCommandNote(*task);
        }
    if (changes.bookChanged) {
        applied.Saved = SaveBook();
        emit TaskChanged(Change::Synced, -1);
    }
    return applied;
}

// With "a" before, "a" stays as it is and "b" is held; a null commandBefore holds any command. One
// already held returns false, so its note is not repeated.
bool TaskCommands::HoldOutsideCommand(TTask& task, const std::string* commandBefore) {
    if (task.Command.empty() || task.CommandHeld ||
        (commandBefore != nullptr && *commandBefore == task.Command))
        return false;
    task.CommandHeld = true;
    return true;
}

QString TaskCommands::HeldCommandNote(const TTask& task) {
    return tr("%1: its command came from a calendar and runs only after you allow it in the "
              "task editor")
        .arg(QString::fromStdString(task.Name));
}
