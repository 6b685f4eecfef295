/*
 * Reads the command line into a ParsedCli that says what to do: run with CliOptions, print help or
 * the version, or stop with a usage error or an unreadable file. parseCliArguments reads the
 * preferences first and seeds the options with their show flags, separator, sort column and range,
 * which the options given then override. The take functions run in a fixed order (range and table
 * form, then billing, then destination), each returning an empty string on success or else the
 * first thing wrong, and the first error ends the parse. The destination step needs the billing
 * rules for --totals client, and it sets --mysql before reading the extra values that depend on
 * it.
 */
#include "cli/cli_options.h"

#include "calendar/table/columns.h"
#include "calendar/table/decimal_separator.h"
#include "cli/billing_options.h"
#include "export/xlsx_file.h"
#include "settings/preferences_reader.h"
#include "settings/recent_calendars.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace velloran {

namespace {

// A preset's number is its index here, so 0 is current-month and 4 is all.
const QStringList kRangeNames = {QStringLiteral("current-month"), QStringLiteral("last-month"),
                                 QStringLiteral("from-today"), QStringLiteral("until-today"),
                                 QStringLiteral("all")};

std::optional<int> presetFrom(const QString &text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // A number must name one of the five presets, so 2 gives from-today and 5 or -1 gives nothing.
    // Other text must match a name exactly.
    if (isNumber)
        return number >= 0 && number < kRangeNames.size() ? std::optional(number) : std::nullopt;
    const qsizetype index = kRangeNames.indexOf(text);
    return index >= 0 ? std::optional(int(index)) : std::nullopt;
}

ParsedCli usageError(const QString &message)
{
    // Only the action and the message are set; the options and the last field stay empty.
    return {ParsedCli::Action::UsageError, {}, message, {}};
}

// Why the file named by --prefs, read as `read`, cannot be used; empty when it can. It stands
// for the settings the user wants: defaults in its place would only fail later, and for another
// reason.
QString unreadablePreferences(const QString &path, const PreferencesRead &read)
{
    // A missing file gets its own message here. Otherwise the reader's error is returned, which is
    // empty when the file could be read.
    if (!QFileInfo::exists(path))
        return QStringLiteral("Could not read the preferences from %1: No such file or directory")
            .arg(QDir::toNativeSeparators(path));
    return read.error;
}

// Every option but --help and --version.
QList<QCommandLineOption> optionList()
{
    // Builds an option with a value name when one is given, or else a plain flag such as --mysql.
    const auto option = [](const char *name, const QString &description,
                           const char *valueName = nullptr) {
        return valueName ? QCommandLineOption(QString::fromLatin1(name), description,
                                              QString::fromLatin1(valueName))
                         : QCommandLineOption(QString::fromLatin1(name), description);
    };
    QList<QCommandLineOption> options = {
        option("range",
               QStringLiteral("Date range preset: 0-4 or current-month, last-month, from-today, "
                              "until-today, all."),
               "N|NAME"),
        option("from", QStringLiteral("First day of the range (00:00:00)."), "YYYY-MM-DD"),
        option("to", QStringLiteral("Last day of the range (23:59:59)."), "YYYY-MM-DD"),
        option("columns",
               QStringLiteral("Show flags of the eleven columns, e.g. 1.1.0.1.1.1.1.1.1.1.1."),
               "FLAGS"),
        option("sep", QStringLiteral("Decimal separator of the hours: , or ."), "SEP"),
        option("sort", QStringLiteral("Shown column to sort by, from 0 (ascending)."), "N"),
        option("output",
               QStringLiteral("Write to PATH (a file is replaced as a whole) instead of standard "
                              "output: an Excel workbook when PATH ends in .xlsx, else CSV."),
               "PATH"),
        option("prefs",
               QStringLiteral("Take the defaults from the preferences file PATH instead of %1 "
                              "(only read).")
                   .arg(QDir::toNativeSeparators(preferencesFilePath())),
               "PATH"),
        option("mysql",
               QStringLiteral("Insert the rows into the MySQL table of the preferences, with their "
                              "field mapping and the extra values chosen last, instead of "
                              "printing.")),
        option("no-expand",
               QStringLiteral("List each VEVENT once at its own start, as written, instead of one "
                              "row per occurrence of a repeating event.")),
        option("filter",
               QStringLiteral("Only the rows that the filter TEXT keeps, as the window's filter "
                              "field does: words, \"phrases\", -excluded, column:word."),
               "TEXT"),
        option("totals",
               QStringLiteral("Print the hours of the rows by group instead of the rows: %1; "
                              "with billing, also client, and the billable hours and amount of "
                              "each group.")
                   .arg(totalsGroupingNames().join(u", ")),
               "GROUPING"),
        option("timesheet",
               QStringLiteral("Write the timesheet of the rows as a PDF file to PATH instead of "
                              "printing them: a section per client with the rows and totals, on "
                              "the paper of the locale (A4 or Letter)."),
               "PATH.pdf"),
    };
    // The billing options come next, then one --extraN for each extra field, numbered from 1.
    options.append(billingOptionList());
    for (int field = 1; field <= kExtraFieldCount; ++field) {
        // The Latin-1 bytes of the name exist only until this full expression ends, and the lambda
        // turns them into a QString before then.
        options.append(option(
            QStringLiteral("extra%1").arg(field).toLatin1().constData(),
            QStringLiteral("With --mysql: the value of extra field %1, instead of the one chosen "
                           "at the last export from the window (what its menu stores, e.g. 1042 "
                           "for \"1042 - Smith & Co\").")
                .arg(field),
            "VALUE"));
    }
    return options;
}

// Puts the values given with --extra1 to --extra3 into the mapping, in place of the stored
// choices. Returns what is wrong with them, empty when nothing is.
QString takeExtraValues(const QCommandLineParser &parser, CliOptions &options)
{
    // Index i is the mapping's extra field and its option is one higher, so i = 0 is --extra1.
    for (int i = 0; i < kExtraFieldCount; ++i) {
        const QString name = QStringLiteral("extra%1").arg(i + 1);
        if (!parser.isSet(name))
            continue;
        // options.mysql has to be set before this runs, and takeDestination sets it just before
        // calling here.
        if (!options.mysql)
            return QStringLiteral("--%1 needs --mysql.").arg(name);
        const QString value = parser.value(name);
        // The stored entry ends with empty fields, so a colon at the value's end would be lost.
        if (!ExtraField::canStore(value))
            return QStringLiteral("--%1: a value cannot end with \":\": %2").arg(name, value);
        // The given value replaces the choice that was copied in from the stored mapping.
        options.mysqlMapping.extras[i].choose(value);
    }
    return {};
}

// The range options: a preset, and days that replace its first or last day.
QString takeRange(const QCommandLineParser &parser, CliOptions &options)
{
    if (parser.isSet(u"range"_s)) {
        const auto preset = presetFrom(parser.value(u"range"_s));
        // An unknown preset stops the parse before any day is read.
        if (!preset)
            return QStringLiteral("Unknown range: %1").arg(parser.value(u"range"_s));
        options.preset = *preset;
    }
    // Each pair ties an option name to the field it fills, so both days go through the same check.
    for (const auto &[name, day] :
         {std::pair(u"from"_s, &options.from), std::pair(u"to"_s, &options.to)}) {
        if (!parser.isSet(name))
            continue;
        // Only the YYYY-MM-DD form is taken, and a day that does not exist, such as the 30th of
        // February, is refused.
        const QDate date = QDate::fromString(parser.value(name), Qt::ISODate);
        if (!date.isValid())
            return QStringLiteral("Not a date (YYYY-MM-DD): %1").arg(parser.value(name));
        *day = date;
    }
    return {};
}

// What the table shows: columns, decimal separator, sort column and filter.
QString takeTableForm(const QCommandLineParser &parser, CliOptions &options)
{
    if (parser.isSet(u"columns"_s)) {
        // Signed whole numbers joined by single dots: 1.1.0.-1 passes, while 1..0 and 1.a fail.
        // The expression is built once, as a static.
        static const QRegularExpression flagsForm(QStringLiteral("^[-+]?\\d+(\\.[-+]?\\d+)*$"));
        const QString flags = parser.value(u"columns"_s);
        if (!flagsForm.match(flags).hasMatch())
            return QStringLiteral("Show flags are numbers joined with \".\": %1").arg(flags);
        options.showFlags = parseShowFlags(flags);
    }
    if (parser.isSet(u"sep"_s)) {
        const QString value = parser.value(u"sep"_s);
        // Exactly one character, a comma or a dot, and that character is kept.
        if (value != u"," && value != u".")
            return QStringLiteral("The separator is \",\" or \".\": %1").arg(value);
        options.hoursSeparator = value.at(0);
    }
    if (parser.isSet(u"sort"_s)) {
        bool isNumber = false;
        // The column is stored before the check, but any error ends the parse, so a bad value
        // never reaches a run. No upper bound is checked here.
        options.sortColumn = parser.value(u"sort"_s).toInt(&isNumber);
        if (!isNumber || options.sortColumn < 0)
            return QStringLiteral("Not a column number: %1").arg(parser.value(u"sort"_s));
    }
    // These two always follow the command line: without --filter the filter is empty, and series
    // are expanded unless --no-expand is given.
    options.expandSeries = !parser.isSet(u"no-expand"_s);
    options.filter = parser.value(u"filter"_s);
    return {};
}

// Where the rows go: standard output, a file, totals, or the MySQL table with its settings.
QString takeDestination(const QCommandLineParser &parser, const StoredPreferences &stored,
                        CliOptions &options)
{
    // Empty when --output is not given, which leaves the rows on standard output.
    options.output = parser.value(u"output"_s);
    if (parser.isSet(u"totals"_s)) {
        const QString grouping = parser.value(u"totals"_s);
        options.totals = totalsGroupingNamed(grouping);
        // client is flagged on its own, so it passes the unknown-grouping test below whatever
        // totalsGroupingNamed makes of it.
        options.totalsByClient = grouping == u"client";
        // takeBilling fills billingRules before this runs, so --totals client with no rules from
        // --rate, --rules or the own settings file stops here.
        if (options.totalsByClient && options.billingRules.isEmpty())
            return QStringLiteral(
                "--totals client needs billing rules: --rate, --rules or "
                "rules in velloran.ini.");
        if (!options.totals && !options.totalsByClient)
            return QStringLiteral("Unknown grouping: %1 (one of %2, client)")
                .arg(grouping, totalsGroupingNames().join(u", "));
    }
    options.timesheet = parser.value(u"timesheet"_s);
    // A --timesheet given with an empty value is refused, and it may not go with any other
    // destination.
    if (parser.isSet(u"timesheet"_s)) {
        if (options.timesheet.isEmpty())
            return QStringLiteral("--timesheet needs the path of the PDF file.");
        // These are checked on the parser, because options.mysql is only set below.
        for (const QString &other : {u"output"_s, u"totals"_s, u"mysql"_s}) {
            if (parser.isSet(other))
                return QStringLiteral("--timesheet and --%1 exclude each other.").arg(other);
        }
    }
    options.mysql = parser.isSet(u"mysql"_s);
    // --mysql excludes --output and any totals, and a .xlsx output excludes totals, which are
    // written as CSV.
    if (options.mysql && parser.isSet(u"output"_s))
        return QStringLiteral("--mysql and --output exclude each other.");
    if (options.mysql && (options.totals || options.totalsByClient))
        return QStringLiteral("--mysql and --totals exclude each other.");
    if (isXlsxPath(options.output) && (options.totals || options.totalsByClient))
        return QStringLiteral("--totals writes CSV, not an Excel workbook: name a .csv file.");
    // The stored MySQL settings and mapping are copied before the extra values, which then
    // override the mapping's choices.
    options.mysqlSettings = stored.MySQL;
    options.mysqlMapping = stored.MySQLmatch;
    return takeExtraValues(parser, options);
}

}  // namespace

