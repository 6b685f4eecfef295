#include "app/window1.h"

#include "app/app_operations.h"
#include "app/app_state.h"
#include "app/menu_bar.h"
#include "app/totals_window.h"
#include "app/wmysql.h"
#include "calendar/table/columns.h"
#include "calendar/table/date_range.h"
#include "calendar/table/decimal_separator.h"
#include "calendar/table/row_filter.h"
#include "calendar/table/table_builder.h"
#include "export/mysql_export.h"
#include "net/calendar_address.h"
#include "ui/column_widths.h"
#include "ui/date_field.h"
#include "ui/event_selection.h"
#include "ui/event_table_model.h"
#include "ui/modal.h"
#include "ui/recent_menu.h"
#include "ui/table_invitation.h"
#include "ui/wait_cursor.h"
#include "ui/wcalendar.h"
#include "ui/window_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>

#include <numeric>

namespace velloran {

void Window1::buildInvitation()
{
    tableInvitation = new TableInvitation(Listbox1);
    // The latest calendar that can be opened: a file that has gone is passed over.
    const auto offerLatest = [this] {
        std::optional<RecentCalendar> latest;
        for (const RecentCalendar &entry : m_state.recentCalendars()) {
            if (isWebAddress(entry.location) || QFileInfo::exists(entry.location)) {
                latest = entry;
                break;
            }
        }
        tableInvitation->setLatest(latest);
    };
    connect(&m_state, &AppState::recentCalendarsChanged, tableInvitation, offerLatest);
    offerLatest();
    // Chosen as if from File > Open Recent.
    connect(tableInvitation, &TableInvitation::latestChosen, menuBar1->FileOpenRecent,
            &RecentMenu::chosen);
}

void Window1::Event_Open()
{
    m_state.setDateRange();
    setAcceptDrops(true);
    showColumnsAndSeparator();
}

void Window1::followState()
{
    connect(&m_state, &AppState::rangeChanged, this, &Window1::showRange);
    connect(&m_state, &AppState::columnsChanged, this, &Window1::showColumnsAndSeparator);
    connect(&m_state, &AppState::decSepChanged, this, &Window1::showColumnsAndSeparator);
    followBilling();
}

void Window1::showColumnsAndSeparator()
{
    PopupMenu1->setCurrentIndex(decimalSeparator(m_state.decSep()) == '.' ? 1 : 0);
    for (int column = 0; column < kColumnCount; ++column)
        columnBox(column)->setChecked(m_state.colStatus().value(column) > 0);
}

void Window1::showRange()
{
    editDateFrom->showDate(m_state.dateFrom().date());
    editDateTo->showDate(m_state.dateTo().date());
}

void Window1::showEmptyTable(EventTable table)
{
    m_model->setTable(std::move(table));
    applyWidths();
    updateStatusLine();
}

void Window1::showTable(EventTable table, const QString &fileName)
{
    const int column = effectiveSortColumn(m_state.sortCol(), table);
    // The order belongs to the stored column: while another one stands in for it, and so when
    // it comes back, the rows go up.
    if (column != m_state.sortCol())
        m_state.setSort(m_state.sortCol(), Qt::AscendingOrder);
    table.sortBy(column, m_state.sortOrder());
    const QList<int> widths = columnWidths(table);
    const int total = 70 + std::accumulate(widths.cbegin(), widths.cend(), 0);
    m_model->setTable(std::move(table));
    applyWidths();
    Listbox1->setEnabled(true);
    Listbox1->horizontalHeader()->setSortIndicator(column, m_state.sortOrder());
    Listbox1->horizontalHeader()->show();
    setWindowTitle(fileName);
    if (total > 711)
        widenFor(total + 70);
    updateStatusLine();
}

// Wider for wide tables, never narrower, never once the person has placed or sized the window,
// and within the screen's free area: to its right edge and, so that a wide table does not make
// a screen-wide window, to nine tenths of its width.
void Window1::widenFor(int wanted)
{
    if (m_placement->placedByPerson() || wanted <= width())
        return;
    const QRect area = availableArea(*this);
    if (area.isValid()) {
        const QRect frame = frameGeometry();
        const int frameWidth = frame.width() - width();
        wanted = std::min({wanted, area.right() + 1 - frame.left() - frameWidth,
                           area.width() * 9 / 10 - frameWidth});
    }
    if (wanted > width())
        m_placement->resize({wanted, height()});
}

void Window1::applyWidths()
{
    const QList<int> widths = columnWidths(m_model->table());
    // A column is never narrower than its heading with the sort indicator beside it.
    const QHeaderView *header = Listbox1->horizontalHeader();
    for (int column = 0; column < widths.size(); ++column)
        Listbox1->setColumnWidth(column,
                                 std::max(widths.at(column), header->sectionSizeHint(column)));
}

void Window1::setSourceNote(const QString &note)
{
    m_sourceNote = note;
    updateStatusLine();
}

Window1::TablePlace Window1::tablePlace() const
{
    return {selectedEvents(*Listbox1, m_model->table()), Listbox1->verticalScrollBar()->value()};
}

void Window1::returnToPlace(const TablePlace &place)
{
    Listbox1->verticalScrollBar()->setValue(place.scrolled);
    selectEvents(*Listbox1, m_model->table(), place.selected);
}

// The rows are searched in the background: typing goes on meanwhile, and the status line follows
// the rows when they are listed.
void Window1::filterField_Change(const QString &text)
{
    m_model->setFilter(text);
}

TotalsWindow *Window1::totalsWindow() const
{
    return m_totals;
}

void Window1::showTotalsWindow()
{
    if (!m_totals) {
        m_totals = new TotalsWindow(m_state, m_operations, *m_model, this);
        m_totals->takePlace(*this);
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
    const bool sorted = column == effectiveSortColumn(m_state.sortCol(), m_model->table());
    const Qt::SortOrder order = sorted && m_state.sortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    m_state.setSort(column, order);
    {
        const WaitCursor wait;
        m_model->sort(column, order);
    }
    Listbox1->horizontalHeader()->setSortIndicator(column, order);
}

void Window1::PopupMenu1_Change(int index)
{
    m_state.setDecSep(PopupMenu1->itemText(index));
}

void Window1::columnBox_Action(int column)
{
    m_state.setColumnShown(column, columnBox(column)->checkState() != Qt::Unchecked);
}

// The day the user picks in the date picker, which opens on the month of the given date;
// nothing when the picker was closed without picking one.
std::optional<QDateTime> Window1::pickDate(const QDateTime &date)
{
    wCalendar picker(m_state.clock(), this);
    const double seconds = picker.GetDate(date);
    if (!picker.dayPicked())
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(qint64(seconds));
}

// A picker closed without a day keeps the range and the table as they are.
void Window1::PushButton2_Action()
{
    if (const auto picked = pickDate(m_state.dateFrom()))
        m_state.setRange(withPickedStart({m_state.dateFrom(), m_state.dateTo()}, *picked));
}

void Window1::PushButton3_Action()
{
    if (const auto picked = pickDate(m_state.dateTo()))
        m_state.setRange(withPickedEnd({m_state.dateFrom(), m_state.dateTo()}, *picked));
}

void Window1::btnExportCSV_Action()
{
    if (m_model->table().rowCount() == 0) {
        m_operations.showMessage(noDataToExportMessage());
        return;
    }
    m_operations.ExportDataCSV();
}

void Window1::btnExportExcel_Action()
{
    if (m_model->table().rowCount() == 0) {
        m_operations.showMessage(noDataToExportMessage());
        return;
    }
    m_operations.ExportDataExcel();
}

void Window1::btnExportMySQL_Action()
{
    if (m_model->table().rowCount() == 0) {
        m_operations.showMessage(noDataToExportMessage());
        return;
    }
    if (!m_state.MySQLmatch().extraField(1).inUse()) {
        m_operations.ExportDataMySQL();
        return;
    }
    QString problem;
    {
        const WaitCursor wait;
        problem = m_operations.chkMySQL(true);
    }
    if (!problem.isEmpty()) {
        m_operations.showMessage(problem);
        return;
    }
    wMySQL extraData(m_state, m_operations, this);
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
    m_operations.openFile(path);
}

}  // namespace velloran
