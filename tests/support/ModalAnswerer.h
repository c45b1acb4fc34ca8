#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// Answers the next message box that opens, from the event loop the box itself runs, and
// remembers what it said. Starts watching at once; gives up after `timeoutMs`.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(QMessageBox::StandardButton answer, int timeoutMs = 10000)
        : FAnswer(answer) {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this, timeoutMs] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                FTimer.stop();
                Seen = true;
                Title = box->windowTitle();
                Text = box->text();
                Icon = box->icon();
                box->button(FAnswer)->click();
            } else if (++FTicks * 10 > timeoutMs) {
                FTimer.stop();
            }
        });
        FTimer.start();
    }

    bool Seen = false;
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;

private:
    QMessageBox::StandardButton FAnswer;
    QTimer FTimer;
    int FTicks = 0;
};
