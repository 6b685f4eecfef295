#include "calendar/table/text_forms.h"

namespace velloran {

const std::string &TextForms::longDate(QDate date)
{
    auto found = m_longDates.find(date.toJulianDay());
    if (found == m_longDates.end())
        found = m_longDates.insert(date.toJulianDay(),
                                   m_locale.toString(date, QLocale::LongFormat).toStdString());
    return *found;
}

const std::string &TextForms::shortTime(int secondOfDay)
{
    const int minuteOfDay = secondOfDay / 60;
    std::string &text = m_shortTimes[size_t(minuteOfDay)];
    if (text.empty()) {
        const QTime time(minuteOfDay / 60, minuteOfDay % 60);
        text = m_locale.toString(time, QLocale::ShortFormat).toStdString();
    }
    return text;
}

void TextForms::appendDayAndTime(std::string &out, QDate date, int secondOfDay)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    appendPadded(out, year, 4);
    out.push_back('-');
    appendPadded(out, month, 2);
    out.push_back('-');
    appendPadded(out, day, 2);
    out.push_back(' ');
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
