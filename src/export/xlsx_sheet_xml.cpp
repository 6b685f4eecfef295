/*
 * SheetXml builds one worksheet's XML as text. Rows and cells append to m_buffer, and when a row
 * ends with at least a piece's worth buffered, the buffer goes to m_deflater and comes back empty.
 * Calls go startRow, then cells in rising column order, then endRow. finish comes last: head(),
 * which needs the final row count and widths, is deflated ahead of everything, and tail() is
 * appended to the last piece. Once the bytes handed off pass kMostZipBytes, every later piece is
 * dropped and m_tooBig is set.
 */
#include "export/xlsx_sheet_xml.h"

#include "export/xml_text.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace velloran {

namespace {

// The text handed to be deflated at a time: big enough that a piece costs little more than its
// bytes, small enough that the cores share the work.
constexpr size_t kPieceSize = 1 << 20;
// The most characters (UTF-16 units, as Excel counts them) a cell keeps.
constexpr qsizetype kMostCellCharacters = 32767;
// Excel draws a column one character wide as 7 pixels and adds 5 around its texts.
constexpr int kCharacterPixels = 7;
constexpr int kPaddingPixels = 5;

// Bijective base 26: column 25 gives "Z", and column 26 gives rest 27, which gives "A" and then
// rest 1, which gives another "A", so "AA".
std::string columnLetters(int column)
{
    std::string letters;
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.insert(letters.begin(), char('A' + (rest - 1) % 26));
    return letters;
}

template <typename Number>
void appendNumber(std::string &out, Number value)
{
    // 32 bytes hold any 64-bit integer and the shortest round-trip form of any double.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, size_t(end - digits));
}

// A text longer in UTF-8 bytes than a cell keeps characters may be too long: repaired, without
// NULs and cut as a QString, never inside a character.
void cutToCell(std::string &out, size_t start)
{
    QString text =
        QString::fromUtf8(QByteArrayView(out.data() + start, qsizetype(out.size() - start)));
    text.remove(QChar(u'\0'));
    qsizetype kept = std::min(text.size(), kMostCellCharacters);
    // Cutting between a high and a low surrogate would leave half a character, so the high one
    // goes too and the cell keeps 32766 units.
    if (kept < text.size() && text.at(kept - 1).isHighSurrogate())
        --kept;
    const QByteArray utf8 = text.left(kept).toUtf8();
    out.resize(start);
    out.append(utf8.constData(), size_t(utf8.size()));
}

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The width Excel stores for a column of that many characters.
double storedWidth(int characters)
{
    const int pixels = characters * kCharacterPixels + kPaddingPixels;
    // 10 characters give 75 pixels and 75 / 7 * 256 = 2742.86, truncated to 2742, so the stored
    // width is 10.7109375, a whole number of 256ths.
    return double(int(double(pixels) / kCharacterPixels * 256)) / 256;
}

}  // namespace

SheetXml::SheetXml(int columns) : m_widths(size_t(columns), 0)
{
    for (int column = 0; column < columns; ++column)
        m_letters.push_back(columnLetters(column));
    // The extra 64 KiB leaves room for the row that carries the buffer past a piece before endRow
    // hands it off.
    m_buffer.reserve(kPieceSize + (1 << 16));
}

void SheetXml::startRow(int row)
{
    m_rowNumber.clear();
    // Sheet rows count from 1. The number is kept for the r attributes of this row's cells.
    appendNumber(m_rowNumber, row + 1);
    m_buffer.append("<row r=\"").append(m_rowNumber).append("\">");
    m_nextColumn = 0;
    // The last row started fixes the dimension, the filter range and lastCell().
    m_rows = row + 1;
}

void SheetXml::endRow()
{
    m_buffer.append("</row>");
    if (m_buffer.size() < kPieceSize)
        return;
    // The limit counts bytes before deflation.
    m_deflatedBytes += qint64(m_buffer.size());
    if (m_deflatedBytes > kMostZipBytes) {
        m_tooBig = true;
        m_buffer.clear();
        return;
    }
    // add leaves the buffer empty, possibly with the capacity of an earlier piece; reserve
    // restores a full piece's room either way.
    m_deflater.add(m_buffer);
    m_buffer.reserve(kPieceSize + (1 << 16));
}

void SheetXml::startCell(int column, int style)
{
    m_cellStart = m_buffer.size();
    m_cellColumn = column;
    // A cell right after the previous one needs no reference. A skipped or dropped column gets an
    // explicit one, such as "C5".
    if (column == m_nextColumn) {
        m_buffer.append("<c");
    } else {
        m_buffer.append("<c r=\"").append(m_letters[size_t(column)]).append(m_rowNumber);
        m_buffer.push_back('"');
    }
    if (style != 0) {
        m_buffer.append(" s=\"");
        appendNumber(m_buffer, style);
        m_buffer.push_back('"');
    }
}

