/*
 * Holds a select's column names and text rows. field() finds the column through columnIndex, a
 * case-insensitive linear scan, then checks the row against its bounds.
 */
#include "export/mysql_result.h"

#include <utility>

namespace velloran {

MySqlResult::MySqlResult(QStringList columnNames, QList<QStringList> rows)
    : m_names(std::move(columnNames)), m_rows(std::move(rows))
{
}

qsizetype MySqlResult::columnIndex(QStringView name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (name.compare(m_names.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString MySqlResult::field(qsizetype row, QStringView column) const
{
    const qsizetype index = columnIndex(column);
    // A row with fewer fields than there are names also gives a null text.
    if (index < 0 || row < 0 || row >= m_rows.size() || index >= m_rows.at(row).size())
        return QString();
    return m_rows.at(row).at(index);
}

}  // namespace velloran
