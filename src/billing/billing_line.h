#pragma once

#include <QString>

namespace velloran {

struct BillingSum;
class Charges;

// An amount as the lines under the tables write it: digits grouped in threes (by "." with the
// decimal separator ",", by "," with "."), then the currency's symbol where the currency is the
// locale's own, else its code: "4.462,50 €", "1,250.00 USD".
QString groupedAmountText(qint64 minor, const QString &currency, char separator);
// Amounts in several currencies joined by " + "; nothing charged: zero in `currency`.
QString groupedChargesText(const Charges &charges, const QString &currency, char separator);
// What summed rows bill, for a line under a table: "52,50 billable · 4.462,50 €".
QString billedLineText(const BillingSum &sum, const QString &currency, char separator);

}  // namespace velloran
