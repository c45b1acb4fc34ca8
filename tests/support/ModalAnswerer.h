#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Answers the next modal dialog that opens, from the event loop the dialog itself runs, and
// remembers what it showed: its title, and a message box's text and icon. Starts watching at
// once; gives up after `timeoutMs`.
class ModalAnswerer : public QObject {
public:
    // Answers the next message box with `button`.
    explicit ModalAnswerer(QMessageBox::StandardButton button, int timeoutMs = 10000)
        : ModalAnswerer(
              [](QDialog* dialog) { return qobject_cast<QMessageBox*>(dialog) != nullptr; },
              [button](QDialog* dialog) {
                  auto* box = static_cast<QMessageBox*>(dialog);
                  if (QAbstractButton* answer = box->button(button)) {
                      answer->click();
                      return;
                  }
                  ADD_FAILURE() << "the message box has no such button: "
                                << box->text().toStdString();
                  box->reject(); // it must not hold the test
              },
              timeoutMs) {}

    // Answers the next dialog with this object name: `answer` gets it, to read it, fill it and
    // press one of its buttons.
    ModalAnswerer(QString objectName, std::function<void(QDialog*)> answer, int timeoutMs = 10000)
        : ModalAnswerer([name = std::move(objectName)](
                            QDialog* dialog) { return dialog->objectName() == name; },
                        std::move(answer), timeoutMs) {}

    bool Seen = false;
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;

private:
    ModalAnswerer(std::function<bool(QDialog*)> wanted, std::function<void(QDialog*)> answer,
                  int timeoutMs)
        : FWanted(std::move(wanted)), FAnswer(std::move(answer)) {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this, timeoutMs] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && FWanted(dialog)) {
                FTimer.stop();
                Seen = true;
                Title = dialog->windowTitle();
                if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                    Text = box->text();
                    Icon = box->icon();
                }
                FAnswer(dialog);
            } else if (++FTicks * 10 > timeoutMs) {
                FTimer.stop();
            }
        });
        FTimer.start();
    }

    std::function<bool(QDialog*)> FWanted;
    std::function<void(QDialog*)> FAnswer;
    QTimer FTimer;
    int FTicks = 0;
};
