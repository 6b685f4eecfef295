#pragma once

#include "billing/billing_rule.h"
#include "calendar/table/totals.h"
#include "settings/column_mapping.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velloran {

struct CliOptions {
    QString file;
    int preset = 0;
    std::optional<QDate> from;
    std::optional<QDate> to;
    QList<int> showFlags;
    QChar hoursSeparator = u',';
    int sortColumn = 0;
    QString output;            // empty: standard output
    bool expandSeries = true;  // false: each VEVENT once, at its own start
    QString filter;            // the filter field's syntax; empty: every row
    // Print the hours of the rows by this grouping instead of the rows.
    std::optional<TotalsGrouping> totals;
    bool totalsByClient = false;  // --totals client: the hours and amounts by client
    // The rules that bill the listed rows; empty: billing is off and the totals show hours only.
    QList<BillingRule> billingRules;
    // Write the timesheet of the listed rows as a PDF file there instead of printing the rows,
    // headed with yourName.
    QString timesheet;
    QString yourName;
    // Export into the MySQL table instead of printing, with the stored connection settings,
    // field mapping and extra values; --extra1 to --extra3 replace the extra values.
    bool mysql = false;
    QStringList mysqlSettings;
    ColumnMapping mysqlMapping;
};

struct ParsedCli {
    enum class Action { Run, Help, Version, UsageError, UnreadablePreferences };
    Action action = Action::Run;
    CliOptions options;
    // The help text, or what is wrong with the arguments, the --prefs file or the --rules file.
    QString text;
    // Why the program's own preferences file could not be read (its defaults were used).
    QString warning;
};

// Reads velloran-cli's arguments (the program name first). What they leave open comes from the
// preferences file, which is only read: the program's own, where a missing or unreadable file
// gives the settings of a new one, or the one named by --prefs, which must be readable.
ParsedCli parseCliArguments(const QStringList &arguments);

}  // namespace velloran
