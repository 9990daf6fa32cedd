#include "platform/DateTime.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;
const QString kFixedFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

// The whole days of a moment for QDate. A stored moment may hold any double: days beyond every
// date (and not-a-number) stay beyond them, giving an invalid date instead of an undefined cast.
qint64 WholeDays(double whole)
{
    constexpr double kBeyondAnyDate = 1e13;
    if (!(std::fabs(whole) < kBeyondAnyDate))
        return static_cast<qint64>(whole < 0 ? -kBeyondAnyDate : kBeyondAnyDate);
    return static_cast<qint64>(whole);
}

} // namespace

TDateTime QDateTimeToDateTime(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    const double days = static_cast<double>(kEpoch.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / kMsecsPerDay;
    // Before the epoch the fraction still counts forward from midnight, as the platform's
    // encoding does: -1.25 is 1899-12-29 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DateTimeToQDateTime(TDateTime moment)
{
    const double whole = std::trunc(moment);
    const double fraction = std::fabs(moment - whole);
    const QDate date = kEpoch.addDays(WholeDays(whole));
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::llround(fraction * kMsecsPerDay)) %
                                                       static_cast<int>(kMsecsPerDay));
    return QDateTime(date, time);
}

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

QString FormatDateTimeFixed(TDateTime moment)
{
    return DateTimeToQDateTime(moment).toString(kFixedFormat);
}

bool ParseDateTimeFixed(const QString& text, TDateTime& moment)
{
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), kFixedFormat);
    if (!parsed.isValid())
        return false;
    moment = QDateTimeToDateTime(parsed);
    return true;
}

TDateTimeParts DecodeDateTime(TDateTime moment)
{
    const double whole = std::trunc(moment);
    auto seconds = static_cast<int64_t>(std::llround(std::fabs(moment - whole) * 86400.0));
    QDate date = kEpoch.addDays(WholeDays(whole));
    if (seconds >= 86400) {
        // Rounding reached the next midnight; before the epoch too the time counts forward.
        seconds -= 86400;
        date = date.addDays(1);
    }
    TDateTimeParts parts;
    parts.Year = date.year();
    parts.Month = date.month();
    parts.Day = date.day();
    parts.Hour = static_cast<int>(seconds / 3600);
    parts.Minute = static_cast<int>(seconds / 60 % 60);
    parts.Second = static_cast<int>(seconds % 60);
    return parts;
}

bool EncodeDateTime(const TDateTimeParts& parts, TDateTime& moment)
{
    const QDate date(parts.Year, parts.Month, parts.Day);
    if (!date.isValid() || !QTime::isValid(parts.Hour, parts.Minute, parts.Second, 0))
        return false;
    const double days = static_cast<double>(kEpoch.daysTo(date));
    const double fraction = (parts.Hour * 3600 + parts.Minute * 60 + parts.Second) / 86400.0;
    moment = days >= 0 ? days + fraction : days - fraction;
    return true;
}
