#pragma once

#include "billing/billing_rule.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velloran {

// What billing keeps in the program's own settings file, velloran.ini: the ordered rules and the
// name the timesheet is headed with.
struct BillingSettings {
    QString yourName;  // "Your name or business"
    QList<BillingRule> rules;

    bool operator==(const BillingSettings &) const = default;
};

struct BillingSettingsRead {
    BillingSettings settings;
    // A rule the file holds that cannot be used (edited by hand: a negative rate, a filter that
    // does not read), each naming the rule and why; such a rule is not among the rules.
    QStringList problems;
};

// The billing settings in the file at path; none when there is no file or no billing in it.
BillingSettingsRead readBillingSettings(const QString &path);
// Why the settings cannot be kept, naming the first rule that cannot ("Rule 2 (Acme): ...");
// empty when they can.
QString billingSettingsProblem(const BillingSettings &settings);
// Replaces the billing settings kept in the file (the file's other settings stay) and returns
// what went wrong, empty on success. Settings with a problem are refused and nothing is
// written. The file is replaced as a whole and readable and writable by the owner alone.
QString writeBillingSettings(const QString &path, const BillingSettings &settings);

}  // namespace velloran
