#pragma once

#include "billing/billing_rule.h"

#include <QList>
#include <QString>

namespace velloran {

class EventTable;
class TableBilling;
struct DateRange;

// One listed row of a timesheet, its texts as printed.
struct TimesheetRow {
    QString date;  // the start's day, "5 Mar 2024"
    QString start;
    QString end;  // with its day when the event ends on a later one
    QString summary;
    QString description;
    QString hours;     // as the "Hours" column writes them
    QString billable;  // billable hours; empty without billing
};

// What a client's section adds up to, written as printed.
struct TimesheetTotals {
    int events = 0;
    QString hours;
    QString billable;
    QString rate;    // the rates of its rules, "85,00 EUR/h"; several joined with " / "
    QString amount;  // with its digits grouped, "4.462,50 EUR"
};

struct TimesheetSection {
    QString client;  // "(unassigned)" for the rows no rule keeps; empty without billing
    QList<TimesheetRow> rows;
    TimesheetTotals totals;
};

// The timesheet of the listed rows: one section per client (in the order of the rules, the
// unassigned rows last), or one section of every row when nothing is billed.
struct Timesheet {
    QString yourName;
    QString period;  // the range, "1 Nov 2026 – 30 Nov 2026"
    bool billed = false;
    bool withDescription = false;
    QList<TimesheetSection> sections;
    TimesheetTotals grandTotal;  // of every section
};

struct TimesheetForm {
    QString yourName;
    char separator = ',';
    bool withDescription = true;
};

// The timesheet of the rows the table lists, in their listed order; billing may hold no rules.
Timesheet makeTimesheet(const EventTable &table, const TableBilling &billing,
                        const DateRange &period, const TimesheetForm &form);

}  // namespace velloran
