/*
 * Turns what the CSV and workbook savers report into one error text for the command line: empty on
 * success, otherwise a sentence naming the file and the step that failed.
 */
#include "cli/table_output.h"

#include "export/csv_file.h"
#include "export/csv_writer.h"
#include "export/xlsx_file.h"

#include <QFile>

#include <cstdio>

namespace velloran {

namespace {

QString failureText(const CsvFileSaved &saved, const QString &path)
{
    return (saved.failedStep == CsvFileSaved::Step::Create
                ? QStringLiteral("Cannot create \u201C%1\u201D: %2")
                : QStringLiteral("Cannot write \u201C%1\u201D: %2"))
        .arg(path, saved.error);
}

}  // namespace

QString writeTableCsv(const ShownTable &table, const QString &path)
{
    QString error;
    // An empty path means standard output, written through a QFile opened on the stdout stream
    // rather than saved as a file.
    if (path.isEmpty()) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return out.errorString();
        // The writer's own error comes first; when it gave none, a failed flush is reported
        // through the device's error string.
        if (!writeCsv(table, out, &error) || !out.flush())
            return QStringLiteral("Cannot write the table: %1")
                .arg(error.isEmpty() ? out.errorString() : error);
        return {};
    }
    const CsvFileSaved saved = saveCsvFile(table, path);
    return saved.ok ? QString() : failureText(saved, path);
}

QString writeTableXlsx(const EventTable &table, const TableBilling *billing, const QString &path)
{
    const CsvFileSaved saved = saveXlsxFile(table, billing, path);
    return saved.ok ? QString() : failureText(saved, path);
}

}  // namespace velloran
