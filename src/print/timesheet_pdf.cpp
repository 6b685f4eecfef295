/*
 * Paints a page plan onto a paged device and writes it out as PDF. paintTimesheet measures the
 * device, plans the pages and lets PagePainter draw each page's items top to bottom, moving a
 * running y by the same heights the planner counted, then a page-number footer. writePdf sets up a
 * QPdfWriter on an open device; the path overload writes through a QSaveFile and turns failures
 * into a message.
 */
#include "print/timesheet_pdf.h"

#include "print/timesheet_pages.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace velloran {

namespace {

// Paints the items of the plan's pages.
class PagePainter {
public:
    PagePainter(QPainter &painter, const PagePlan &plan, const PrintMetrics &metrics)
        : m_painter(painter), m_plan(plan), m_metrics(metrics)
    {
    }

    void paintPage(int page)
    {
        // Each page is drawn from its top; the items' own heights place them one below the other.
        m_y = 0;
        for (const PageItem &item : m_plan.pages.at(page)) {
            const PrintSection &section = m_plan.sections.at(item.section);
            switch (item.kind) {
            case PageItem::Kind::Heading:
                paintHeading(section);
                break;
            case PageItem::Kind::TableHead:
                paintTableHead(section.table);
                break;
            case PageItem::Kind::Row:
                paintRow(section.table, item);
                break;
            case PageItem::Kind::Totals:
                paintTotals(section);
                break;
            }
        }
        paintFooter(page);
    }

private:
    void text(qreal x, qreal width, const QString &line, bool right)
    {
        // y is the top of the line and the baseline lies an ascent below it; right-aligned text
        // ends at x + width.
        const qreal ascent = m_painter.fontMetrics().ascent();
        if (right)
            x += width - m_painter.fontMetrics().horizontalAdvance(line);
        m_painter.drawText(QPointF(x, m_y + ascent), line);
    }

    void paintHeading(const PrintSection &section)
    {
        m_painter.setFont(m_metrics.title);
        for (const QString &line : section.title) {
            text(0, m_metrics.width, line, false);
            m_y += m_metrics.titleLine;
        }
        m_painter.setFont(m_metrics.body);
        for (const QString &line : section.lines) {
            text(0, m_metrics.width, line, false);
            m_y += m_metrics.line;
        }
        // The blank line after the heading, which headingHeight counts too.
        m_y += m_metrics.line;
    }

    // The cells of one line of a row, each in its column.
    void paintCells(const PrintTable &table, const QList<QStringList> &cells, int line)
    {
        // Same gap as in tableOf: text gets the column width less the gap, and x moves on by the
        // full width.
        const qreal gap = m_metrics.line * 0.6;
        qreal x = 0;
        for (qsizetype column = 0; column < table.widths.size(); ++column) {
            const qreal room = table.widths.at(column) - gap;
            const QStringList &lines = cells.at(column);
            // A cell with fewer lines than its row stays blank on the later lines.
            if (line < lines.size())
                text(x, room, lines.at(line), table.rightAligned.at(column));
            x += table.widths.at(column);
        }
    }

    void paintTableHead(const PrintTable &table)
    {
        m_painter.setFont(m_metrics.bold);
        m_y += m_metrics.pad;
        QList<QStringList> cells;
        for (const QString &heading : table.headings)
            cells.append({heading});
        paintCells(table, cells, 0);
        // Pad, one line, pad: the tableHeadHeight the planner counted, with the rule drawn at its
        // bottom.
        m_y += m_metrics.line + m_metrics.pad;
        m_painter.drawLine(QPointF(0, m_y), QPointF(m_metrics.width, m_y));
        m_painter.setFont(m_metrics.body);
    }

    void paintRow(const PrintTable &table, const PageItem &item)
    {
        m_y += m_metrics.pad;
        // Only the item's slice of the row's lines, so a row carried over pages resumes where it
        // stopped.
        for (int line = item.firstLine; line < item.firstLine + item.lineCount; ++line) {
            paintCells(table, table.rows.at(item.row), line);
            m_y += m_metrics.line;
        }
        m_y += m_metrics.pad;
        // Width 0 is a cosmetic pen, one device pixel at any resolution; black is restored for
        // what follows.
        m_painter.setPen(QPen(Qt::lightGray, 0));
        m_painter.drawLine(QPointF(0, m_y), QPointF(m_metrics.width, m_y));
        m_painter.setPen(QPen(Qt::black, 0));
    }

    void paintTotals(const PrintSection &section)
    {
        m_y += m_metrics.line;
        // Labels start at 60% of the width; values end at the right edge.
        const qreal labels = m_metrics.width * 0.6;
        for (const auto &[label, value] : section.totals) {
            m_painter.setFont(m_metrics.bold);
            text(labels, m_metrics.width * 0.15, label, false);
            m_painter.setFont(m_metrics.body);
            text(labels, m_metrics.width - labels, value, true);
            m_y += m_metrics.line;
        }
    }

    void paintFooter(int page)
    {
        m_painter.setFont(m_metrics.body);
        // In the footer band, one line below the content height.
        m_y = m_metrics.height + m_metrics.line;
        text(0, m_metrics.width,
             QStringLiteral("Page %1 of %2").arg(page + 1).arg(m_plan.pages.size()), true);
    }

    QPainter &m_painter;
    const PagePlan &m_plan;
    const PrintMetrics &m_metrics;
    qreal m_y = 0;
};

void writePdf(const Timesheet &sheet, QIODevice &device)
{
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Velloran"));
    writer.setTitle(QStringLiteral("Timesheet"));
    // All metrics are measured in units of this resolution; the paper follows the system locale.
    writer.setResolution(300);
    writer.setPageSize(paperSizeFor(QLocale()));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    paintTimesheet(sheet, writer);
}

}  // namespace

QPageSize paperSizeFor(const QLocale &locale)
{
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                             : QPageSize::A4);
}

void paintTimesheet(const Timesheet &sheet, QPagedPaintDevice &device)
{
    const PrintMetrics metrics(&device);
    const PagePlan plan = planTimesheet(sheet, metrics, &device);
    QPainter painter(&device);
    PagePainter pages(painter, plan, metrics);
    for (int page = 0; page < plan.pages.size(); ++page) {
        // The device starts on its first page, so a page is added only before the later ones.
        if (page > 0)
            device.newPage();
        pages.paintPage(page);
    }
}

QString writeTimesheetPdf(const Timesheet &sheet, QIODevice &device)
{
    writePdf(sheet, device);
    const auto *file = qobject_cast<QFileDevice *>(&device);
    // Only a file device can report an error; any other device gives an empty result.
    return file && file->error() != QFileDevice::NoError ? file->errorString() : QString();
}

QString writeTimesheetPdf(const Timesheet &sheet, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    // A directory gets its own reason rather than whatever open reports.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::WriteOnly))
        return QStringLiteral("Could not write the timesheet to %1: %2")
            .arg(shown,
                 QFileInfo(path).isDir() ? QStringLiteral("Is a directory") : file.errorString());
    // writePdf's painter and writer are gone when it returns, so the whole document is written
    // before the flush.
    writePdf(sheet, file);
    // Flushed first: a write that fails while commit() flushes goes unnoticed, and a file cut
    // short would take the place of the whole one.
    if (!file.flush() || !file.commit())
        return QStringLiteral("Could not write the timesheet to %1: %2")
            .arg(shown, file.errorString());
    // Empty means the file is in place.
    return {};
}

}  // namespace velloran
