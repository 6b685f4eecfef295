#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace velloran {

// The rows of a select, every field as text, addressable by column name.
class MySqlResult {
public:
    MySqlResult() = default;
    MySqlResult(QStringList columnNames, QList<QStringList> rows);

    qsizetype rowCount() const { return m_rows.size(); }
    const QStringList &row(qsizetype index) const { return m_rows.at(index); }

    // Column names compare without regard to case, as the server compares them; -1: none.
    qsizetype columnIndex(QStringView name) const;
    // A null text for SQL NULL, an unknown column or a row past the end.
    QString field(qsizetype row, QStringView column) const;

private:
    QStringList m_names;
    QList<QStringList> m_rows;
};

}  // namespace velloran
