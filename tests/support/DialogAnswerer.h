#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// Answers the next modal dialog with the given object name that opens, from the event loop
// the dialog itself runs: `answer` gets the dialog (to read it, fill it and press one of its
// buttons). Starts watching at once; gives up after `timeoutMs`.
class DialogAnswerer : public QObject {
public:
    DialogAnswerer(QString objectName, std::function<void(QDialog*)> answer, int timeoutMs = 10000)
        : FName(std::move(objectName)), FAnswer(std::move(answer)) {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this, timeoutMs] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->objectName() == FName) {
                FTimer.stop();
                Seen = true;
                Title = dialog->windowTitle();
                FAnswer(dialog);
            } else if (++FTicks * 10 > timeoutMs) {
                FTimer.stop();
            }
        });
        FTimer.start();
    }

    bool Seen = false;
    QString Title;

private:
    QString FName;
    std::function<void(QDialog*)> FAnswer;
    QTimer FTimer;
    int FTicks = 0;
};
