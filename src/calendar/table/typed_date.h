#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace velloran {

// A date typed into a date field: the day it names, or why it names none.
struct TypedDate {
    QDate date;      // valid when the text was taken
    QString reason;  // what is wrong with the text otherwise
};

// Reads a typed date in the locale's short form (a year of two digits counting in this century
// or the last, the nearer to today), in ISO form (YYYY-MM-DD), or in the abbreviated form the
// date fields show ("5 Mar 2024"). Days and months may be written without a leading zero. A date
// outside the years a range can reach is refused with a reason that names them.
TypedDate readTypedDate(const QString &text, const QLocale &locale, QDate today);

}  // namespace velloran
