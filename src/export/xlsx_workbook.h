#pragma once

#include "export/zip_writer.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <vector>

namespace velloran {

class SheetXml;

// The styles of the cells, by their place in the workbook's styles.
enum XlsxStyle : int {
    PlainStyle,
    HeadingStyle,   // bold
    DateStyle,      // yyyy-mm-dd
    DateTimeStyle,  // yyyy-mm-dd hh:mm
    LineNoStyle,    // 0000
    CountStyle,     // 0
    HoursStyle,     // 0.00
};

// An .xlsx workbook made in memory, its sheets deflated as they are written, and written out as
// one zip archive at the end: the content types, the relationships, the workbook with its sheets'
// names and filters, the sheets and the styles.
class XlsxWorkbook {
public:
    // The style of amounts in the currency: its minor digits followed by its code,
    // #,##0.00 "EUR".
    int moneyStyle(const QString &currency);
    // Adds the finished sheet under the name.
    void addSheet(const QString &name, SheetXml &sheet);
    // The reason when the archive cannot be written, empty on success.
    QString writeTo(QIODevice &out);

private:
    QByteArray workbookXml() const;
    QByteArray contentTypesXml() const;
    QByteArray relationshipsXml() const;
    QByteArray stylesXml() const;

    QStringList m_sheetNames;
    QStringList m_filterRanges;  // per sheet; empty: no filter
    std::vector<ZipEntry> m_sheets;
    QStringList m_moneyFormats;  // the currencies' formats, in the order of their styles
};

}  // namespace velloran
