#include "cli/cli_options.h"

#include "calendar/columns.h"
#include "calendar/decimal_separator.h"
#include "export/mysql_mapping.h"
#include "settings/preferences_reader.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace velloran {

namespace {

const QStringList kRangeNames = {QStringLiteral("current-month"), QStringLiteral("last-month"),
                                 QStringLiteral("from-today"), QStringLiteral("until-today"),
                                 QStringLiteral("all")};

std::optional<int> presetFrom(const QString &text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber)
        return number >= 0 && number < kRangeNames.size() ? std::optional(number) : std::nullopt;
    const qsizetype index = kRangeNames.indexOf(text);
    return index >= 0 ? std::optional(int(index)) : std::nullopt;
}

ParsedCli usageError(const QString &message)
{
    return {ParsedCli::Action::UsageError, {}, message, {}};
}

// Why the file named by --prefs, read as `read`, cannot be used; empty when it can. It stands
// for the settings the user wants: defaults in its place would only fail later, and for another
// reason.
QString unreadablePreferences(const QString &path, const PreferencesRead &read)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("Could not read the preferences from %1: No such file or directory")
            .arg(QDir::toNativeSeparators(path));
    return read.error;
}

QList<QCommandLineOption> extraValueOptions()
{
    QList<QCommandLineOption> options;
    for (int field = 1; field <= kExtraFieldCount; ++field) {
        options.append(QCommandLineOption(
            QStringLiteral("extra%1").arg(field),
            QStringLiteral("With --mysql: the value of extra field %1, instead of the one chosen "
                           "at the last export from the window (what its menu stores, e.g. 1042 "
                           "for \"1042 - Smith & Co\").")
                .arg(field),
            QStringLiteral("VALUE")));
    }
    return options;
}

// Puts the values given with --extra1 to --extra3 into the mapping, in place of the stored
// choices. Returns what is wrong with them, empty when nothing is.
QString takeExtraValues(const QCommandLineParser &parser, const QList<QCommandLineOption> &extras,
                        CliOptions &options)
{
    for (int i = 0; i < kExtraFieldCount; ++i) {
        if (!parser.isSet(extras[i]))
            continue;
        const QString name = extras[i].names().constFirst();
        if (!options.mysql)
            return QStringLiteral("--%1 needs --mysql.").arg(name);
        const QString value = parser.value(extras[i]);
        // The stored entry ends with empty fields, so a colon at the value's end would be lost.
        if (!canStoreChosenValue(value))
            return QStringLiteral("--%1: a value cannot end with \":\": %2").arg(name, value);
        QString &entry = options.mysqlMapping[kFirstExtraEntry + i];
        entry = withChosenValue(entry, value);
    }
    return {};
}

}  // namespace

