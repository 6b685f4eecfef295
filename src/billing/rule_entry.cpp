/*
 * Turns the texts typed for a rule into a BillingRule and back. entryProblems checks each typed
 * field on its own, so every field can show its own reason. entryRule builds a rule only when all
 * fields pass, trimming the client and filter and capitalising the currency. It then runs
 * ruleProblem over the whole rule for the checks the fields do not make.
 */
#include "billing/rule_entry.h"

#include "billing/money.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

QString currencyCode(const RuleEntry &entry)
{
    // Blanks are dropped and letters capitalised, so " eur" is taken as EUR.
    return entry.currency.trimmed().toUpper();
}

// Why the typed rate is no amount of the currency, in words that say what to type instead.
QString rateProblem(const QString &typed, const QString &currency, char separator)
{
    const QString text = typed.trimmed();
    // A rate that parses has no problem; the checks below only say why one does not.
    if (parseMinorUnits(text, currency))
        return {};
    const QString example = u"85 or 85"_s + QLatin1Char(separator) + u"50"_s;
    if (text.isEmpty())
        return QStringLiteral("Give the hourly rate, such as %1 (0 bills nothing).").arg(example);
    if (text.startsWith(u'-'))
        return QStringLiteral("The rate cannot be negative.");
    // The shape of parseMinorUnits's form without its digit limit, so text that matches here can
    // only have failed on decimals or size.
    static const QRegularExpression number(QStringLiteral("^(\\d+)(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return QStringLiteral("Not an amount: type it as %1, without grouping.").arg(example);
    const int digits = minorDigits(currency);
    if (match.capturedLength(2) > digits) {
        const QString code = currency.isEmpty() ? QStringLiteral("The rate") : currency;
        return digits == 0 ? QStringLiteral("%1 has no decimals.").arg(code)
                           : QStringLiteral("%1 has %2 decimals.").arg(code).arg(digits);
    }
    // Shape and decimals are right here, so parseMinorUnits failed on size: more than 13 whole
    // digits or above kMostMinorUnits.
    return QStringLiteral("The rate is too high.");
}

}  // namespace

QString EntryProblems::first() const
{
    // The first reason in the order client, filter, rate, currency.
    for (const QString *problem : {&client, &filter, &rate, &currency}) {
        if (!problem->isEmpty())
            return *problem;
    }
    return {};
}

RuleEntry ruleEntry(const BillingRule &rule, char separator)
{
    // The rate is written with the currency's decimals: 8550 in EUR with ',' shows "85,50".
    return {rule.client,        rule.filter,   minorUnitsText(rule.rate, rule.currency, separator),
            rule.currency,      rule.rounding, rule.minimumMinutes,
            rule.allDayMinutes, rule.billable};
}

EntryProblems entryProblems(const RuleEntry &entry, char separator)
{
    static const QRegularExpression currencyForm(QStringLiteral("^([A-Z]{3})?$"));
    EntryProblems problems;
    if (entry.client.trimmed().isEmpty())
        problems.client = QStringLiteral("A rule needs a client.");
    problems.filter = filterProblem(entry.filter);
    const QString currency = currencyCode(entry);
    problems.rate = rateProblem(entry.rate, currency, separator);
    // The code is checked after capitalising; an empty code passes, since a rule may have no
    // currency.
    if (!currencyForm.match(currency).hasMatch())
        problems.currency =
            QStringLiteral("A currency is a code of three letters, such as EUR, or none.");
    return problems;
}

std::optional<BillingRule> entryRule(const RuleEntry &entry)
{
    // The separator only shapes the reasons, which are not looked at here.
    if (!entryProblems(entry, '.').isEmpty())
        return std::nullopt;
    const QString currency = currencyCode(entry);
    // parseMinorUnits reads the same trimmed text and currency that rateProblem has accepted, so
    // it holds a value.
    BillingRule rule{entry.client.trimmed(),
                     entry.filter.trimmed(),
                     *parseMinorUnits(entry.rate.trimmed(), currency),
                     currency,
                     entry.rounding,
                     entry.minimumMinutes,
                     entry.allDayMinutes,
                     entry.billable};
    // ruleProblem also checks the rounding, the minimum and the all-day minutes, which the typed
    // fields do not cover.
    if (!ruleProblem(rule).isEmpty())
        return std::nullopt;
    return rule;
}

}  // namespace velloran
