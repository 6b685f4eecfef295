#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTime>

#include <array>
#include <string>

namespace velloran {

// The date and time texts of the table in the user's locale, as UTF-8. A calendar repeats the
// same days and times many times over, so each text is made once.
class TextForms {
public:
    const std::string &longDate(QDate date);
    const std::string &shortTime(int secondOfDay);
    // "yyyy-MM-dd" and the short time, as the "Start at" and "End at" columns show a moment.
    void appendDayAndTime(std::string &out, QDate date, int secondOfDay);

private:
    QLocale m_locale;
    QHash<qint64, std::string> m_longDates;
    std::array<std::string, 24 * 60> m_shortTimes;
};

// Appends value with at least the given number of digits, zero-padded ("0000" gives 0042).
void appendPadded(std::string &out, qint64 value, int digits);

}  // namespace velloran
