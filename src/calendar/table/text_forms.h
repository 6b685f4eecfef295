#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTime>

#include <array>
#include <optional>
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
    // A day's texts: "yyyy-MM-dd" followed by a space, and the long date once asked for.
    struct DayTexts {
        std::string dayAndSpace;
        std::optional<std::string> longDate;
    };
    // Made once per day. A row shows its start's day twice (its date, then its day and time),
    // and its end's: the last day asked for is kept at hand.
    DayTexts &day(QDate date);

    QLocale m_locale;
    QHash<qint64, DayTexts> m_days;  // by Julian day
    // The last day asked for. It points into these forms' own texts, so a copy starts without.
    struct LastDay {
        LastDay() = default;
        LastDay(const LastDay &) {}
        LastDay &operator=(const LastDay &)
        {
            texts = nullptr;
            return *this;
        }
        qint64 julianDay = 0;
        DayTexts *texts = nullptr;
    };
    LastDay m_last;
    std::array<std::string, 24 * 60> m_shortTimes;
};

// Appends value with at least the given number of digits, zero-padded ("0000" gives 0042).
void appendPadded(std::string &out, qint64 value, int digits);

}  // namespace velloran
