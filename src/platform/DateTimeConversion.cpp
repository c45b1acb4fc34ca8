#include "DateTimeConversion.h"

#include <QDate>
#include <QTime>

TDateTime FromQDateTime(const QDateTime& value) {
    if (!value.isValid())
        return 0.0;
    const QDateTime local = value.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return EncodeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                          time.second(), time.msec());
}

QDateTime ToQDateTime(TDateTime value) {
    const DateTimeParts parts = DecodeDateTime(value);
    // QDate takes an int year; the values the program deals in stay far inside it.
    const QDate date(static_cast<int>(parts.year), parts.month, parts.day);
    const QTime time(parts.hour, parts.minute, parts.second, parts.millisecond);
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    // A wall-clock time the zone skips (summer time begins): read it with the offset in
    // force before the gap, which lands as far after the gap as it was inside it (02:30
    // becomes 03:30). The day before has the old offset; gaps do not come on two days.
    const int offsetBefore = QDateTime(date.addDays(-1), time, Qt::LocalTime).offsetFromUtc();
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetBefore).toLocalTime();
}

QString FormatDateTime(TDateTime value, const QLocale& locale) {
    // Built from the decoded parts rather than from ToQDateTime, so that a wall-clock time
    // inside a summer-time gap is still shown as stored.
    const DateTimeParts parts = DecodeDateTime(value);
    const QDate date(static_cast<int>(parts.year), parts.month, parts.day);
    return locale.toString(date, locale.dateFormat(QLocale::ShortFormat)) +
           QStringLiteral(" %1:%2")
               .arg(parts.hour, 2, 10, QLatin1Char('0'))
               .arg(parts.minute, 2, 10, QLatin1Char('0'));
}

QString ShortDayName(TDateTime value, const QLocale& locale) {
    // DayOfWeek counts from Sunday (1); QLocale from Monday (1) to Sunday (7).
    const int day = DayOfWeek(value);
    return locale.dayName(day == 1 ? 7 : day - 1, QLocale::ShortFormat);
}
