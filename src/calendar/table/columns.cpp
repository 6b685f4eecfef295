#include "calendar/table/columns.h"

#include "base/leading_number.h"

#include <QStringList>

namespace velloran {

const std::array<ColumnInfo, kColumnCount> &columnModel()
{
    static const std::array<ColumnInfo, kColumnCount> model{{
        {"Line No", "cbLineNo", "Line No", 56},
        {"From date", "cbDateF", "From date", 72},
        {"Start at", "cbTimeF", "Time start", 64},
        {"To date", "cbDateT", "To date", 56},
        {"End at", "cbTimeT", "Time end", 50},
        {"Summary", "cbSummary", "Summary", 50},
        {"Categories", "cbCategories", "Categories", 100},
        {"Description", "cbDescr", "Description", 100},
        {"Location", "cbLocation", "Location", 100},
        {"Attendees", "cbAttendees", "Attendees", 100},
        {"Hours", "cbHours", "Hours", 50},
    }};
    return model;
}

QString columnHeading(int column)
{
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
    return QStringList(20, QStringLiteral("1")).join(u'.');
}

QList<int> shownColumns(const QList<int> &flags)
{
    QList<int> shown;
    for (int i = 0; i < kColumnCount && i < flags.size(); ++i) {
        if (flags.at(i) > 0)
            shown.append(i);
    }
    return shown;
}

}  // namespace velloran
