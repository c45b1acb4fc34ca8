#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class TMindlarkMainForm;
class TMsgFrm;
struct TTask;

// Raises the reminder of one fired task. Created by the scheduler tick, it reads the SMS
// settings at once and then, once the tick has returned to the event loop, builds the
// reminder window and shows it (unless the task fires without window). When the window
// has closed, the window and this object are released.
class TMsgThread : public QObject {
    Q_OBJECT

public:
    TMsgThread(TMindlarkMainForm& mainForm, TTask& task);

    TMsgFrm* MsgForm() const { return FMsgForm; }

signals:
    // The reminder window has closed; this object is about to go.
    void Finished(TMsgThread* thread);

private:
    void Execute();
    void CreateMsgForm();
    void ShowMsgForm();

    TMindlarkMainForm& FMainForm;
    TTask& FTask;
    bool FUseSMTP = false;
    QString FServerIP;
    int FPort = 0;
    QString FUserID;
    QString FSMSAddress;
    QPointer<TMsgFrm> FMsgForm;
};