template <typename Number>
void SheetXml::numberCell(int column, Number value, int style)
{
    startCell(column, style);
    m_buffer.append("><v>");
    appendNumber(m_buffer, value);
    m_buffer.append("</v></c>");
    m_nextColumn = m_cellColumn + 1;
}

void SheetXml::number(int column, double value, int style)
{
    numberCell(column, value, style);
}

void SheetXml::integer(int column, qint64 value, int style)
{
    numberCell(column, value, style);
}

void SheetXml::text(int column, QStringView text, int style)
{
    const size_t start = beginText(column, style);
    // Converting one unit more than a cell keeps bounds the work on huge texts while still leaving
    // the text too long for endText to cut.
    const QByteArray utf8 = text.left(kMostCellCharacters + 1).toUtf8();
    m_buffer.append(utf8.constData(), size_t(utf8.size()));
    endText(start);
}

size_t SheetXml::beginText(int column, int style)
{
    startCell(column, style);
    m_buffer.append(" t=\"inlineStr\"><is><t>");
    return m_buffer.size();
}

void SheetXml::endText(size_t start)
{
    // Bytes are never fewer than characters: a text of no more bytes needs no cutting.
    if (m_buffer.size() - start > size_t(kMostCellCharacters))
        cutToCell(m_buffer, start);
    // Cutting comes before escaping, so the limit applies to the text and not to its escaped form.
    escapeXmlText(m_buffer, start);
    // An empty text removes the whole cell. m_nextColumn does not advance, so the next cell
    // carries its reference.
    if (m_buffer.size() == start) {
        m_buffer.resize(m_cellStart);
        return;
    }
    // Without this a reader drops the spaces a text begins or ends with.
    if (isXmlSpace(m_buffer[start]) || isXmlSpace(m_buffer.back()))
        m_buffer.insert(start - 1, " xml:space=\"preserve\"");
    m_buffer.append("</t></is></c>");
    m_nextColumn = m_cellColumn + 1;
}

void SheetXml::setWidth(int column, int characters)
{
    // Two characters of margin are added to the widest text.
    m_widths[size_t(column)] = characters + 2;
}

std::string SheetXml::lastCell() const
{
    // A sheet with no columns or rows still names a cell, "A1".
    std::string cell = m_letters.empty() ? std::string("A") : m_letters.back();
    appendNumber(cell, std::max(m_rows, 1));
    return cell;
}

QString SheetXml::filterRange() const
{
    if (!m_filter || m_letters.empty())
        return {};
    std::string last = lastCell();
    // "C10" splits into "C" and "10", giving the absolute range "$A$1:$C$10".
    const size_t digits = last.find_first_of("0123456789");
    return QStringLiteral("$A$1:$%1$%2")
        .arg(QString::fromLatin1(last.substr(0, digits)), QString::fromLatin1(last.substr(digits)));
}

std::string SheetXml::head() const
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    xml.append("<dimension ref=\"A1");
    // An empty sheet's dimension is just "A1".
    if (!m_letters.empty() && m_rows > 0)
        xml.append(":").append(lastCell());
    xml.append("\"/><sheetViews><sheetView ");
    if (m_selected)
        xml.append("tabSelected=\"1\" ");
    // The first row is frozen, so the header stays in view while the rows scroll.
    xml.append(
        "workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
        "state=\"frozen\"/><selection pane=\"bottomLeft\"/></sheetView></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"15\"/>");
    std::string columns;
    for (size_t column = 0; column < m_widths.size(); ++column) {
        // A zero width means setWidth was never called for the column, which then keeps the
        // default width.
        if (m_widths[column] == 0)
            continue;
        columns.append("<col min=\"");
        appendNumber(columns, column + 1);
        columns.append("\" max=\"");
        appendNumber(columns, column + 1);
        columns.append("\" width=\"");
        appendNumber(columns, storedWidth(m_widths[column]));
        columns.append("\" customWidth=\"1\"/>");
    }
    if (!columns.empty())
        xml.append("<cols>").append(columns).append("</cols>");
    xml.append("<sheetData>");
    return xml;
}

std::string SheetXml::tail() const
{
    std::string xml = "</sheetData>";
    if (m_filter && !m_letters.empty())
        xml.append("<autoFilter ref=\"A1:").append(lastCell()).append("\"/>");
    xml.append(
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
        "header=\"0.3\" footer=\"0.3\"/></worksheet>");
    return xml;
}

ZipEntry SheetXml::finish(const QByteArray &name)
{
    ZipEntry entry{name, {}};
    const std::string start = head();
    // head() is deflated as its own piece, not the last, so it comes first in the entry.
    entry.pieces.push_back(
        deflatePiece(QByteArrayView(start.data(), qsizetype(start.size())), false));
    m_buffer.append(tail());
    // take deflates the rest of the buffer, with the tail, as the last piece and returns all
    // pieces in the order they were added.
    for (DeflatedPiece &piece : m_deflater.take(m_buffer))
        entry.pieces.push_back(std::move(piece));
    return entry;
}

}  // namespace velloran
