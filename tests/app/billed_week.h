#pragma once

// A week of March 2024 (the tests' month) and two clients' rules for it, the sums by hand:
//   Acme review   4 Mar 09:00-10:00   60 min  Acme, 60 billable
//   Acme build    5 Mar 09:00-11:30  150 min  Acme, 150 billable
//   Acme call     6 Mar 14:00-14:07    7 min  Acme, 15 billable (up to the quarter)
//   Globex call   7 Mar 09:00-09:30   30 min  Globex, 60 billable (the minimum)
//   Lunch         8 Mar 12:00-13:00   60 min  no rule
// Acme bills 225 min at 1234,56 EUR = 4629,60 EUR; Globex 60 min at 120,00 GBP = 120,00 GBP.

#include "billing/billing_settings.h"

#include <QByteArray>

namespace vtest {

inline const QByteArray kBilledWeek =
    "BEGIN:VCALENDAR\nVERSION:2.0\n"
    "BEGIN:VEVENT\nDTSTART:20240304T090000\nDTEND:20240304T100000\n"
    "SUMMARY:Acme review\nCATEGORIES:Acme\nEND:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240305T090000\nDTEND:20240305T113000\n"
    "SUMMARY:Acme build\nCATEGORIES:Acme\nEND:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240306T140000\nDTEND:20240306T140700\n"
    "SUMMARY:Acme call\nCATEGORIES:Acme\nEND:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240307T090000\nDTEND:20240307T093000\n"
    "SUMMARY:Globex call\nEND:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240308T120000\nDTEND:20240308T130000\n"
    "SUMMARY:Lunch\nEND:VEVENT\n"
    "END:VCALENDAR\n";

inline velloran::BillingSettings billedWeekRules()
{
    velloran::BillingRule acme;
    acme.client = QStringLiteral("Acme");
    acme.filter = QStringLiteral("categories:acme");  // Categories may be hidden
    acme.rate = 123456;
    acme.currency = QStringLiteral("EUR");
    acme.rounding = {15, velloran::RoundingMode::Up};
    velloran::BillingRule globex;
    globex.client = QStringLiteral("Globex");
    globex.filter = QStringLiteral("globex");
    globex.rate = 12000;
    globex.currency = QStringLiteral("GBP");
    globex.minimumMinutes = 60;
    return {QString(), {acme, globex}};
}

}  // namespace vtest
