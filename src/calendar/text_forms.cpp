/*
 * Formats dates and times for table cells as UTF-8, caching long dates by Julian day and short
 * times by minute of the day, so the locale formats each distinct value once.
 */
#include "calendar/text_forms.h"

namespace velloran {

const QByteArray &TextForms::longDate(QDate date)
{
    auto found = m_longDates.find(date.toJulianDay());
    if (found == m_longDates.end())
        found = m_longDates.insert(date.toJulianDay(),
                                   m_locale.toString(date, QLocale::LongFormat).toUtf8());
    return *found;
}

const QByteArray &TextForms::shortTime(QTime time)
{
    // Indexed by minute of the day, 0 to 1439; seconds are dropped. An empty entry means not yet
    // formatted.
    QByteArray &text = m_shortTimes[size_t(time.hour() * 60 + time.minute())];
    if (text.isEmpty())
        text = m_locale.toString(QTime(time.hour(), time.minute()), QLocale::ShortFormat).toUtf8();
    return text;
}

void TextForms::appendDayAndTime(QByteArray &out, QDate date, QTime time)
{
    appendPadded(out, date.year(), 4);
    out.append('-');
    appendPadded(out, date.month(), 2);
    out.append('-');
    appendPadded(out, date.day(), 2);
    out.append(' ');
    out.append(shortTime(time));
}

void appendPadded(QByteArray &out, qint64 value, int digits)
{
    // The sign comes before the padding, so -5 in four digits is "-0005".
    if (value < 0) {
        out.append('-');
        value = -value;
    }
    // Digits are collected in reverse; 24 bytes hold the 19 digits a qint64 can have.
    char buffer[24];
    int length = 0;
    // A do-while, so zero still writes "0".
    do {
        buffer[length++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = length; i < digits; ++i)
        out.append('0');
    while (length > 0)
        out.append(buffer[--length]);
}

}  // namespace velloran
