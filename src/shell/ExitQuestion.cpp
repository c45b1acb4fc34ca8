/*
 * Returns true without asking when the setting reads 0; otherwise a modal box decides, and only
 * Yes returns true, since Esc counts as No in a Yes/No box.
 */
#include "ExitQuestion.h"

#include "AppTitle.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QMessageBox>

bool AskToExit(const SettingsStore& settings, QWidget* parent) {
    if (settings.ReadRegInteger(Keys::ConfirmExit) == 0)
        return true;
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(ApplicationTitle),
                    QCoreApplication::translate("ExitQuestion", "Do You really want to exit now?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName("ConfirmExit");
    return box.exec() == QMessageBox::Yes;
}
