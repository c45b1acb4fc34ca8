#pragma once

#include "ReminderContext.h"
#include "task/DateTime.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class BlinkingNameLabel;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QTextEdit;
class QTimer;
class QToolButton;
struct TTask;

// The reminder of one fired task ("Do You remember..."): the user accepts the occurrence or
// postpones it. Not modal, so several can be open at once. A shown window closes only through
// its own buttons (or the SMS step answering for the user); it then reports the answer through
// its context, emits Closed() and releases itself. It holds its task's record while it lives.
//
// A task set to fire without window is handled completely by the constructor; such a window is
// never shown, never closes and is released by whoever created it.
class TMsgFrm : public QDialog {
    Q_OBJECT

public:
    TMsgFrm(ReminderContext context, QString smsAddress, QString userID, int port, QString serverIP,
            bool useSMTP, std::shared_ptr<TTask> task);
    ~TMsgFrm() override;

    const QString& Heading() const { return FHeading; }
    TTask& Task() const { return FTask; }
    const QString& SMSAddress() const { return FSMSAddress; }
    const QString& UserID() const { return FUserID; }
    int Port() const { return FPort; }
    const QString& ServerIP() const { return FServerIP; }
    bool UseSMTP() const { return FUseSMTP; }

    // The button face and the drop-down menu's commands.
    void okButtonClicked();
    void EditTaskClick();
    void EndCycleClick();
    // The SMS wait ran out.
    void smsWaitTimeout();
    // The reminder was answered on another machine (the task's fields came from there): the
    // window goes without touching the task, and its SMS wait ends.
    void WithdrawAnsweredElsewhere();

    // An answer given outside the window (a desktop notification, the command line), with
    // the same rules as OK: an empty `postponement` accepts the occurrence. A text that is
    // refused leaves the window open and unchanged on screen; `refusal` gets the message the
    // window would have shown. False when the window is already closing or the text was
    // refused.
    bool AnswerFromOutside(const QString& postponement, bool remember, QString* refusal);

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
    void SnoozeCheck();
    // OK's rules for `postponement`; on a refused text `refusal` gets the message (`badCount`
    // when the count was the fault) and the task keeps only what those rules have already
    // cleared.
    bool Answer(const QString& postponement, bool remember, QString& refusal, bool& badCount);
    void SmsStep();
    void CloseWindow(int editRequest);
    void ShowName();
    void Blink();
    TDateTime Now() const;

    ReminderContext FContext;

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
    QTimer* smsWaitTimer = nullptr;
    QTimer* FBlinkTimer = nullptr;

    bool FUseSMTP;
    QString FServerIP;
    int FPort;
    QString FUserID;
    QString FSMSAddress;
    int32_t FEditRequest;
    QString FHeading;
    std::shared_ptr<TTask> FHeldTask;
    TTask& FTask;

    bool FClosing = false; // set by our own close path: any other close request is ignored
    bool FBlinkOn = true;
};
