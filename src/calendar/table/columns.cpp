/*
 * Describes the eleven table columns and converts the show-flags setting between its stored text
 * and a list of flags. A single static array gives each column, by its Column index, a heading and
 * a check-box caption. parseShowFlags always yields kColumnCount flags, formatShowFlags writes
 * whatever list it is given, and shownColumns turns flags into the indexes of the columns to show.
 */
#include "calendar/table/columns.h"

#include "base/leading_number.h"

#include <QStringList>

namespace velloran {

const std::array<ColumnInfo, kColumnCount> &columnModel()
{
    static const std::array<ColumnInfo, kColumnCount> model{{
        {"Line No", "Line No"},
        {"From date", "From date"},
        {"Start at", "Time start"},
        {"To date", "To date"},
        {"End at", "Time end"},
        {"Summary", "Summary"},
        {"Categories", "Categories"},
        {"Description", "Description"},
        {"Location", "Location"},
        {"Attendees", "Attendees"},
        {"Hours", "Hours"},
    }};
    return model;
}

QString columnHeading(int column)
{
    // at() throws std::out_of_range for a column outside 0 to 10. Headings are read as Latin-1.
    return QString::fromLatin1(columnModel().at(size_t(column)).heading);
}

QList<int> parseShowFlags(QStringView line)
{
    // Values past the eleventh are ignored; missing ones count as shown.
    QList<QStringView> parts = line.split(u'.');
    QList<int> flags;
    flags.reserve(kColumnCount);
    for (int i = 0; i < kColumnCount; ++i)
        flags.append(i < parts.size() ? leadingInt(parts.at(i)) : 1);
    return flags;
}

QString formatShowFlags(const QList<int> &flags)
{
    QStringList parts;
    for (int flag : flags)
        parts.append(QString::number(flag));
    return parts.join(u'.');
}

QString newShowFlagsLine()
{
    // Twenty values, more than kColumnCount: parseShowFlags reads the first eleven.
    return QStringList(20, QStringLiteral("1")).join(u'.');
}

QList<int> shownColumns(const QList<int> &flags)
{
    QList<int> shown;
    // Here a short list leaves its missing columns hidden, unlike parseShowFlags, where a missing
    // value counts as shown.
    for (int i = 0; i < kColumnCount && i < flags.size(); ++i) {
        if (flags.at(i) > 0)
            shown.append(i);
    }
    return shown;
}

}  // namespace velloran
