#include "cli/table_output.h"

#include "export/csv_file.h"
#include "export/csv_writer.h"

#include <QFile>

#include <cstdio>

namespace velloran {

QString writeTableCsv(const ShownTable &table, const QString &path)
{
    QString error;
    if (path.isEmpty()) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return out.errorString();
        if (!writeCsv(table, out, &error) || !out.flush())
            return QStringLiteral("Cannot write the table: %1")
                .arg(error.isEmpty() ? out.errorString() : error);
        return {};
    }
    const CsvFileSaved saved = saveCsvFile(table, path);
    if (saved.ok)
        return {};
    return (saved.failedStep == CsvFileSaved::Step::Create
                ? QStringLiteral("Cannot create \u201C%1\u201D: %2")
                : QStringLiteral("Cannot write \u201C%1\u201D: %2"))
        .arg(path, saved.error);
}

}  // namespace velloran
