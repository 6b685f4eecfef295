#include "export/xlsx_workbook.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

namespace velloran {

XlsxWorkbook::XlsxWorkbook(const QString &path)
    : m_temporaryFolder(QFile::encodeName(QDir::tempPath()))
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The rows wait in a temporary file until close(); left to itself the library puts it in
    // /tmp whatever TMPDIR says.
    options.tmpdir = m_temporaryFolder.data();
    m_workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

QString XlsxWorkbook::close()
{
    if (!m_workbook)
        return QStringLiteral("the workbook could not be started.");
    const lxw_error error = workbook_close(m_workbook);  // frees it, written or not
    m_workbook = nullptr;
    return error == LXW_NO_ERROR ? QString() : xlsxErrorText(error);
}

QString xlsxErrorText(int error)
{
    return QString::fromUtf8(lxw_strerror(lxw_error(error)));
}

}  // namespace velloran
