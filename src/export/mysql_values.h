#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace velloran {

// "Start at"/"End at": the cell holds the date and the locale's short time; MySQL wants
// "2024-03-05 09:30:00". An empty cell (an event without that time) has no value: NULL.
std::optional<QString> exportedTime(const QString &cell);

// A number with at most seven significant digits, written out in full (never with an exponent),
// without trailing zeros in the fraction and without a trailing decimal point; 0 for zero.
QString sevenDigitNumber(double value);

// "Hours": the first "," becomes "."; with implicit decimals the leading number times 100 is
// stored instead (1,50 gives 150), for columns that keep hundredths of an hour as an integer.
QString exportedHours(const QString &cell, bool implicitDecimals);

// The value of one cell of the given column-model column; no value means NULL. An empty date,
// time or hours cell (an event without an end) has no value, so that nullable DATE, DATETIME and
// DECIMAL columns take it; an empty text stays an empty text.
std::optional<QString> exportedCell(int column, const QString &cell, bool implicitDecimals);

// One database row under construction: column names in the order they were first set.
class ExportRecord {
public:
    struct Field {
        QString column;
        std::optional<QString> value;  // no value: NULL
    };

    // Several table columns can feed one database column: non-empty values are joined with
    // " | ". Even an empty value or NULL puts the column into the record. A column stays NULL
    // only while every value it got was NULL.
    void join(const QString &column, const std::optional<QString> &value);
    // The unit and the extra values overwrite whatever the cells put there.
    void replace(const QString &column, const QString &value);

    // The column's value; an empty text for a column that is not in the record.
    std::optional<QString> value(QStringView column) const;
    const std::vector<Field> &fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.empty(); }

private:
    Field *find(QStringView column);

    std::vector<Field> m_fields;
};

}  // namespace velloran
