#include "export/xlsx_file.h"

#include "export/output_target.h"
#include "export/xlsx_sheets.h"
#include "export/xlsx_workbook.h"

#include <QFile>
#include <QSaveFile>

namespace velloran {

namespace {

using Step = CsvFileSaved::Step;

CsvFileSaved replaceWhole(XlsxWorkbook &workbook, const QString &path)
{
    QSaveFile out(path);
    // Unbuffered, so that a write that fails says so at once: a failure while commit() flushes
    // a buffer is not noticed, and half a file would be put in place.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, Step::Create, out.errorString()};
    const QString error = workbook.writeTo(out);
    if (!error.isEmpty() || !out.commit())
        return {false, Step::Write, error.isEmpty() ? out.errorString() : error};
    return {};
}

// A device or a pipe: opening it for writing truncates nothing, and it stays what it is.
CsvFileSaved writeInPlace(XlsxWorkbook &workbook, const QString &path)
{
    const BrokenPipeAsError brokenPipe;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, Step::Create, out.errorString()};
    const QString error = workbook.writeTo(out);
    if (!error.isEmpty())
        return {false, Step::Write, error};
    return {};
}

}  // namespace

CsvFileSaved saveXlsxFile(const EventTable &table, const TableBilling *billing, const QString &path)
{
    const OutputTarget target = outputTarget(path);
    if (target.way == OutputTarget::Way::Refuse)
        return {false, Step::Create, target.refusal};
    // The workbook is made, its sheets deflated, before anything is written where it goes.
    XlsxWorkbook workbook;
    if (const QString error = addXlsxSheets(workbook, table, billing); !error.isEmpty())
        return {false, Step::Write, error};
    return target.way == OutputTarget::Way::ReplaceWhole ? replaceWhole(workbook, path)
                                                         : writeInPlace(workbook, path);
}

bool isXlsxPath(const QString &path)
{
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

}  // namespace velloran