ParsedCli parseCliArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the events of an iCalendar file inside a date range as the CSV "
                       "table that Velloran shows and exports."));
    parser.addOptions(optionList());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE.ics"),
                                 QStringLiteral("The calendar file, or its web address (https, "
                                                "http, webcal or webcals)."));

    // Unknown options or missing values end the parse with Qt's own message.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Help carries its text as the message, while version carries nothing more.
    if (parser.isSet(help))
        return {ParsedCli::Action::Help, {}, parser.helpText(), {}};
    if (parser.isSet(version))
        return {ParsedCli::Action::Version, {}, {}, {}};

    const QStringList files = parser.positionalArguments();
    // Zero or several positional arguments are both refused.
    if (files.size() != 1)
        return usageError(QStringLiteral("Name exactly one calendar file."));
    // An error in the program's own preferences file does not stop the run and is handed back with
    // Run in the last field. A file named by --prefs must be readable, or the run stops.
    const bool ownPrefs = !parser.isSet(u"prefs"_s);
    const QString prefsPath = ownPrefs ? preferencesFilePath() : parser.value(u"prefs"_s);
    const PreferencesRead stored = readPreferencesFile(prefsPath, MissingFile::Leave);
    if (!ownPrefs) {
        if (const QString why = unreadablePreferences(prefsPath, stored); !why.isEmpty())
            return {ParsedCli::Action::UnreadablePreferences, {}, why, {}};
    }
    CliOptions options;
    options.file = files.first();
    // The stored preferences give the defaults, which the take functions below overwrite wherever
    // the command line sets a value. Only the separator's first character is used.
    options.showFlags = stored.preferences.showFlags;
    options.hoursSeparator = stored.preferences.hoursSeparator.at(0);
    options.sortColumn = stored.preferences.sortColumn;
    options.preset = stored.preferences.dateRange;
    // Range and then table form are read, and the first error returned stops the parse.
    for (const auto take : {takeRange, takeTableForm}) {
        if (const QString error = take(parser, options); !error.isEmpty())
            return usageError(error);
    }
    // The own billing settings are read only for --totals or --timesheet, while --rate and --rules
    // are taken in any case.
    const BillingTaken billing = takeBilling(
        parser, programSettingsPath(), parser.isSet(u"totals"_s) || parser.isSet(u"timesheet"_s));
    if (!billing.usageError.isEmpty())
        return usageError(billing.usageError);
    // A billing file that cannot be read or used is reported like unreadable preferences, not as a
    // usage error.
    if (!billing.fileError.isEmpty())
        return {ParsedCli::Action::UnreadablePreferences, {}, billing.fileError, {}};
    // The rules must be in the options before takeDestination runs, since it checks them for
    // --totals client.
    options.billingRules = billing.rules;
    options.yourName = billing.yourName;
    if (const QString error = takeDestination(parser, stored.preferences, options);
        !error.isEmpty())
        return usageError(error);
    // The preferences' own error, if there is one, goes back with the run.
    return {ParsedCli::Action::Run, options, {}, stored.error};
}

}  // namespace velloran
