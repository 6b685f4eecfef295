#pragma once

#include "billing/billing_rule.h"

#include <QString>

#include <optional>

namespace velloran {

// A rule as it is typed in the Clients and Rates window: the client, the filter, the rate and
// the currency as the user's texts, the rest as chosen from lists and boxes.
struct RuleEntry {
    QString client;
    QString filter;
    QString rate;      // "85", "85,50" or "85.50"
    QString currency;  // "EUR"; small letters are taken as capitals
    Rounding rounding;
    int minimumMinutes = 0;
    std::optional<int> allDayMinutes;
    bool billable = true;

    bool operator==(const RuleEntry &) const = default;
};

// Why each typed field of an entry cannot be kept; empty where it can.
struct EntryProblems {
    QString client;
    QString filter;
    QString rate;
    QString currency;

    bool isEmpty() const
    {
        return client.isEmpty() && filter.isEmpty() && rate.isEmpty() && currency.isEmpty();
    }
    // The first of them, for a line that names the rule.
    QString first() const;
};

// A kept rule as the window shows it, its rate written with the separator ("85,50").
RuleEntry ruleEntry(const BillingRule &rule, char separator);
// What is wrong with each field, `separator` used in the examples the reasons give.
EntryProblems entryProblems(const RuleEntry &entry, char separator);
// The rule of an entry; nothing while a field has a problem.
std::optional<BillingRule> entryRule(const RuleEntry &entry);

}  // namespace velloran
