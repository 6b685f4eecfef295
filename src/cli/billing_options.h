#pragma once

#include "billing/billing_rule.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

namespace velloran {

// The options that bill the listed rows: --rate, --round and --minimum (one rule over every
// listed row) or --rules (the rules of another velloran.ini); without them, the rules of the
// program's own velloran.ini.
QList<QCommandLineOption> billingOptionList();

struct BillingTaken {
    QList<BillingRule> rules;  // empty: billing is off
    QString usageError;        // the options do not go together or a value is wrong
    QString fileError;         // the rules file cannot be read or holds rules that cannot be used
    QString warning;           // rules of the program's own file that were left out, and why
};

// The rules the options give; `ownSettings` is the program's own velloran.ini.
BillingTaken takeBilling(const QCommandLineParser &parser, const QString &ownSettings);

}  // namespace velloran
