#include "export/xlsx_file.h"

#include "export/output_target.h"
#include "export/xlsx_sheets.h"
#include "export/xlsx_workbook.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

namespace velloran {

namespace {

using Step = CsvFileSaved::Step;

// libxlsxwriter writes to a file it names itself: the workbook is made in a temporary file and
// then copied to where it goes, as the CSV export writes there.
CsvFileSaved makeWorkbook(const EventTable &table, const TableBilling *billing,
                          QTemporaryFile &made)
{
    made.setFileTemplate(QDir::tempPath() + QStringLiteral("/velloran-XXXXXX.xlsx"));
    if (!made.open())
        return {false, Step::Write, made.errorString()};
    made.close();
    XlsxWorkbook workbook(made.fileName());
    if (!workbook.get())
        return {false, Step::Write, QStringLiteral("the workbook could not be started.")};
    QString error = addXlsxSheets(workbook.get(), table, billing);
    const QString closed = workbook.close();
    if (error.isEmpty())
        error = closed;
    if (!error.isEmpty())
        return {false, Step::Write, error};
    return {};
}

// Copies the made workbook to out; the reason when a read or write fails.
QString copyTo(QTemporaryFile &made, QIODevice &out)
{
    if (!made.open())
        return made.errorString();
    QByteArray chunk;
    while (!(chunk = made.read(1 << 16)).isEmpty()) {
        for (qint64 done = 0; done < chunk.size();) {
            const qint64 written = out.write(chunk.constData() + done, chunk.size() - done);
            if (written <= 0)
                return out.errorString();
            done += written;
        }
    }
    return made.error() == QFileDevice::NoError ? QString() : made.errorString();
}

CsvFileSaved replaceWhole(QTemporaryFile &made, const QString &path)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {false, Step::Create, out.errorString()};
    const QString error = copyTo(made, out);
    if (!error.isEmpty() || !out.commit())
        return {false, Step::Write, error.isEmpty() ? out.errorString() : error};
    return {};
}

// A device or a pipe: opening it for writing truncates nothing, and it stays what it is.
CsvFileSaved writeInPlace(QTemporaryFile &made, const QString &path)
{
    const BrokenPipeAsError brokenPipe;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, Step::Create, out.errorString()};
    const QString error = copyTo(made, out);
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
    QTemporaryFile made;
    if (const CsvFileSaved saved = makeWorkbook(table, billing, made); !saved.ok)
        return saved;
    return target.way == OutputTarget::Way::ReplaceWhole ? replaceWhole(made, path)
                                                         : writeInPlace(made, path);
}

bool isXlsxPath(const QString &path)
{
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

}  // namespace velloran
