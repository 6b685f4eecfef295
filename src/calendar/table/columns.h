#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>

namespace velloran {

// The eleven table columns. The index is the same in the show flags, the table, the
// preferences file and the export mapping.
enum Column {
    LineNo = 0,
    FromDate,
    StartAt,
    ToDate,
    EndAt,
    Summary,
    Categories,
    Description,
    Location,
    Attendees,
    Hours,
};
inline constexpr int kColumnCount = 11;

struct ColumnInfo {
    const char *heading;  // list-box heading and CSV heading
    const char *caption;  // the caption of the column's check box in the data window
};

const std::array<ColumnInfo, kColumnCount> &columnModel();
QString columnHeading(int column);

// Show flags: a value above 0 shows the column. The stored form is the values joined with ".".
QList<int> parseShowFlags(QStringView line);
QString formatShowFlags(const QList<int> &flags);
QString newShowFlagsLine();

// Column-model indexes of the shown columns, in index order.
QList<int> shownColumns(const QList<int> &flags);

}  // namespace velloran
