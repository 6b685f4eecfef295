#include "export/csv_file.h"

#include "export/csv_writer.h"

#include <QSaveFile>

namespace velloran {

CsvFileSaved saveCsvFile(const ShownTable &table, const QString &path)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {false, CsvFileSaved::Step::Create, out.errorString()};
    QString error;
    if (!writeCsv(table, out, &error) || !out.commit())
        return {false, CsvFileSaved::Step::Write, error.isEmpty() ? out.errorString() : error};
    return {};
}

}  // namespace velloran
