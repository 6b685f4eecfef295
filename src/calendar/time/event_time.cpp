/*
 * Reads the times and durations that an event's lines write, and turns a start plus a length into
 * a moment. read takes a line's value and its TZID zone through ZoneNames. readValue splits the
 * value at its T into date and time digits and gives a WrittenTime. toEpoch, toLocal and after
 * then convert through the shared TimeZones.
 */
#include "calendar/time/event_time.h"

#include "base/leading_number.h"
#include "calendar/reading/property_line.h"

#include <algorithm>

namespace velloran {

namespace {

// Zero when the field starts past the text's end, so in a short date such as "201312" the day at
// position 6 reads 0; a field cut short by the end is read as far as it goes.
int numberAt(QByteArrayView text, qsizetype position, qsizetype length)
{
    if (position >= text.size())
        return 0;
    return leadingInt(text.sliced(position, std::min(length, text.size() - position)));
}

bool isLetter(char c, char upper)
{
    return c == upper || c == char(upper - 'A' + 'a');
}

}  // namespace

std::optional<Length> parseDuration(QByteArrayView value)
{
    // [+|-]P[nW][nD][T[nH][nM][nS]]
    qsizetype i = 0;
    const int sign = !value.isEmpty() && value[0] == '-' ? -1 : 1;
    if (!value.isEmpty() && (value[0] == '-' || value[0] == '+'))
        ++i;
    if (i >= value.size() || !isLetter(value[i], 'P'))
        return std::nullopt;
    ++i;
    Length length;
    bool inTime = false;
    bool anyNumber = false;
    while (i < value.size()) {
        if (isLetter(value[i], 'T')) {
            inTime = true;
            ++i;
            continue;
        }
        qint64 number = 0;
        const qsizetype digitsStart = i;
        for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
            number = std::min<qint64>(number * 10 + (value[i] - '0'), qint64(1) << 40);
        // A unit needs digits before it, and digits need a unit after them: "P1" and "PD" both
        // fail.
        if (i == digitsStart || i == value.size())
            return std::nullopt;
        anyNumber = true;
        const char unit = value[i++];
        // W and D count only before the T, and H, M and S only after it, so "P1M" fails.
        if (!inTime && isLetter(unit, 'W'))
            length.days += number * 7;
        else if (!inTime && isLetter(unit, 'D'))
            length.days += number;
        else if (inTime && isLetter(unit, 'H'))
            length.seconds += number * 3600;
        else if (inTime && isLetter(unit, 'M'))
            length.seconds += number * 60;
        else if (inTime && isLetter(unit, 'S'))
            length.seconds += number;
        else
            return std::nullopt;
    }
    // "P" or "PT" alone has no number and fails; "-P1DT2H" gives {-1, -7200}.
    if (!anyNumber)
        return std::nullopt;
    return Length{sign * length.days, sign * length.seconds};
}

Length lengthFrom(const WrittenTime &start, Length length)
{
    // On a date, PT48H becomes 2 days, while PT25H keeps its 90000 seconds because they are no
    // whole number of days.
    if (start.isDate && length.seconds % kSecondsPerDay == 0) {
        length.days += length.seconds / kSecondsPerDay;
        length.seconds = 0;
    }
    return length;
}

std::optional<WrittenTime> EventTimeReader::read(QByteArrayView line)
{
    QByteArrayView value = propertyValue(line);
    if (const qsizetype colon = value.indexOf(':'); colon >= 0)
        value = value.first(colon);
    return readValue(value, zoneOfLine(line));
}

int EventTimeReader::zoneOfLine(QByteArrayView line)
{
    if (const auto tzid = parameterValue(line, "TZID"))
        return m_names.zoneOf(*tzid);
    return TimeZones::kLocal;
}

std::optional<WrittenTime> EventTimeReader::readValue(QByteArrayView value, int tzidZone)
{
    if (value.isEmpty())
        return std::nullopt;
    // Split at "T": exactly two pieces are a date and a time; otherwise the time is noon.
    qsizetype firstT = -1;
    int pieces = 1;
    // pieces counts the Ts plus one, and firstT keeps only the first T. "20131210T090000Z" gives 2
    // pieces and so a time; a value with two Ts gives 3 and is read as the date before its first
    // T, at noon.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (isLetter(value[i], 'T') && pieces++ == 1)
            firstT = i;
    }
    const bool hasTime = pieces == 2;
    const QByteArrayView date = firstT < 0 ? value : value.first(firstT);
    const QByteArrayView time = hasTime ? value.sliced(firstT + 1) : QByteArrayView("120000");

    WrittenTime written;
    written.isDate = !hasTime;
    if (hasTime)
        written.zone = !time.isEmpty() && isLetter(time.back(), 'Z') ? TimeZones::kUtc : tzidZone;
    written.wall =
        carriedWallTime(numberAt(date, 0, 4), numberAt(date, 4, 2), numberAt(date, 6, 2),
                        numberAt(time, 0, 2), numberAt(time, 2, 2), numberAt(time, 4, 2));
    if (!written.wall.date.isValid())
        return std::nullopt;
    return written;
}

qint64 EventTimeReader::after(const WrittenTime &start, const Length &length)
{
    const QDate day = start.wall.date.addDays(length.days);
    // Past QDate's range, the days are added as exact seconds from the start's moment instead.
    if (!day.isValid())
        return toEpoch(start) + length.days * kSecondsPerDay + length.seconds;
    // The wall clock carries the days, so P1D across a change of offset keeps the start's wall
    // time; the seconds are then added to the moment.
    return m_zones.wallToEpoch(day, start.wall.secondOfDay, start.zone) + length.seconds;
}

}  // namespace velloran
