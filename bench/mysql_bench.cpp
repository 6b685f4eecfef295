// mysql_bench [--runs N] FILE.ics SQL_OUT
//
// Times the MySQL export of every event of a calendar into a local server (the VELLORAN_MYSQL_*
// variables name it; bench/run-mysql starts one), the median of N runs, each into an emptied
// table. It also writes SQL_OUT: the same rows as one INSERT statement per line, the values as
// the export binds them, for the `mariadb` client to send for comparison. Prints:
//   rows        rows exported
//   export_ms   exportToMySql: one connection, one prepared insert reused for every row

#include "timing.h"

#include "calendar/reading/calendar_lines.h"
#include "calendar/table/columns.h"
#include "calendar/table/table_builder.h"
#include "export/mysql_connection.h"
#include "export/mysql_export.h"
#include "export/query_placeholders.h"
#include "settings/column_mapping.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include <cstdio>

using namespace velloran;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto kTable = u"bench_rows";

// Summary, Start at, End at, Location and Hours (in hundredths; an event without an end gives
// NULL).
QStringList benchMapping()
{
    QStringList match(21, u"0:"_s);
    match[StartAt] = u"1:start_at (datetime)"_s;
    match[EndAt] = u"2:end_at (datetime)"_s;
    match[Summary] = u"3:summary (text)"_s;
    match[Location] = u"4:location (text)"_s;
    match[Hours] = u"5:hours (int(11))"_s;
    match[14] = u"1"_s;
    return match;
}

MySqlSettings serverFromEnvironment()
{
    return {qEnvironmentVariable("VELLORAN_MYSQL_HOST"),
            qEnvironmentVariable("VELLORAN_MYSQL_PORT"),
            qEnvironmentVariable("VELLORAN_MYSQL_USER"),
            qEnvironmentVariable("VELLORAN_MYSQL_PASSWORD"),
            qEnvironmentVariable("VELLORAN_MYSQL_DATABASE"),
            QString::fromUtf16(kTable)};
}

bool run(MySqlConnection &connection, const QString &statement)
{
    if (connection.execute(statement))
        return true;
    std::fprintf(stderr, "mysql_bench: %s\n", qPrintable(connection.lastError()));
    return false;
}

QString sqlLiteral(const std::optional<QString> &value)
{
    return value ? u'\'' + literalBody(*value, u'\'', true) + u'\'' : u"NULL"_s;
}

bool writeInserts(const ShownTable &table, const MySqlExportPlan &plan, const QString &path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList columns;
        QStringList values;
        const ExportRecord record = plan.record(table, row);
        for (const ExportRecord::Field &field : record.fields()) {
            columns.append(quoteMySqlIdentifier(field.column));
            values.append(sqlLiteral(field.value));
        }
        out.write(u"INSERT INTO %1 (%2) VALUES (%3);\n"_s
                      .arg(quoteMySqlIdentifier(QString::fromUtf16(kTable)), columns.join(u", "),
                           values.join(u", "))
                      .toUtf8());
    }
    return out.flush();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: mysql_bench [--runs N] FILE.ics SQL_OUT\n");
        return 2;
    }
    const char *sqlOut = argv[argc - 1];
    const auto arguments = bench::parseArguments(argc - 1, argv, "mysql_bench");
    if (!arguments)
        return 2;

    CalendarLines lines;
    if (const ReadOutcome read = readCalendarFile(QString::fromLocal8Bit(arguments->file), lines);
        !read.ok) {
        std::fprintf(stderr, "mysql_bench: %s\n", qPrintable(read.error));
        return 1;
    }
    const QList<int> shown(kColumnCount, 1);
    TableOptions options;
    options.showFlags = shown;
    options.dateFrom = QDateTime(QDate(1904, 1, 1), QTime(0, 0, 0));
    options.dateTo = QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59));
    options.hoursSeparator = u',';
    const EventTable table = buildTable(lines, options);
    const ColumnMapping mapping = ColumnMapping::fromFile(benchMapping());
    if (!writeInserts(table, MySqlExportPlan(shown, mapping), QString::fromLocal8Bit(sqlOut))) {
        std::fprintf(stderr, "mysql_bench: cannot write %s\n", sqlOut);
        return 1;
    }

    const MySqlSettings settings = serverFromEnvironment();
    MySqlConnection admin(settings);
    if (!admin.connect() ||
        !run(admin, u"DROP TABLE IF EXISTS %1"_s.arg(QString::fromUtf16(kTable))) ||
        !run(admin,
             u"CREATE TABLE %1 (id INT AUTO_INCREMENT PRIMARY KEY, start_at DATETIME, "
             "end_at DATETIME NULL, summary TEXT, location TEXT, hours INT) "
             "CHARSET=utf8mb4"_s.arg(QString::fromUtf16(kTable)))) {
        std::fprintf(stderr, "mysql_bench: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    bool failed = false;
    const double exportMs = bench::medianMs(arguments->runs, [&] {
        run(admin, u"TRUNCATE TABLE %1"_s.arg(QString::fromUtf16(kTable)));
        const auto start = bench::Clock::now();
        const MySqlExportResult result = exportToMySql(table, shown, mapping, settings);
        const double ms = bench::msSince(start);
        if (!result.succeeded()) {
            std::fprintf(stderr, "mysql_bench: %s\n", qPrintable(result.message));
            failed = true;
        }
        return ms;
    });
    if (failed)
        return 1;
    std::printf("rows %d\nexport_ms %.1f\n", table.rowCount(), exportMs);
    return 0;
}
