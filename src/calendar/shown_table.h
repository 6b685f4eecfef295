#pragma once

#include <QByteArray>
#include <QString>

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
    // The cell as UTF-8. May share the table's memory: valid until the table changes.
    virtual QByteArray cellUtf8(int row, int column) const { return cellText(row, column).toUtf8(); }
};

}  // namespace velloran
