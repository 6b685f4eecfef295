#include "export/mysql_result.h"

#include <utility>

namespace velloran {

MySqlResult::MySqlResult(QStringList columnNames, QList<QStringList> rows)
    : names_(std::move(columnNames)), rows_(std::move(rows))
{
}

qsizetype MySqlResult::columnIndex(QStringView name) const
{
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (name.compare(names_.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString MySqlResult::field(qsizetype row, QStringView column) const
{
    const qsizetype index = columnIndex(column);
    if (index < 0 || row < 0 || row >= rows_.size() || index >= rows_.at(row).size())
        return QString();
    return rows_.at(row).at(index);
}

}  // namespace velloran
