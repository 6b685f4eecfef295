/*
 * Writes amounts for the lines under tables: groupedAmountText groups the whole digits of
 * minorUnitsText's text and appends a currency mark, groupedChargesText joins one such text per
 * currency, and billedLineText puts the billable hours before them.
 */
#include "billing/billing_line.h"

#include "billing/money.h"
#include "billing/table_billing.h"
#include "calendar/table/cell_formatter.h"

#include <QLocale>
#include <QStringList>

namespace velloran {

namespace {

// The locale's symbol is used only when the code equals the locale's own ISO code; the empty check
// keeps an empty code from matching a locale that has none.
QString currencyMark(const QString &currency)
{
    const QLocale locale;
    if (!currency.isEmpty() && currency == locale.currencySymbol(QLocale::CurrencyIsoCode))
        return locale.currencySymbol(QLocale::CurrencySymbol);
    return currency;
}

}  // namespace

QString groupedAmountText(qint64 minor, const QString &currency, char separator)
{
    QString text = minorUnitsText(minor, currency, separator);
    const QChar grouping = separator == ',' ? u'.' : u',';
    qsizetype units = text.indexOf(QLatin1Char(separator));
    if (units < 0)
        units = text.size();
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    // Marks are inserted from the right, so earlier positions stay valid, and never at or before
    // the sign: "-1234,50" has units 5, gets a mark at 2 and becomes "-1.234,50".
    for (qsizetype at = units - 3; at > first; at -= 3)
        text.insert(at, grouping);
    const QString mark = currencyMark(currency);
    return mark.isEmpty() ? text : text + u' ' + mark;
}

QString groupedChargesText(const Charges &charges, const QString &currency, char separator)
{
    if (charges.isEmpty())
        return groupedAmountText(0, currency, separator);
    QStringList parts;
    for (const auto &[code, amount] : charges.amounts())
        parts.append(groupedAmountText(amount, code, separator));
    return parts.join(QStringLiteral(" + "));
}

QString billedLineText(const BillingSum &sum, const QString &currency, char separator)
{
    return hoursText(hundredthsOfHours(sum.billableMinutes), separator) +
           QStringLiteral(" billable \u00B7 ") +
           groupedChargesText(sum.charges, currency, separator);
}

}  // namespace velloran
