#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace velloran {

struct DateRange {
    QDateTime from;  // 00:00:00 of the first day
    QDateTime to;    // 23:59:59 of the last day
};

// The years a range can reach, which the date picker offers: the presets' "begin" and "end" of
// a file are 1 January of the first and 31 December of the last.
inline constexpr int kFirstYear = 1904;
inline constexpr int kLastYear = 2099;
QDate lastRangeDay();

// The start-up presets in order; the index is the stored preset value.
QStringList dateRangePresetNames();

// The range of a preset at the moment now (local time). A preset outside 0 to 4 counts as 0.
DateRange dateRangeForPreset(int preset, const QDateTime &now);

// The range after the start's date picker answered picked: the start becomes that day at
// 00:00:00, and an end that now lies before it moves to the last day of the start's month, so
// the range never runs backwards.
DateRange withPickedStart(const DateRange &range, const QDateTime &picked);

// The range after the end's date picker answered picked: the end becomes that day at 23:59:59,
// and a start that now lies after it moves to day 1 of the end's month.
DateRange withPickedEnd(const DateRange &range, const QDateTime &picked);

// The locale's abbreviated date form, with a short month name and no weekday.
QString abbreviatedDateFormat(const QLocale &locale);
// A date in the user's abbreviated form with a short month name, such as "5 Mar 2024".
QString abbreviatedDate(QDate date);

}  // namespace velloran
