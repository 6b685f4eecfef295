#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace velloran {

// Money is kept in whole minor units of its currency (cents), never in binary floating point.

// The digits after the decimal point of a currency's amounts (ISO 4217): 2 for most, 0 for the
// yen and a few others, 3 for the dinars of Bahrain, Kuwait and others. 2 for an empty code.
int minorDigits(const QString &currency);

// The highest rate a rule takes, in minor units per hour: far above any real rate, and low
// enough that years of billable minutes times it stay exact in 64 bits.
inline constexpr qint64 kMostMinorUnits = 1'000'000'000;

// An amount as a person types it ("85", "85.5", "85,50") in minor units of the currency;
// nothing for another text, a negative amount, more decimals than the currency has or more
// than kMostMinorUnits.
std::optional<qint64> parseMinorUnits(QStringView text, const QString &currency);
// Minor units written with the given decimal separator and no grouping: "4462,50".
QString minorUnitsText(qint64 minor, const QString &currency, char separator);
// Minor units written for people: the whole units grouped as the locale groups its digits,
// then the given decimal separator: "4.462,50", "4,462.50", "4 462,50" (French). The group mark
// is the locale's, or the other of "." and "," when the locale's is the decimal separator; the
// digits are always 0-9, as in the rest of the table.
QString groupedMinorUnitsText(qint64 minor, const QString &currency, char separator,
                              const QLocale &locale = QLocale());

// What billable minutes at hourly rates come to, kept exact: per currency the sum of minutes
// times rate, divided by 60 only when an amount is asked for, so that an amount is rounded once
// however many rows it sums.
class Charges {
public:
    void add(const QString &currency, qint64 minutes, qint64 ratePerHour);
    bool isEmpty() const { return m_sums.isEmpty(); }

    // Per currency, in the order first charged: the amount in minor units, rounded half up.
    QList<std::pair<QString, qint64>> amounts() const;
    // The amount written with the separator, "4462,50"; amounts in several currencies each
    // with its code, "10,00 EUR + 5,00 USD"; nothing charged: zero in `currency`.
    QString text(char separator, const QString &currency = {}) const;

private:
    QList<std::pair<QString, qint64>> m_sums;  // currency, minutes times rate
};

}  // namespace velloran
