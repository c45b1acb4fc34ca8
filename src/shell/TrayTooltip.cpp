#include "TrayTooltip.h"

#include "DateTimeConversion.h"

#include <QCoreApplication>

namespace {

const QString AppName = QStringLiteral("Mindlark");
constexpr qsizetype MaxLength = 63;

// The calendar day of a value, as a day number; decoding first keeps a time that rounds up
// to midnight on the day it is shown with.
int64_t DayNumber(TDateTime value) {
    const DateTimeParts parts = DecodeDateTime(value);
    return DaysFromDate(parts.year, parts.month, parts.day);
}

QString DayLabel(TDateTime activation, TDateTime now, const QLocale& locale) {
    static const char* const NearDays[3] = {QT_TRANSLATE_NOOP("TrayTooltip", "(today)"),
                                            QT_TRANSLATE_NOOP("TrayTooltip", "(tomorrow)"),
                                            QT_TRANSLATE_NOOP("TrayTooltip", "(after tomorrow)")};
    const int64_t ahead = DayNumber(activation) - DayNumber(now);
    if (ahead >= 0 && ahead < 3)
        return QCoreApplication::translate("TrayTooltip", NearDays[ahead]);
    return QLatin1Char('(') + ShortDayName(activation, locale) + QLatin1Char(')');
}

QString Compose(const QString& name, const QString& timePart) {
    return QLatin1Char('[') + AppName + QStringLiteral("] \u2022 ") + name +
           QStringLiteral(" \u2022 ") + timePart;
}

} // namespace

QString TrayTooltipText(const TTask* next, bool enhancedTooltip, bool allListHasRows, TDateTime now,
                        const QLocale& locale) {
    if (!enhancedTooltip || !allListHasRows || next == nullptr)
        return AppName;

    const QString timePart = FormatDateTime(next->Activation, locale) + QLatin1Char(' ') +
                             DayLabel(next->Activation, now, locale);
    const QString name = QString::fromStdString(next->Name);
    const QString text = Compose(name, timePart);
    if (text.size() <= MaxLength)
        return text;

    // Lengths are counted in UTF-16 units, as QString counts them: a name with characters
    // outside the Basic Multilingual Plane may be cut inside a pair, which the tray shows
    // as one odd glyph at worst. The limit matters for the tray, not the exact cut.
    const qsizetype keep = MaxLength - 3 - (text.size() - name.size());
    return Compose((keep > 0 ? name.left(keep) : QString()) + QStringLiteral("..."), timePart);
}
