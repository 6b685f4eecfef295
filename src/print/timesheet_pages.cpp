/*
 * Turns a timesheet into sections ready to print, and a page plan for them. Each client becomes a
 * section whose table cells are already broken into lines for their column widths, and a
 * grand-total section follows when there are several clients. A Pager then walks the sections in
 * order, adding up item heights from PrintMetrics against the page height and opening new pages.
 * Pages hold PageItems that point back into the sections by index, so painting needs both lists,
 * and the heights counted here must match what is drawn for each item.
 */
#include "print/timesheet_pages.h"

#include "billing/timesheet.h"
#include "print/text_lines.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace velloran {

int PrintTable::lineCount(int row) const
{
    // Starts at 1, so a row with no cells still takes a line.
    qsizetype most = 1;
    for (const QStringList &cell : rows.at(row))
        most = std::max(most, cell.size());
    return int(most);
}

PrintMetrics::PrintMetrics(QPaintDevice *device)
    : body(QStringLiteral("DejaVu Sans"), 9), bold(body), title(body)
{
    // bold and title start as copies of body, so they keep its family.
    bold.setBold(true);
    title.setPointSizeF(15);
    title.setBold(true);
    const QFontMetricsF metrics(body, device);
    line = metrics.lineSpacing();
    titleLine = QFontMetricsF(title, device).lineSpacing();
    // With a line of 40 units, pad is 10, the footer band is 80, and height is the device height
    // less 80.
    pad = line * 0.25;
    width = device->width();
    footer = 2 * line;
    height = device->height() - footer;
}

qreal PrintMetrics::headingHeight(const PrintSection &section) const
{
    // Title lines at title spacing, the other heading lines at body spacing, then one blank body
    // line, as the heading is drawn.
    return section.title.size() * titleLine + section.lines.size() * line + line;
}

qreal PrintMetrics::totalsHeight(const PrintSection &section) const
{
    // One blank line before the totals, then one per total.
    return line + section.totals.size() * line;
}

