#pragma once

#include "ReminderContext.h"

#include <QDialog>
#include <QString>

class BlinkingNameLabel;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QTextEdit;
class QToolButton;
class Reminder;
struct TTask;

// The window of one reminder ("Do You remember..."): it shows the task, and the user accepts
// the occurrence or postpones it. Not modal, so several can be open at once. The reminder
// takes the answers; the window forwards the user's, shows what the reminder refuses, and
// closes only when the reminder is answered (here or elsewhere) or withdrawn: it then emits
// Closed() and releases itself.
class TMsgFrm : public QDialog {
    Q_OBJECT

public:
    TMsgFrm(ReminderContext context, Reminder& reminder);
    ~TMsgFrm() override;

    // The heading line of a reminder: the occurrence that fell due, the task's start and its
    // repeat rule, in the user's language. A notification of the reminder carries it too.
    static QString HeadingOf(const Reminder& reminder, const QLocale& locale);

    const QString& Heading() const { return FHeading; }
    Reminder& Subject() const { return FReminder; }
    TTask& Task() const;

    // The button face and the drop-down menu's commands.
    void okButtonClicked();
    void EditTaskClick();
    void EndCycleClick();

signals:
    // The window has closed and is about to be released: drop every pointer to it.
    void Closed();

protected:
    // Esc must not close the window: only its buttons do.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void FormCreate();
    void FormShow();
    void SnoozeChange(const QString& text);
    // The box and "remember" as the reminder will answer with them.
    void KeepDraft();
    void ShowRefusal(const QString& message, bool badCount);
    void CloseWindow();
    void ShowName();

    ReminderContext FContext;
    Reminder& FReminder;

    QLabel* taskTypeImage = nullptr;
    QLabel* programImage = nullptr;
    BlinkingNameLabel* lblFading = nullptr;
    QFrame* textPanel = nullptr;
    QLabel* headingLabel = nullptr;
    QTextEdit* textBox = nullptr;
    QFrame* answerSeparator = nullptr;
    QLabel* snoozeLabel = nullptr;
    QComboBox* Snooze = nullptr;
    QCheckBox* rememberBox = nullptr;
    QToolButton* okButton = nullptr;
    QMenu* answerMenu = nullptr;
    QAction* EditTask = nullptr;
    QAction* EndCycle = nullptr;

    QString FHeading;

    bool FClosing = false; // set by our own close path: any other close request is ignored
};
