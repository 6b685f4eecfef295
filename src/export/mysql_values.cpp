/*
 * Turns table cells into the text values bound into MySQL statements and gathers them into
 * ExportRecord rows. exportedCell picks a rule per column: dates pass as written, times go through
 * exportedTime, and hours go through exportedHours, which uses sevenDigitNumber for implicit
 * decimals. ExportRecord keeps its fields in a vector in first-set order, and join, replace and
 * value each find a column by a linear scan of it.
 */
#include "export/mysql_values.h"

#include "base/leading_number.h"
#include "calendar/table/columns.h"

#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace velloran {

namespace {

bool isTwoDigits(QStringView text)
{
    return text.size() == 2 && text[0].isDigit() && text[1].isDigit();
}

}  // namespace

std::optional<QString> exportedTime(const QString &cell)
{
    if (cell.isEmpty())
        return std::nullopt;
    // "2024-03-05 09:30": hours and minutes, as most locales write a short time.
    const qsizetype blank = cell.indexOf(u' ');
    // Without a blank the time is empty, so neither fixed form below matches and the locale parse
    // decides.
    const QStringView time = blank < 0 ? QStringView() : QStringView(cell).mid(blank + 1);
    const bool hoursAndMinutes = time.size() >= 5 && isTwoDigits(time.left(2)) && time[2] == u':' &&
                                 isTwoDigits(time.mid(3, 2));
    if (hoursAndMinutes && time.size() == 5)
        return cell + QStringLiteral(":00");
    // "2024-03-05 09:30:00" is already what MySQL wants, so the cell goes out unchanged.
    if (hoursAndMinutes && time.size() == 8 && time[5] == u':' && isTwoDigits(time.mid(6)))
        return cell;
    // Other locales write "9:30 AM" or add the seconds; MySQL wants 09:30:00 either way.
    const QTime parsed = QLocale().toTime(time.toString(), QLocale::ShortFormat);
    if (parsed.isValid())
        return cell.left(blank + 1) + parsed.toString(QStringLiteral("HH:mm:ss"));
    // Neither the fixed forms nor the locale understood the time: ":00" is appended as for hours
    // and minutes, and the server judges the result.
    return cell + QStringLiteral(":00");
}

QString sevenDigitNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The 'e' form rounds to seven significant digits exactly once; the digits are then placed
    // by hand, so large values come out in full and without binary noise.
    const QString scientific = QString::number(std::fabs(value), 'e', 6);
    const qsizetype e = scientific.indexOf(u'e');
    QString digits = scientific.left(e);
    digits.remove(u'.');
    // For 1234567.89 the 'e' form is "1.234568e+06", giving digits "1234568" and exponent 6. For
    // 0.00012 it is "1.200000e-04", giving digits "1200000" (trimmed to "12" below) and exponent
    // -4.
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    // All digits are zero only for a zero value, including -0.0, which comes out as "0" and never
    // as "-0".
    if (digits.size() == 1 && digits.front() == u'0')
        return QStringLiteral("0");

    QString text;
    if (exponent < 0) {
        // For 0.00012 (exponent -4) this gives "0." plus three zeros plus "12", that is "0.00012".
        text = QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    } else {
        const qsizetype integerDigits = exponent + 1;
        // For 150 ("15", exponent 2) zeros fill the three integer places, giving "150". For 3.25
        // ("325", exponent 0) the point goes after one digit, giving "3.25".
        if (digits.size() <= integerDigits)
            text = digits + QString(integerDigits - digits.size(), u'0');
        else
            text = digits.left(integerDigits) + u'.' + digits.mid(integerDigits);
    }
    return value < 0 ? u'-' + text : text;
}

QString exportedHours(const QString &cell, bool implicitDecimals)
{
    QString text = cell;
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text[comma] = u'.';
    if (!implicitDecimals)
        return text;
    // Rounding to seven digits hides the binary error of the product: "1,15" gives
    // 114.99999999999999 but is written "115".
    return sevenDigitNumber(leadingNumber(text) * 100);
}

std::optional<QString> exportedCell(int column, const QString &cell, bool implicitDecimals)
{
    switch (column) {
    case FromDate:
    case ToDate:
        // A date is passed on as the cell writes it; only its absence becomes NULL.
        return cell.isEmpty() ? std::nullopt : std::optional(cell);
    case StartAt:
    case EndAt:
        return exportedTime(cell);
    case Hours:
        return cell.isEmpty() ? std::nullopt : std::optional(exportedHours(cell, implicitDecimals));
    default:
        // Any other column keeps its text even when empty, so only the cases above turn into NULL.
        return cell;
    }
}

ExportRecord::Field *ExportRecord::find(QStringView column)
{
    const auto it = std::find_if(m_fields.begin(), m_fields.end(),
                                 [column](const Field &field) { return field.column == column; });
    // The pointer is into m_fields; both callers push a new field only when it was null, so it is
    // never used after the vector grows.
    return it == m_fields.end() ? nullptr : &*it;
}

void ExportRecord::join(const QString &column, const std::optional<QString> &value)
{
    Field *field = find(column);
    if (!field) {
        m_fields.push_back({column, value});
        return;
    }
    // A NULL adds nothing to a column that is already present. "a" then "b" gives "a | b"; "" then
    // "b" gives "b" without the separator.
    if (!value)
        return;
    if (!field->value) {
        field->value = value;
        return;
    }
    if (!field->value->isEmpty() && !value->isEmpty())
        field->value->append(QStringLiteral(" | "));
    field->value->append(*value);
}

void ExportRecord::replace(const QString &column, const QString &value)
{
    if (Field *field = find(column))
        field->value = value;
    else
        m_fields.push_back({column, value});
}

std::optional<QString> ExportRecord::value(QStringView column) const
{
    for (const Field &field : m_fields) {
        if (field.column == column)
            return field.value;
    }
    return QString();
}

}  // namespace velloran