namespace {

// The table before layout: one text per cell, and headings, alignment and wrap flags, one entry
// per column.
struct Cells {
    QStringList headings;
    QList<bool> rightAligned;
    QList<QStringList> rows;
    QList<bool> wraps;  // the columns that share the width left by the others
};

// Lays out the cells: the columns that do not wrap as wide as their widest text, the others
// sharing the rest alike; a column never narrower than a fifth of the page.
PrintTable tableOf(const Cells &cells, const PrintMetrics &metrics, QPaintDevice *device)
{
    const QFontMetricsF body(metrics.body, device);
    const QFontMetricsF bold(metrics.bold, device);
    const qsizetype columns = cells.headings.size();
    // The gap after each column; the painter reserves the same 0.6 of a line, so the two change
    // together.
    const qreal gap = metrics.line * 0.6;
    PrintTable table{cells.headings, QList<qreal>(columns, 0), cells.rightAligned, {}};
    qreal fixed = 0;
    int wrapping = 0;
    for (qsizetype column = 0; column < columns; ++column) {
        if (cells.wraps.at(column)) {
            ++wrapping;
            continue;
        }
        // The widest of the bold heading and the body texts, rounded up plus one unit and the gap,
        // but at most a fifth of the page; wider texts are wrapped below.
        qreal widest = bold.horizontalAdvance(cells.headings.at(column));
        for (const QStringList &row : cells.rows)
            widest = std::max(widest, body.horizontalAdvance(row.at(column)));
        table.widths[column] = std::min(std::ceil(widest) + 1 + gap, metrics.width / 5);
        fixed += table.widths[column];
    }
    // Wrapping columns split what the fixed ones leave, each at least a fifth of the page: with
    // width 2000 and fixed columns taking 1100, two wrapping columns get max(400, 450) = 450 each;
    // with fixed 1500, 400 each.
    const qreal shared =
        wrapping > 0 ? std::max(metrics.width / 5, (metrics.width - fixed) / wrapping) : 0;
    for (qsizetype column = 0; column < columns; ++column) {
        if (cells.wraps.at(column))
            table.widths[column] = shared;
    }
    // A text repeats often (the rows of a repeating event): each is broken into lines once.
    QList<QHash<QString, QStringList>> laidOut(columns);
    table.rows.reserve(cells.rows.size());
    for (const QStringList &row : cells.rows) {
        QList<QStringList> laid;
        laid.reserve(columns);
        for (qsizetype column = 0; column < columns; ++column) {
            const QString &text = row.at(column);
            const qreal room = table.widths.at(column) - gap;
            // Cached per column, since the same text breaks differently in columns of different
            // widths.
            auto known = laidOut[column].constFind(text);
            if (known == laidOut[column].cend()) {
                // A fixed-column text that fits its room stays one line without a layout pass;
                // anything else goes through wrappedLines.
                known = laidOut[column].insert(
                    text, !cells.wraps.at(column) && body.horizontalAdvance(text) <= room
                              ? QStringList{text}
                              : wrappedLines(text, metrics.body, device, room));
            }
            laid.append(*known);
        }
        table.rows.append(laid);
    }
    return table;
}

// Events and hours always; billable hours, rate (a dash when empty) and amount only for a billed
// sheet.
QList<std::pair<QString, QString>> totalsLines(const TimesheetTotals &totals, bool billed)
{
    QList<std::pair<QString, QString>> lines = {
        {QStringLiteral("Events"), QString::number(totals.events)},
        {QStringLiteral("Hours"), totals.hours}};
    if (billed) {
        lines.append({QStringLiteral("Billable hours"), totals.billable});
        lines.append(
            {QStringLiteral("Rate"), totals.rate.isEmpty() ? QStringLiteral("–") : totals.rate});
        lines.append({QStringLiteral("Amount"), totals.amount});
    }
    return lines;
}

QStringList headingLines(const Timesheet &sheet)
{
    QStringList lines = {sheet.period};
    if (!sheet.yourName.isEmpty())
        lines.prepend(sheet.yourName);
    return lines;
}

PrintSection clientSection(const Timesheet &sheet, const TimesheetSection &client,
                           const PrintMetrics &metrics, QPaintDevice *device)
{
    Cells cells;
    cells.headings = {QStringLiteral("Date"), QStringLiteral("Start"), QStringLiteral("End"),
                      QStringLiteral("Summary")};
    cells.wraps = {false, false, false, true};
    if (sheet.withDescription) {
        cells.headings.append(QStringLiteral("Description"));
        cells.wraps.append(true);
    }
    cells.headings.append(QStringLiteral("Hours"));
    cells.wraps.append(false);
    if (sheet.billed) {
        cells.headings.append(QStringLiteral("Billable hours"));
        cells.wraps.append(false);
    }
    cells.rightAligned = QList<bool>(cells.headings.size(), false);
    // Hours is always appended, so indexOf finds it; it and every column after it are
    // right-aligned.
    for (qsizetype column = cells.headings.indexOf(QStringLiteral("Hours"));
         column < cells.headings.size(); ++column)
        cells.rightAligned[column] = true;
    for (const TimesheetRow &row : client.rows) {
        // The texts follow the same optional columns as the headings, keeping each cell under its
        // heading.
        QStringList texts = {row.date, row.start, row.end, row.summary};
        if (sheet.withDescription)
            texts.append(row.description);
        texts.append(row.hours);
        if (sheet.billed)
            texts.append(row.billable);
        cells.rows.append(texts);
    }
    const QString title = client.client.isEmpty() ? QStringLiteral("Timesheet") : client.client;
    // The braces fill PrintSection in field order: title, heading lines, table, totals.
    return {wrappedLines(title, metrics.title, device, metrics.width), headingLines(sheet),
            tableOf(cells, metrics, device), totalsLines(client.totals, sheet.billed)};
}

PrintSection grandTotalSection(const Timesheet &sheet, const PrintMetrics &metrics,
                               QPaintDevice *device)
{
    Cells cells;
    cells.headings = {QStringLiteral("Client"), QStringLiteral("Events"), QStringLiteral("Hours"),
                      QStringLiteral("Billable hours"), QStringLiteral("Amount")};
    // Five columns whatever the billing; only the totals below depend on billed.
    cells.wraps = {true, false, false, false, false};
    cells.rightAligned = {false, true, true, true, true};
    for (const TimesheetSection &client : sheet.sections) {
        cells.rows.append({client.client, QString::number(client.totals.events),
                           client.totals.hours, client.totals.billable, client.totals.amount});
    }
    return {wrappedLines(QStringLiteral("Total"), metrics.title, device, metrics.width),
            headingLines(sheet), tableOf(cells, metrics, device),
            totalsLines(sheet.grandTotal, sheet.billed)};
}

// Places the items of one section on new pages.
class Pager {
public:
    Pager(const PrintMetrics &metrics, QList<QList<PageItem>> &pages)
        : m_metrics(metrics), m_pages(pages)
    {
    }

