#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The question asked before tasks are deleted or removed from the Trash, one task at a time.
// One dialog serves a whole command; each question is a modal show. Closing it without one
// of its buttons (Esc, the system's close key) answers No.
class TFrmConfirmDel : public QDialog {
    Q_OBJECT

public:
    // The dialog's results; No is the plain rejection, so every other way out means No.
    enum Answer { No = QDialog::Rejected, Yes = QDialog::Accepted, YesToAll = 2, NoToAll = 3 };

    explicit TFrmConfirmDel(QWidget* parent = nullptr);

    // Which picture stands beside the question: the Trash, or removal for good.
    void ShowForGood(bool forGood);
    // Asks about one task; returns the answer.
    Answer Ask(const QString& question, const QString& taskName);

    QLabel* Label1 = nullptr;
    QLabel* RxLabel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn5 = nullptr;
};
