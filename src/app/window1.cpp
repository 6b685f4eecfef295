#include "app/window1.h"

#include "app/app.h"
#include "app/totals_window.h"
#include "app/wmysql.h"
#include "calendar/table/columns.h"
#include "calendar/table/date_range.h"
#include "calendar/table/decimal_separator.h"
#include "calendar/table/table_builder.h"
#include "export/mysql_export.h"
#include "ui/event_table_model.h"
#include "ui/modal.h"
#include "ui/wait_cursor.h"
#include "ui/wcalendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>

namespace velloran {

void Window1::Event_Open()
{
    m_app.setDateRange();
    setAcceptDrops(true);
    PopupMenu1->setCurrentIndex(decimalSeparator(m_app.decSep) == '.' ? 1 : 0);
    for (int column = 0; column < kColumnCount; ++column)
        columnBox(column)->setChecked(m_app.colStatus.value(column) > 0);
}

void Window1::showEmptyTable(EventTable table)
{
    m_model->setTable(std::move(table));
    applyWidths();
    updateStatusLine();
}

void Window1::showTable(EventTable table, const QString &fileName)
{
    const int column = effectiveSortColumn(m_app.sortCol, table);
    // The order belongs to the stored column: while another one stands in for it, and so when
    // it comes back, the rows go up.
    if (column != m_app.sortCol)
        m_app.sortOrder = Qt::AscendingOrder;
    table.sortBy(column, m_app.sortOrder);
    const int total = 70 + table.totalWidth();
    m_model->setTable(std::move(table));
    applyWidths();
    Listbox1->setEnabled(true);
    Listbox1->horizontalHeader()->setSortIndicator(column, m_app.sortOrder);
    Listbox1->horizontalHeader()->show();
    setWindowTitle(fileName);
    if (total > 711) {
        // Wider for wide tables, never narrower, and never beyond the screen.
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        int wanted = std::max(width(), total + 70);
        if (screen.isValid())
            wanted = std::min(wanted, std::max(width(), screen.width()));
        resize(wanted, height());
    }
    updateStatusLine();
}

void Window1::applyWidths()
{
    const QList<int> &widths = m_model->table().widths();
    // A column is never narrower than its heading with the sort indicator beside it.
    const QHeaderView *header = Listbox1->horizontalHeader();
    for (int column = 0; column < widths.size(); ++column)
        Listbox1->setColumnWidth(column,
                                 std::max(widths.at(column), header->sectionSizeHint(column)));
}

void Window1::updateStatusLine()
{
    const EventTable &table = m_model->table();
    const int rows = table.rowCount();
    // "3 of 120 events" while the filter leaves rows out.
    const int all = m_model->isFiltering() ? m_model->unfilteredRowCount() : rows;
    const QString count =
        all == rows ? QString::number(rows) : QStringLiteral("%1 of %2").arg(rows).arg(all);
    QString text = QStringLiteral("%1 %2 \u00B7 %3 hours")
                       .arg(count, all == 1 ? QStringLiteral("event") : QStringLiteral("events"),
                            totalHours(table, decimalSeparator(m_app.decSep)));
    for (const QString &note : listNotes(table))
        text += QStringLiteral(" \u00B7 ") + note;
    if (!m_sourceNote.isEmpty())
        text += QStringLiteral(" \u00B7 ") + m_sourceNote;
    statusLine->setText(text);
}

void Window1::setSourceNote(const QString &note)
{
    m_sourceNote = note;
    updateStatusLine();
}

void Window1::filterField_Change(const QString &text)
{
    {
        // The first filter of a table folds its cells for searching, which takes a moment on
        // a large one.
        const WaitCursor wait;
        m_model->setFilter(text);
    }
    updateStatusLine();
}

TotalsWindow *Window1::totalsWindow() const
{
    return m_totals;
}

void Window1::showTotalsWindow()
{
    if (!m_totals) {
        m_totals = new TotalsWindow(m_app, *m_model, this);
        // Beside the data window where the screen leaves room, else over its right part.
        QRect place(frameGeometry().topRight() + QPoint(8, 0), m_totals->size());
        if (const QScreen *screen = this->screen()) {
            const QRect free = screen->availableGeometry();
            if (place.right() > free.right())
                place.moveRight(free.right());
            if (place.bottom() > free.bottom())
                place.moveBottom(free.bottom());
            place.moveTopLeft(
                QPoint(std::max(place.left(), free.left()), std::max(place.top(), free.top())));
        }
        m_totals->move(place.topLeft());
    }
    m_totals->show();
    m_totals->raise();
    m_totals->activateWindow();
}

void Window1::Listbox1_SortColumn(int column)
{
    if (column < 0 || column >= m_model->table().columnCount())
        return;
    // A second click on the sorted heading reverses the order.
    const bool sorted = column == effectiveSortColumn(m_app.sortCol, m_model->table());
    m_app.sortOrder =
        sorted && m_app.sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_app.sortCol = column;
    {
        const WaitCursor wait;
        m_model->sort(column, m_app.sortOrder);
    }
    Listbox1->horizontalHeader()->setSortIndicator(column, m_app.sortOrder);
    m_app.preferencesChanged();
}

void Window1::PopupMenu1_Change(int index)
{
    m_app.decSep = PopupMenu1->itemText(index);
    m_app.ProcessFile();
    m_app.preferencesChanged();
}

void Window1::columnSwitched(int column)
{
    while (m_app.colStatus.size() < kColumnCount)
        m_app.colStatus.append(1);
    m_app.colStatus[column] = columnBox(column)->checkState() == Qt::Unchecked ? 0 : 1;
    m_app.ProcessFile();
    m_app.preferencesChanged();
}

void Window1::cbLineNo_Action()
{
    columnSwitched(LineNo);
}
void Window1::cbDateF_Action()
{
    columnSwitched(FromDate);
}
void Window1::cbTimeF_Action()
{
    columnSwitched(StartAt);
}
void Window1::cbDateT_Action()
{
    columnSwitched(ToDate);
}
void Window1::cbTimeT_Action()
{
    columnSwitched(EndAt);
}
void Window1::cbSummary_Action()
{
    columnSwitched(Summary);
}
void Window1::cbCategories_Action()
{
    columnSwitched(Categories);
}
void Window1::cbDescr_Action()
{
    columnSwitched(Description);
}
void Window1::cbLocation_Action()
{
    columnSwitched(Location);
}
void Window1::cbAttendees_Action()
{
    columnSwitched(Attendees);
}
void Window1::cbHours_Action()
{
    columnSwitched(Hours);
}

// The day the user picks in the date picker, which opens on the month of the given date;
// nothing when the picker was closed without picking one.
std::optional<QDateTime> Window1::pickDate(const QDateTime &date)
{
    wCalendar picker(this);
    const double seconds = picker.GetDate(date);
    if (!picker.dayPicked())
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(qint64(seconds));
}

void Window1::applyRange(const DateRange &range)
{
    m_app.dateFrom = range.from;
    m_app.dateTo = range.to;
    editDateFrom->setText(abbreviatedDate(range.from.date()));
    editDateTo->setText(abbreviatedDate(range.to.date()));
    m_app.ProcessFile();
}

// A picker closed without a day keeps the range and the table as they are.
void Window1::PushButton2_Action()
{
    if (const auto picked = pickDate(m_app.dateFrom))
        applyRange(withPickedStart({m_app.dateFrom, m_app.dateTo}, *picked));
}

void Window1::PushButton3_Action()
{
    if (const auto picked = pickDate(m_app.dateTo))
        applyRange(withPickedEnd({m_app.dateFrom, m_app.dateTo}, *picked));
}

void Window1::btnExportCSV_Action()
{
    if (m_model->table().rowCount() == 0) {
        m_app.showMessage(noDataToExportMessage());
        return;
    }
    m_app.ExportDataCSV();
}

void Window1::btnExportMySQL_Action()
{
    if (m_model->table().rowCount() == 0) {
        m_app.showMessage(noDataToExportMessage());
        return;
    }
    if (!m_app.MySQLmatch.extraField(1).inUse()) {
        m_app.ExportDataMySQL();
        return;
    }
    QString problem;
    {
        const WaitCursor wait;
        problem = m_app.chkMySQL(true);
    }
    if (!problem.isEmpty()) {
        m_app.showMessage(problem);
        return;
    }
    wMySQL extraData(m_app, this);
    extraData.Event_Open();
    showModal(extraData);
}

QString firstCalendarFile(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(u".ics", Qt::CaseInsensitive))
            return url.toLocalFile();
    }
    return {};
}

void Window1::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() && !firstCalendarFile(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void Window1::dropEvent(QDropEvent *event)
{
    const QString path = firstCalendarFile(event->mimeData()->urls());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    Event_DropObject(path);
}

void Window1::Event_DropObject(const QString &path)
{
    m_app.openFile(path);
}

}  // namespace velloran