    void place(const PrintSection &section, int index)
    {
        // Each section opens a new page; its heading and table head are put without a height
        // check.
        newPage();
        put({PageItem::Kind::Heading, index}, m_metrics.headingHeight(section));
        put({PageItem::Kind::TableHead, index}, m_metrics.tableHeadHeight());
        for (int row = 0; row < section.table.rows.size(); ++row)
            placeRow(section, index, row);
        const qreal totals = m_metrics.totalsHeight(section);
        // Totals that would overflow go to a page of their own, with no table head.
        if (m_used + totals > m_metrics.height)
            newPage();
        put({PageItem::Kind::Totals, index}, totals);
    }

private:
    void newPage()
    {
        m_pages.append(QList<PageItem>());
        m_used = 0;
    }
    void put(const PageItem &item, qreal height)
    {
        m_pages.last().append(item);
        // m_used is the height taken on the last page.
        m_used += height;
    }
    // The lines of a row from the page they start on, a page's lines at a time.
    void placeRow(const PrintSection &section, int index, int row)
    {
        const int lines = section.table.lineCount(row);
        const qreal head = m_metrics.tableHeadHeight();
        // A row that does not fit whole moves to a new page under a repeated table head; only a
        // row still taller than the page is then split.
        if (m_used + m_metrics.rowHeight(lines) > m_metrics.height) {
            newPage();
            put({PageItem::Kind::TableHead, index}, head);
        }
        int first = 0;
        while (first < lines) {
            const int room =
                std::max(1, int((m_metrics.height - m_used - 2 * m_metrics.pad) / m_metrics.line));
            const int count = std::min(room, lines - first);
            put({PageItem::Kind::Row, index, row, first, count}, m_metrics.rowHeight(count));
            first += count;
            if (first < lines) {
                newPage();
                put({PageItem::Kind::TableHead, index}, head);
            }
        }
    }

    const PrintMetrics &m_metrics;
    QList<QList<PageItem>> &m_pages;
    qreal m_used = 0;
};

}  // namespace

PagePlan planTimesheet(const Timesheet &sheet, const PrintMetrics &metrics, QPaintDevice *device)
{
    PagePlan plan;
    // The index of a section here is the index its PageItems carry.
    for (const TimesheetSection &client : sheet.sections)
        plan.sections.append(clientSection(sheet, client, metrics, device));
    // A single client already shows its totals, so the grand-total section comes only with two or
    // more.
    if (sheet.sections.size() > 1)
        plan.sections.append(grandTotalSection(sheet, metrics, device));
    // No clients: one empty section titled "Timesheet" with the sheet's grand totals, so the plan
    // has at least one page.
    if (plan.sections.isEmpty()) {
        TimesheetSection none;
        none.totals = sheet.grandTotal;
        plan.sections.append(clientSection(sheet, none, metrics, device));
    }
    Pager pager(metrics, plan.pages);
    for (int index = 0; index < plan.sections.size(); ++index)
        pager.place(plan.sections.at(index), index);
    return plan;
}

}  // namespace velloran
