#include "MsgThread.h"

#include "MsgFrm.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "main/MindlarkMainForm.h"

TMsgThread::TMsgThread(TMindlarkMainForm& mainForm, TTask& task)
    : QObject(&mainForm), FMainForm(mainForm), FTask(task) {
    const SettingsStore& settings = mainForm.Settings();
    FSMSAddress = settings.ReadRegString(Keys::SMSAddress);
    FUseSMTP = settings.ReadRegInteger(Keys::UseSMTP) != 0;
    if (FUseSMTP) {
        FServerIP = settings.ReadRegString(Keys::ServerIP);
        // The port is kept as text; an empty or unreadable one gives 0.
        FPort = settings.ReadRegString(Keys::Port).trimmed().toInt();
        FUserID = settings.ReadRegString(Keys::UserID);
    }
    // The window is built after the tick that fired the task has finished.
    QMetaObject::invokeMethod(this, &TMsgThread::Execute, Qt::QueuedConnection);
}

void TMsgThread::Execute() {
    CreateMsgForm();
    if (!FTask.NoWindow && FMsgForm)
        ShowMsgForm();
}

void TMsgThread::CreateMsgForm() {
    FMsgForm = new TMsgFrm(FMainForm, FSMSAddress, FUserID, FPort, FServerIP, FUseSMTP, FTask);
    FTask.InUse = !FTask.NoWindow;
    // A window that has already handled its task (one without window) has closed by now.
    connect(FMsgForm, &TMsgFrm::Closed, this, [this] {
        emit Finished(this);
        deleteLater();
    });
    if (FTask.NoWindow) {
        FMsgForm->deleteLater();
        emit Finished(this);
        deleteLater();
    }
}

void TMsgThread::ShowMsgForm() {
    FMsgForm->show();
    if (FMainForm.isVisible())
        FMainForm.raise();
    FMsgForm->raise();
    FMsgForm->activateWindow();
}
