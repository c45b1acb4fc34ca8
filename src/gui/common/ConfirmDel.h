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

    QLabel* questionLabel = nullptr;
    QLabel* taskNameLabel = nullptr;
    QLabel* trashImage = nullptr;
    QLabel* forGoodImage = nullptr;
    QPushButton* yesButton = nullptr;
    QPushButton* noButton = nullptr;
    QPushButton* allButton = nullptr;
    QPushButton* noToAllButton = nullptr;
};
