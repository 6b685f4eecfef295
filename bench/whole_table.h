#pragma once

// What the billing, timesheet and export benchmarks share: a calendar's table with every column
// over the window's widest range, and three billing rules such as a person sets up.

#include "billing/billing_rule.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/columns.h"
#include "calendar/table/table_builder.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdio>
#include <optional>

namespace bench {

inline velloran::TableOptions wholeRangeOptions()
{
    velloran::TableOptions options;
    options.showFlags = QList<int>(velloran::kColumnCount, 1);
    options.dateFrom = QDateTime(QDate(1904, 1, 1), QTime(0, 0, 0));
    options.dateTo = QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59));
    return options;
}

// The table of `file` under wholeRangeOptions(); says why not on standard error, after `program`.
inline std::optional<velloran::EventTable> wholeTable(const char *file, const char *program)
{
    velloran::CalendarLines lines;
    const velloran::ReadOutcome read =
        velloran::readCalendarFile(QString::fromLocal8Bit(file), lines);
    if (!read.ok) {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(read.error));
        return std::nullopt;
    }
    return velloran::buildTable(lines, wholeRangeOptions());
}

inline QList<velloran::BillingRule> someBillingRules()
{
    const auto rule = [](const char *client, const char *filter, qint64 rate, int round) {
        velloran::BillingRule made;
        made.client = QString::fromUtf8(client);
        made.filter = QString::fromUtf8(filter);
        made.rate = rate;
        made.currency = QStringLiteral("EUR");
        made.rounding = {round, velloran::RoundingMode::Up};
        made.minimumMinutes = 15;
        return made;
    };
    return {rule("Reviews", "review -lunch", 9500, 15), rule("Team", "summary:team", 8000, 6),
            rule("Everything else", "", 6000, 30)};
}

}  // namespace bench
