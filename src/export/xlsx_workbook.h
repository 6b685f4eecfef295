#pragma once

#include <QByteArray>
#include <QString>

struct lxw_workbook;

namespace velloran {

// An .xlsx workbook being written with libxlsxwriter to a file, freed when it goes out of scope.
// Writing happens at close(): until then the library keeps the sheets in memory and temporary
// files.
class XlsxWorkbook {
public:
    // Rows are written in order, each once (libxlsxwriter's constant-memory mode).
    explicit XlsxWorkbook(const QString &path);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // Nothing when the library could not start one.
    lxw_workbook *get() const { return m_workbook; }
    // Writes the file; the reason when that fails, empty on success.
    QString close();

private:
    QByteArray m_temporaryFolder;
    lxw_workbook *m_workbook = nullptr;
};

// The library's text for one of its error numbers.
QString xlsxErrorText(int error);

}  // namespace velloran
