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
    QString yourName;          // "Your name or business" of the settings file read
    QString usageError;        // the options do not go together or a value is wrong
    QString fileError;         // the rules file cannot be read or holds rules that cannot be used
};

// The rules the options give. Without --rate or --rules, those of the program's own
// velloran.ini (`ownSettings`), read only when something is to be billed (`billing`): a rule
// there that cannot be used then stops the run, as one of --rules does, rather than leave its
// events to the rules after it.
BillingTaken takeBilling(const QCommandLineParser &parser, const QString &ownSettings,
                         bool billing);

}  // namespace velloran
