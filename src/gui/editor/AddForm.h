#pragma once

#include "EditorContext.h"
#include "TaskEditorControls.h"
#include "task/NewTask.h"
#include "task/Task.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class GroupCaptionHighlight;

// The modal task editor ("Mindlark - New task" / "Mindlark - Edit task"). It edits a private
// working copy of a task; on OK the controls are written into that copy. It never writes a
// task of the book: the caller hands the copy to the task commands, which start the task's
// course from its values.
//
// Use: construct with the context of the window it belongs to, LoadTask(task or nullptr), exec().
// After Accepted: WorkTask() holds the new or changed task. After Rejected nothing has been
// written, neither a task nor names.dat, and WorkTask() is null.
//
// The name history (the context's names.dat) is loaded when the editor
// is created and written on OK; a failure to write it is reported and the task is still
// stored.
class TMindlarkAddForm : public QDialog, private TaskEditorControls {
    Q_OBJECT

public:
    explicit TMindlarkAddForm(EditorContext context);
    ~TMindlarkAddForm() override;

    void LoadTask(const TTask* task);

    // The working copy; null once Cancel has released it. Its Accepted is left as loaded:
    // whether each occurrence waits for confirmation is ConfirmEachCycle(), which the task
    // commands apply as they set the task's course.
    const TTask* WorkTask() const { return FWorkTask.get(); }
    bool ConfirmEachCycle() const { return FConfirmEachCycle; }

    // The buttons' and menus' handlers, callable as the controls call them.
    void okButtonClicked();
    void ShutdownSelected(int tag);
    void forceShutdownToggled(bool checked);
    void SetCycleClick();
    void endDateBoxClicked();
    void CompareStartEndDateTime();
    void ApplyDefaultPeriod();

    // Reading the "Show in Hot" box into the working copy; false (after telling the user)
    // when the text cannot be read, and then nothing has been written.
    bool ReadToHot();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;

private:
    // What the controls and menu items do.
    void ConnectControls();
    void FormCreate();
    bool StoreTask();
    void QuickCycle(int32_t mode, int32_t cycle1, int32_t cycle2, bool daily);
    void NoCycleClick();
    void NoWeekendClick(bool checked);
    void ConfirmClick(bool checked);
    void UpdateCycleLabel();
    void UpdateCycleChecks();
    void SetEndEnabled(bool enabled);
    void SendSMSChanged(bool checked);
    void CommandChanged(const QString& text);
    void ChooseCommand();
    void ChooseSound();
    void SetSound(const QString& sound);
    TDateTime StartDateTime() const;

    EditorContext FContext;
    std::unique_ptr<GroupCaptionHighlight> FHighlight;
    std::unique_ptr<TTask> FWorkTask;
    int32_t FShutdownFlags = 0;
    int32_t FCycleMode = 0;
    int32_t FCycle1 = 0;
    int32_t FCycle2 = 0;
    int32_t FNoWeekend = -1;
    bool FConfirmEachCycle = NewTaskConfirmMarker != -1.0;
    QString FDefaultPeriod;
    QString FSound;             // the sound label's full text
    QString FCommandInitialDir; // where the command's file dialog starts; "" = its own choice
    bool FLoading = false;      // LoadTask fills the boxes: the Start/End rule waits
};