ParsedCli parseCliArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the events of an iCalendar file inside a date range as the CSV "
                       "table that Velloran shows and exports."));
    const QCommandLineOption range(
        QStringLiteral("range"),
        QStringLiteral("Date range preset: 0-4 or current-month, last-month, from-today, "
                       "until-today, all."),
        QStringLiteral("N|NAME"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("First day of the range (00:00:00)."),
                                  QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Last day of the range (23:59:59)."),
                                QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption columns(
        QStringLiteral("columns"),
        QStringLiteral("Show flags of the eleven columns, e.g. 1.1.0.1.1.1.1.1.1.1.1."),
        QStringLiteral("FLAGS"));
    const QCommandLineOption sep(QStringLiteral("sep"),
                                 QStringLiteral("Decimal separator of the hours: , or ."),
                                 QStringLiteral("SEP"));
    const QCommandLineOption sort(QStringLiteral("sort"),
                                  QStringLiteral("Shown column to sort by, from 0 (ascending)."),
                                  QStringLiteral("N"));
    const QCommandLineOption output(
        QStringLiteral("output"),
        QStringLiteral("Write to PATH (replaced as a whole) instead of standard output."),
        QStringLiteral("PATH"));
    const QCommandLineOption prefs(
        QStringLiteral("prefs"),
        QStringLiteral("Take the defaults from the preferences file PATH instead of %1 "
                       "(only read).")
            .arg(QDir::toNativeSeparators(preferencesFilePath())),
        QStringLiteral("PATH"));
    const QCommandLineOption mysql(
        QStringLiteral("mysql"),
        QStringLiteral("Insert the rows into the MySQL table of the preferences, with their "
                       "field mapping and the extra values chosen last, instead of printing."));
    const QCommandLineOption noExpand(
        QStringLiteral("no-expand"),
        QStringLiteral("List each VEVENT once at its own start, as written, instead of one row "
                       "per occurrence of a repeating event."));
    const QCommandLineOption filter(
        QStringLiteral("filter"),
        QStringLiteral("Only the rows that the filter TEXT keeps, as the window's filter field "
                       "does: words, \"phrases\", -excluded, column:word."),
        QStringLiteral("TEXT"));
    const QCommandLineOption totals(
        QStringLiteral("totals"),
        QStringLiteral("Print the hours of the rows by group instead of the rows: %1.")
            .arg(totalsGroupingNames().join(u", ")),
        QStringLiteral("GROUPING"));
    parser.addOptions(
        {range, from, to, columns, sep, sort, output, prefs, mysql, noExpand, filter, totals});
    const QList<QCommandLineOption> extraValues = extraValueOptions();
    parser.addOptions(extraValues);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE.ics"), QStringLiteral("The calendar file."));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help))
        return {ParsedCli::Action::Help, {}, parser.helpText(), {}};
    if (parser.isSet(version))
        return {ParsedCli::Action::Version, {}, {}, {}};

    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return usageError(QStringLiteral("Name exactly one calendar file."));
    const QString prefsPath = parser.isSet(prefs) ? parser.value(prefs) : preferencesFilePath();
    const PreferencesRead stored = readPreferencesFile(prefsPath, MissingFile::Leave);
    if (parser.isSet(prefs)) {
        if (const QString why = unreadablePreferences(prefsPath, stored); !why.isEmpty())
            return {ParsedCli::Action::UnreadablePreferences, {}, why, {}};
    }
    CliOptions options;
    options.file = files.first();
    options.colStatus = stored.preferences.colStatus;
    options.decSep = QChar::fromLatin1(decimalSeparator(stored.preferences.decSep));
    options.sortCol = stored.preferences.sortCol;
    options.preset = stored.preferences.dateRange;

    if (parser.isSet(range)) {
        const auto preset = presetFrom(parser.value(range));
        if (!preset)
            return usageError(QStringLiteral("Unknown range: %1").arg(parser.value(range)));
        options.preset = *preset;
    }
    for (const auto &[option, day] :
         {std::pair(&from, &options.from), std::pair(&to, &options.to)}) {
        if (!parser.isSet(*option))
            continue;
        const QDate date = QDate::fromString(parser.value(*option), Qt::ISODate);
        if (!date.isValid())
            return usageError(
                QStringLiteral("Not a date (YYYY-MM-DD): %1").arg(parser.value(*option)));
        *day = date;
    }
    if (parser.isSet(columns)) {
        static const QRegularExpression flagsForm(QStringLiteral("^[-+]?\\d+(\\.[-+]?\\d+)*$"));
        if (!flagsForm.match(parser.value(columns)).hasMatch())
            return usageError(QStringLiteral("Show flags are numbers joined with \".\": %1")
                                  .arg(parser.value(columns)));
        options.colStatus = parseShowFlags(parser.value(columns));
    }
    if (parser.isSet(sep)) {
        const QString value = parser.value(sep);
        if (value != u"," && value != u".")
            return usageError(QStringLiteral("The separator is \",\" or \".\": %1").arg(value));
        options.decSep = value.at(0);
    }
    if (parser.isSet(sort)) {
        bool isNumber = false;
        options.sortCol = parser.value(sort).toInt(&isNumber);
        if (!isNumber || options.sortCol < 0)
            return usageError(QStringLiteral("Not a column number: %1").arg(parser.value(sort)));
    }
    options.output = parser.value(output);
    options.expandSeries = !parser.isSet(noExpand);
    options.filter = parser.value(filter);
    if (parser.isSet(totals)) {
        options.totals = totalsGroupingNamed(parser.value(totals));
        if (!options.totals)
            return usageError(QStringLiteral("Unknown grouping: %1 (one of %2)")
                                  .arg(parser.value(totals), totalsGroupingNames().join(u", ")));
    }
    options.mysql = parser.isSet(mysql);
    if (options.mysql && parser.isSet(output))
        return usageError(QStringLiteral("--mysql and --output exclude each other."));
    if (options.mysql && options.totals)
        return usageError(QStringLiteral("--mysql and --totals exclude each other."));
    options.mysqlSettings = stored.preferences.MySQL;
    options.mysqlMapping = stored.preferences.MySQLmatch;
    if (const QString error = takeExtraValues(parser, extraValues, options); !error.isEmpty())
        return usageError(error);
    return {ParsedCli::Action::Run, options, {}, stored.error};
}

}  // namespace velloran
