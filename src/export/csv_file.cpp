#include "export/csv_file.h"

#include "export/csv_writer.h"
#include "export/output_target.h"

#include <QFile>
#include <QSaveFile>

namespace velloran {

namespace {

CsvFileSaved replaceWhole(const ShownTable &table, const QString &path)
{
    QSaveFile out(path);
    // Unbuffered (the writer hands over large pieces): a write that fails while commit() flushes
    // a buffer goes unnoticed, and the file would be put in place cut short.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, CsvFileSaved::Step::Create, out.errorString()};
    QString error;
    if (!writeCsv(table, out, &error) || !out.commit())
        return {false, CsvFileSaved::Step::Write, error.isEmpty() ? out.errorString() : error};
    return {};
}

// A device or a pipe: opening it for writing truncates nothing, and it stays what it is.
CsvFileSaved writeInPlace(const ShownTable &table, const QString &path)
{
    const BrokenPipeAsError brokenPipe;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, CsvFileSaved::Step::Create, out.errorString()};
    QString error;
    if (!writeCsv(table, out, &error))
        return {false, CsvFileSaved::Step::Write, error};
    return {};
}

}  // namespace

CsvFileSaved saveCsvFile(const ShownTable &table, const QString &path)
{
    const OutputTarget target = outputTarget(path);
    switch (target.way) {
    case OutputTarget::Way::ReplaceWhole:
        return replaceWhole(table, path);
    case OutputTarget::Way::WriteInPlace:
        return writeInPlace(table, path);
    case OutputTarget::Way::Refuse:
        break;
    }
    return {false, CsvFileSaved::Step::Create, target.refusal};
}

}  // namespace velloran
