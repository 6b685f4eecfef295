/*
 * Builds the parts of an .xlsx package around the added worksheets and writes them as one zip.
 * addSheet keeps each finished, already deflated sheet with its name and filter range, and
 * moneyStyle collects money formats as cells need them; writeTo must come after both, since the
 * content types, relationships, workbook and styles are generated then from that state. Sheet n is
 * xl/worksheets/sheetn.xml with relationship rIdn, and the styles take the id after the last
 * sheet.
 */
#include "export/xlsx_workbook.h"

#include "billing/money.h"
#include "export/xlsx_sheet_xml.h"

namespace velloran {

namespace {

const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kSpreadsheetNamespaces[] =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const char kRelationshipTypes[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// The prefix of every content type below; each use appends the rest.
const char kContentTypes[] = "application/vnd.openxmlformats-";

// The number formats of the styles after the heading's, in their order; the first custom
// format's number is 164.
const QStringList kNumberFormats = {QStringLiteral("yyyy-mm-dd"),
                                    QStringLiteral("yyyy-mm-dd hh:mm"), QStringLiteral("0000"),
                                    QStringLiteral("0"), QStringLiteral("0.00")};
// Format n of kNumberFormats followed by m_moneyFormats gets id 164 + n and cell style 2 + n,
// after the plain and bold styles: yyyy-mm-dd is 164 and style 2, DateStyle.
constexpr int kFirstCustomFormat = 164;

QString escapedAttribute(QString text)
{
    // Escapes &, <, > and ", so a sheet name or a format code with a quoted currency can sit
    // inside a quoted attribute.
    return text.toHtmlEscaped();
}

ZipEntry smallEntry(const char *name, const QByteArray &xml)
{
    // Each small part is deflated as a single piece.
    return ZipEntry{QByteArray(name), {deflatePiece(xml, true)}};
}

QString relationship(int id, const QString &type, const QString &target)
{
    // The two-string arg fills %2 and %3 in one pass, so a '%' in the type or target is not read
    // as a placeholder.
    return QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2\" Target=\"%3\"/>")
        .arg(id)
        .arg(type, target);
}

}  // namespace

int XlsxWorkbook::moneyStyle(const QString &currency)
{
    const int digits = minorDigits(currency);
    // Two minor digits turn #,##0 into #,##0.00; a currency code follows in quotes.
    QString format = QStringLiteral("#,##0");
    if (digits > 0)
        format += u'.' + QString(digits, u'0');
    if (!currency.isEmpty())
        format += QStringLiteral(" \"%1\"").arg(currency);
    // Equal formats share a style: the first new one becomes style 7, HoursStyle + 1, the next 8,
    // and asking again returns the one already kept. The index holds because stylesXml appends
    // m_moneyFormats after kNumberFormats in this order.
    qsizetype at = m_moneyFormats.indexOf(format);
    if (at < 0) {
        at = m_moneyFormats.size();
        m_moneyFormats << format;
    }
    return HoursStyle + 1 + int(at);
}

void XlsxWorkbook::addSheet(const QString &name, SheetXml &sheet)
{
    // Numbered from the sheets already added, sheet1.xml first, as contentTypesXml and
    // relationshipsXml count them back from m_sheets; names and filter ranges are kept in the same
    // order.
    m_sheets.push_back(sheet.finish(
        QStringLiteral("xl/worksheets/sheet%1.xml").arg(m_sheets.size() + 1).toUtf8()));
    m_sheetNames << name;
    m_filterRanges << sheet.filterRange();
}

QByteArray XlsxWorkbook::contentTypesXml() const
{
    const QString type = QString::fromLatin1(kContentTypes);
    // arg replaces every %1, so all the types share the prefix.
    QString xml =
        QString::fromLatin1(kXmlDeclaration) +
        QStringLiteral(
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"%1package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"%1officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" "
            "ContentType=\"%1officedocument.spreadsheetml.styles+xml\"/>")
            .arg(type);
    for (size_t sheet = 1; sheet <= m_sheets.size(); ++sheet)
        xml += QStringLiteral(
                   "<Override PartName=\"/xl/worksheets/sheet%1.xml\" "
                   "ContentType=\"%2officedocument.spreadsheetml.worksheet+xml\"/>")
                   .arg(sheet)
                   .arg(type);
    return (xml + QStringLiteral("</Types>")).toUtf8();
}

QByteArray XlsxWorkbook::relationshipsXml() const
{
    const QString types = QString::fromLatin1(kRelationshipTypes);
    QString xml = QString::fromLatin1(kXmlDeclaration) +
                  QStringLiteral(
                      "<Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    // Sheets take rId1 to rIdN, matching workbookXml's r:id; the styles take the next id.
    int id = 1;
    for (size_t sheet = 1; sheet <= m_sheets.size(); ++sheet)
        xml += relationship(id++, types + QStringLiteral("worksheet"),
                            QStringLiteral("worksheets/sheet%1.xml").arg(sheet));
    xml += relationship(id, types + QStringLiteral("styles"), QStringLiteral("styles.xml"));
    return (xml + QStringLiteral("</Relationships>")).toUtf8();
}

QByteArray XlsxWorkbook::workbookXml() const
{
    QString sheets;
    QString filters;
    for (qsizetype at = 0; at < m_sheetNames.size(); ++at) {
        const QString name = escapedAttribute(m_sheetNames[at]);
        // sheetId and r:id use the 1-based place, localSheetId below the 0-based one.
        sheets += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>")
                      .arg(name)
                      .arg(at + 1);
        // Excel keeps each sheet's filter range under this hidden name.
        if (!m_filterRanges[at].isEmpty())
            filters += QStringLiteral(
                           "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"%1\" "
                           "hidden=\"1\">%2!%3</definedName>")
                           .arg(at)
                           .arg(name, m_filterRanges[at]);
    }
    // Left out when no sheet has a filter.
    if (!filters.isEmpty())
        filters = QStringLiteral("<definedNames>%1</definedNames>").arg(filters);
    return (QString::fromLatin1(kXmlDeclaration) +
            QStringLiteral("<workbook %1><workbookPr/><bookViews><workbookView/></bookViews>"
                           "<sheets>%2</sheets>%3<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>"
                           "</workbook>")
                .arg(QString::fromLatin1(kSpreadsheetNamespaces), sheets, filters))
        .toUtf8();
}

QByteArray XlsxWorkbook::stylesXml() const
{
    // The fixed formats come first so DateStyle to HoursStyle land on them, then the money formats
    // in the order moneyStyle met them.
    const QStringList formats = kNumberFormats + m_moneyFormats;
    QString numberFormats;
    // Style 0 is plain and style 1 uses font 1, the bold one, as PlainStyle and HeadingStyle
    // expect.
    QString cellFormats = QStringLiteral(
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>");
    for (qsizetype at = 0; at < formats.size(); ++at) {
        const int id = kFirstCustomFormat + int(at);
        numberFormats += QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>")
                             .arg(id)
                             .arg(escapedAttribute(formats[at]));
        cellFormats += QStringLiteral(
                           "<xf numFmtId=\"%1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
                           "xfId=\"0\" applyNumberFormat=\"1\"/>")
                           .arg(id);
    }
    // cellXfs counts the two fixed styles plus one per format.
    return (QString::fromLatin1(kXmlDeclaration) +
            QStringLiteral(
                "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                "<numFmts count=\"%1\">%2</numFmts>"
                "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family "
                "val=\"2\"/></font>"
                "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family "
                "val=\"2\"/></font></fonts>"
                "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                "<borders "
                "count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                "borderId=\"0\"/>"
                "</cellStyleXfs><cellXfs count=\"%3\">%4</cellXfs>"
                "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
                "builtinId=\"0\"/></cellStyles>"
                "</styleSheet>")
                .arg(formats.size())
                .arg(numberFormats)
                .arg(formats.size() + 2)
                .arg(cellFormats))
        .toUtf8();
}

QString XlsxWorkbook::writeTo(QIODevice &out)
{
    std::vector<ZipEntry> members;
    // The small parts come first, content types leading; the sheets follow in the order they were
    // added.
    members.push_back(smallEntry("[Content_Types].xml", contentTypesXml()));
    const QString officeDocument =
        QString::fromLatin1(kRelationshipTypes) + QStringLiteral("officeDocument");
    members.push_back(smallEntry(
        "_rels/.rels",
        (QString::fromLatin1(kXmlDeclaration) +
         QStringLiteral("<Relationships "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
         relationship(1, officeDocument, QStringLiteral("xl/workbook.xml")) +
         QStringLiteral("</Relationships>"))
            .toUtf8()));
    members.push_back(smallEntry("xl/workbook.xml", workbookXml()));
    members.push_back(smallEntry("xl/_rels/workbook.xml.rels", relationshipsXml()));
    members.push_back(smallEntry("xl/styles.xml", stylesXml()));
    members.insert(members.end(), m_sheets.begin(), m_sheets.end());
    // writeZip's result is passed on as the reason.
    return writeZip(members, out);
}

}  // namespace velloran
