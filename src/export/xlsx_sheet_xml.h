#pragma once

#include "export/piece_deflater.h"
#include "export/zip_writer.h"

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace velloran {

// The XML of one worksheet, written row by row into a buffer as the CSV export writes its lines,
// and deflated a piece at a time on the other cores while the next rows are written. The sheet's
// head (its columns' widths, the frozen heading row) is made last and put first. Numbers are
// written as they are and texts inline: kept once as shared strings, they cost more to look up
// than they save in deflating. A cell carries its reference only where it does not follow the
// cell to its left, as a reader places a cell without one after the one before it: the
// references' digits were a third of the deflating.
class SheetXml {
public:
    // The most rows a sheet holds.
    static constexpr int kMostRows = 1048576;

    explicit SheetXml(int columns);

    // Rows are written in order, row 0 first; a row's cells left to right, each at most once.
    void startRow(int row);
    void endRow();
    void number(int column, double value, int style);
    void integer(int column, qint64 value, int style);
    // A text, cut to the characters a cell keeps; an empty text leaves the cell empty.
    void text(int column, QStringView text, int style = 0);
    // A text the caller appends in UTF-8 to buffer() between beginText() and endText(); a damaged
    // calendar's bytes that are not UTF-8 become U+FFFD and NUL bytes are left out.
    size_t beginText(int column, int style = 0);
    std::string &buffer() { return m_buffer; }
    void endText(size_t start);

    // The column's width in characters of its texts, two more for the room around them.
    void setWidth(int column, int characters);
    // The heading row stays in view; with filter, it filters the rows under it.
    void freezeHeadingRow(bool filter) { m_filter = filter; }
    // The first sheet is the one shown on opening.
    void setSelected(bool selected) { m_selected = selected; }
    // The range the filter covers, "$A$1:$K$7", or nothing.
    QString filterRange() const;
    // Whether the sheet has grown past what a zip entry holds; rows written then are dropped.
    bool isTooBig() const { return m_tooBig; }

    // The sheet as the zip entry named name.
    ZipEntry finish(const QByteArray &name);

private:
    void startCell(int column, int style);
    template <typename Number>
    void numberCell(int column, Number value, int style);
    std::string head() const;
    std::string tail() const;
    std::string lastCell() const;

    std::vector<std::string> m_letters;  // per column
    std::vector<int> m_widths;           // per column; 0: the default
    std::string m_buffer;
    std::string m_rowNumber;
    size_t m_cellStart = 0;
    int m_cellColumn = 0;
    int m_nextColumn = 0;
    int m_rows = 0;
    qint64 m_deflatedBytes = 0;  // before deflating
    bool m_filter = false;
    bool m_selected = false;
    bool m_tooBig = false;
    PieceDeflater m_deflater;
};

}  // namespace velloran
