#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace velloran {

// What an export writes around each cell when a table appends a whole row at once: quotes and
// separators, say.
class CellFraming {
public:
    virtual ~CellFraming() = default;
    // Called before a cell's text is appended to out.
    virtual void open(std::string &out) = 0;
    // Called after it; the cell's text began at textStart.
    virtual void close(std::string &out, size_t textStart) = 0;
};

// The table as the user sees it: shown columns, headings, rows in the shown order. The exports
// read only this, so they write exactly what is on screen.
class ShownTable {
public:
    virtual ~ShownTable() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString heading(int column) const = 0;
    virtual QString cellText(int row, int column) const = 0;
    // Appends the cell's text in UTF-8; a table that holds UTF-8 saves the conversions.
    virtual void appendCellUtf8(int row, int column, std::string &out) const
    {
        const QByteArray text = cellText(row, column).toUtf8();
        out.append(text.constData(), size_t(text.size()));
    }
    // Appends the row's cells in UTF-8, each framed; a table that makes its cells from one
    // record per row makes the row's shared parts (its times, say) once.
    virtual void appendRowUtf8(int row, std::string &out, CellFraming &framing) const
    {
        for (int column = 0; column < columnCount(); ++column) {
            framing.open(out);
            const size_t start = out.size();
            appendCellUtf8(row, column, out);
            framing.close(out, start);
        }
    }
};

}  // namespace velloran
