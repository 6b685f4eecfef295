/*
 * Makes the table's date and time texts once and hands out references to the kept copies. day
 * finds or makes a day's entry in the hash by Julian day, checking the last day asked for first.
 * longDate fills that entry's long date on first use, and shortTime keeps one text per minute of
 * the day. appendPadded writes the zero-padded numbers of the day text.
 */
#include "calendar/table/text_forms.h"

namespace velloran {

TextForms::DayTexts &TextForms::day(QDate date)
{
    const qint64 julianDay = date.toJulianDay();
    // A repeat of the last day skips the hash lookup.
    if (m_last.texts && julianDay == m_last.julianDay)
        return *m_last.texts;
    auto found = m_days.find(julianDay);
    if (found == m_days.end()) {
        DayTexts texts;
        int year = 0;
        int month = 0;
        int dayOfMonth = 0;
        date.getDate(&year, &month, &dayOfMonth);
        // Year 42, month 3, day 7 gives "0042-03-07 ".
        appendPadded(texts.dayAndSpace, year, 4);
        texts.dayAndSpace.push_back('-');
        appendPadded(texts.dayAndSpace, month, 2);
        texts.dayAndSpace.push_back('-');
        appendPadded(texts.dayAndSpace, dayOfMonth, 2);
        texts.dayAndSpace.push_back(' ');
        found = m_days.insert(julianDay, std::move(texts));
    }
    // Inserting may move the texts kept before; this one stays until the next insertion.
    m_last.julianDay = julianDay;
    m_last.texts = &*found;
    return *found;
}

const std::string &TextForms::longDate(QDate date)
{
    DayTexts &texts = day(date);
    if (!texts.longDate)
        texts.longDate = m_locale.toString(date, QLocale::LongFormat).toStdString();
    return *texts.longDate;
}

const std::string &TextForms::shortTime(int secondOfDay)
{
    // Seconds are dropped: 3725 is minute 62, the time 01:02. secondOfDay must lie in 0 to 86399
    // to index the 1440 kept texts.
    const int minuteOfDay = secondOfDay / 60;
    std::string &text = m_shortTimes[size_t(minuteOfDay)];
    // An empty text marks a minute not yet formatted.
    if (text.empty()) {
        const QTime time(minuteOfDay / 60, minuteOfDay % 60);
        text = m_locale.toString(time, QLocale::ShortFormat).toStdString();
    }
    return text;
}

void TextForms::appendDayAndTime(std::string &out, QDate date, int secondOfDay)
{
    out.append(day(date).dayAndSpace);
    out.append(shortTime(secondOfDay));
}

void appendPadded(std::string &out, qint64 value, int digits)
{
    if (value < 0) {
        out.push_back('-');
        value = -value;
    }
    char buffer[24];
    int length = 0;
    // Digits are gathered last first and written back reversed, and 24 places hold a qint64's 19
    // digits. The sign comes before the padding: -42 with 4 digits gives "-0042".
    do {
        buffer[length++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    if (length < digits)
        out.append(size_t(digits - length), '0');
    while (length > 0)
        out.push_back(buffer[--length]);
}

}  // namespace velloran
