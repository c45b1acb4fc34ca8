#include "CarryingTimeEdit.h"

#include <QDateEdit>

namespace {

constexpr qint64 SecondsPerDay = 24 * 60 * 60;

} // namespace

CarryingTimeEdit::CarryingTimeEdit(QWidget* parent) : QTimeEdit(parent) {}

void CarryingTimeEdit::stepBy(int steps) {
    const Section section = currentSection();
    qint64 unit = 0;
    if (section == MinuteSection)
        unit = 60;
    else if (section == SecondSection)
        unit = 1;
    if (unit == 0) {
        QTimeEdit::stepBy(steps);
        return;
    }
    const qint64 seconds = time().msecsSinceStartOfDay() / 1000 + steps * unit;
    qint64 days = seconds / SecondsPerDay;
    qint64 inDay = seconds % SecondsPerDay;
    if (inDay < 0) {
        inDay += SecondsPerDay;
        --days;
    }
    const QTime stepped = QTime::fromMSecsSinceStartOfDay(static_cast<int>(inDay * 1000));
    if (days != 0) {
        // Without a day box to carry into, the time stops at the day's edge.
        if (FDateEdit == nullptr) {
            setTime(days > 0 ? QTime(23, 59, 59) : QTime(0, 0));
            return;
        }
        FDateEdit->setDate(FDateEdit->date().addDays(days));
    }
    setTime(stepped);
    setCurrentSection(section);
}

QAbstractSpinBox::StepEnabled CarryingTimeEdit::stepEnabled() const {
    const Section section = currentSection();
    if (section != MinuteSection && section != SecondSection)
        return QTimeEdit::stepEnabled();
    // Up and down always lead somewhere: into the next hour, or the next day.
    return StepUpEnabled | StepDownEnabled;
}
