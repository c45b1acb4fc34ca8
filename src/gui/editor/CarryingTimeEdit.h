#pragma once

#include <QPointer>
#include <QTimeEdit>

class QDateEdit;

// A time box whose minute and second arrows carry into the next section: 10:59 and one
// minute up gives 11:00, not 10:00, and past midnight the day box beside it moves on too, so
// stepping forward never silently picks a time in the past. The hour arrows stop at 0 and 23,
// as a plain time box does.
class CarryingTimeEdit : public QTimeEdit {
    Q_OBJECT

public:
    explicit CarryingTimeEdit(QWidget* parent = nullptr);

    // The day box that takes the carry past midnight; may be null.
    void SetDateEdit(QDateEdit* dateEdit) { FDateEdit = dateEdit; }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    QPointer<QDateEdit> FDateEdit;
};
