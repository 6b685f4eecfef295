#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace velloran {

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
};

}  // namespace velloran
