#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QPaintDevice;

namespace velloran {

struct Timesheet;

// A table as printed: each cell broken into the lines that fit its column.
struct PrintTable {
    QStringList headings;
    QList<qreal> widths;
    QList<bool> rightAligned;
    QList<QList<QStringList>> rows;  // row, cell, lines
    int lineCount(int row) const;
};

// One section of the printout, starting on a page of its own: a heading, a table, totals.
struct PrintSection {
    QStringList title;  // the client, broken into lines
    QStringList lines;  // the period, your name
    PrintTable table;
    QList<std::pair<QString, QString>> totals;  // label, value
};

// What a page shows, top to bottom.
struct PageItem {
    enum class Kind { Heading, TableHead, Row, Totals };
    Kind kind = Kind::Heading;
    int section = 0;
    int row = 0;
    int firstLine = 0;  // of the row's lines; a row taller than a page goes on over pages
    int lineCount = 0;
};

// The fonts and measures of a printout on a device, in the device's units.
struct PrintMetrics {
    QFont body;
    QFont bold;
    QFont title;
    qreal line = 0;       // height of a line of body text
    qreal titleLine = 0;  // of a title line
    qreal pad = 0;        // above and below each row
    qreal width = 0;
    qreal height = 0;  // without the footer
    qreal footer = 0;

    explicit PrintMetrics(QPaintDevice *device);
    qreal headingHeight(const PrintSection &section) const;
    qreal tableHeadHeight() const { return line + 2 * pad; }
    qreal rowHeight(int lines) const { return lines * line + 2 * pad; }
    qreal totalsHeight(const PrintSection &section) const;
};

struct PagePlan {
    QList<PrintSection> sections;
    QList<QList<PageItem>> pages;
};

// The timesheet laid out on the device's pages: one section per client, each on new pages, and
// a page of the clients' totals when there are several. A row moves to the next page when it
// does not fit, and only a row taller than a whole page is carried over pages.
PagePlan planTimesheet(const Timesheet &sheet, const PrintMetrics &metrics, QPaintDevice *device);

}  // namespace velloran
