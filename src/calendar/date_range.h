#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velloran {

struct DateRange {
    QDateTime from;  // 00:00:00 of the first day
    QDateTime to;    // 23:59:59 of the last day
};

// The start-up presets in order; the index is the stored preset value.
QStringList dateRangePresetNames();

// The range of a preset at the moment now (local time). A preset outside 0 to 4 counts as 0.
DateRange dateRangeForPreset(int preset, const QDateTime &now);

// A date in the user's abbreviated form with a short month name, such as "5 Mar 2024".
QString abbreviatedDate(QDate date);

}  // namespace velloran
