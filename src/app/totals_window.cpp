/*
 * Shows totals of the listed events in a table beside a chart, grouped as the user chooses, with a
 * summary line and CSV export. When the rows or billing change, the totals are only marked stale
 * if the window is hidden; sum recomputes them when the window is shown or the grouping changes.
 * With no billing rules and a grouping other than Client, it builds a TotalsTable; otherwise it
 * builds a BilledTotals. The chosen grouping caption and the window's geometry are written to the
 * program settings and read back when the window is built and placed.
 */
#include "app/totals_window.h"

#include "app/app_operations.h"
#include "app/app_state.h"
#include "billing/billing_line.h"
#include "billing/table_billing.h"
#include "calendar/table/decimal_separator.h"
#include "calendar/table/event_table.h"
#include "settings/recent_calendars.h"
#include "settings/window_places.h"
#include "ui/copying_table_view.h"
#include "ui/event_table_model.h"
#include "ui/totals_chart.h"
#include "ui/totals_model.h"
#include "ui/window_placement.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>

namespace velloran {

namespace {

// This default size is also the size placement aims for when no remembered geometry exists.
constexpr QSize kOwnSize(880, 480);

// The groupings in the order of TotalsGrouping, and then by client.
const char *const kGroupingCaptions[] = {"Summary", "Categories", "Location", "Attendee",
                                         "Day",     "Week",       "Month",    "Client"};

QString severalGroupsText(TotalsGrouping grouping)
{
    // Every grouping except Categories gets the attendee wording.
    if (grouping == TotalsGrouping::Categories)
        return QStringLiteral(
            "An event with several categories counts in each, so the shares "
            "add up to more than 100 %.");
    return QStringLiteral(
        "An event with several attendees counts for each of them, so the "
        "shares add up to more than 100 %.");
}

// "N events · H hours" summed, with what they bill when there are rules.
QString summaryText(const EventTable &table, const TableBilling &billing, const QString &hours,
                    char separator)
{
    // For example, 1 event with hours "2.5" gives "1 event · 2.5 hours". With rules, every row is
    // summed through BillingSum, and the billed text uses the first rule's currency.
    const int events = table.rowCount();
    QString text =
        QStringLiteral("%1 %2 \u00B7 %3 hours")
            .arg(QString::number(events),
                 events == 1 ? QStringLiteral("event") : QStringLiteral("events"), hours);
    if (billing.rules().isEmpty())
        return text;
    BillingSum sum;
    for (int row = 0; row < events; ++row)
        sum.addRow(table, billing, row);
    return text + QStringLiteral(" \u00B7 ") +
           billedLineText(sum, billing.rules().first().currency, separator);
}

}  // namespace

TotalsWindow::TotalsWindow(const AppState &state, AppOperations &operations, EventTableModel &rows,
                           QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_state(state),
      m_operations(operations),
      m_rows(rows),
      m_model(new TotalsModel(this))
{
    setObjectName(QStringLiteral("TotalsWindow"));
    setWindowTitle(QStringLiteral("Totals"));
    buildControls();
    // The remembered grouping is restored before the box's signals are connected. Restoring it
    // therefore neither runs sum nor writes the setting back.
    takeRememberedGrouping();
    connect(&rows, &EventTableModel::listedRowsChanged, this, &TotalsWindow::listedRowsChanged);
    // A change of billing rules goes the same way as a change of listed rows, since both change
    // the totals.
    connect(&rows, &EventTableModel::billingChanged, this, &TotalsWindow::listedRowsChanged);
    connect(groupingBox, &QComboBox::currentIndexChanged, this, &TotalsWindow::sum);
    connect(groupingBox, &QComboBox::currentTextChanged, this,
            [](const QString &caption) { writeTotalsGrouping(programSettingsPath(), caption); });
    connect(exportButton, &QPushButton::clicked, this, &TotalsWindow::exportCsv);
    // Closed from the keyboard as a dialog is.
    auto *close = new QAction(this);
    // Escape and the platform's Close shortcut both close the window.
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    resize(kOwnSize);
}

void TotalsWindow::takeRememberedGrouping()
{
    // An unknown or empty stored caption gives -1, and the box keeps its first grouping.
    const int remembered = groupingBox->findText(readTotalsGrouping(programSettingsPath()));
    if (remembered >= 0)
        groupingBox->setCurrentIndex(remembered);
}

void TotalsWindow::takePlace(const QWidget &beside)
{
    auto *placement = new WindowPlacement(*this);
    // Remembered geometry wins and marks the placement as chosen by the person. Otherwise the
    // window is sized within the free area and placed next to beside.
    if (restoreGeometry(readWindowPlace(programSettingsPath(), objectName()))) {
        placement->setPlacedByPerson();
        return;
    }
    const QRect free = availableArea(beside);
    placement->resize(sizeWithin(*this, kOwnSize, free));
    // Beside the other window where the screen leaves room, else over its right part.
    QRect place(beside.frameGeometry().topRight() + QPoint(8, 0), frameGeometry().size());
    // The rectangle is pulled back inside the free area at the right and bottom, then at the left
    // and top, so the top-left corner wins when the window is larger than the free area. For
    // example, beside ending at x = 1200, an 880-wide window and a free right edge of 1919 give a
    // left of 1208, then 1040 after moveRight.
    if (free.isValid()) {
        if (place.right() > free.right())
            place.moveRight(free.right());
        if (place.bottom() > free.bottom())
            place.moveBottom(free.bottom());
        place.moveTopLeft(
            QPoint(std::max(place.left(), free.left()), std::max(place.top(), free.top())));
    }
    move(place.topLeft());
}

void TotalsWindow::rememberPlace() const
{
    writeWindowPlace(programSettingsPath(), objectName(), saveGeometry());
}

void TotalsWindow::closeEvent(QCloseEvent *event)
{
    // The place is written at each close and read back by takePlace.
    rememberPlace();
    QWidget::closeEvent(event);
}

void TotalsWindow::buildControls()
{
    groupingBox = new QComboBox(this);
    groupingBox->setObjectName(QStringLiteral("groupingBox"));
    for (const char *caption : kGroupingCaptions)
        groupingBox->addItem(QString::fromLatin1(caption));
    auto *groupingLabel = new QLabel(QStringLiteral("Group by"), this);
    groupingLabel->setBuddy(groupingBox);
    severalGroupsNote = new QLabel(this);
    severalGroupsNote->setObjectName(QStringLiteral("severalGroupsNote"));

    totalsView = new CopyingTableView(this);
    totalsView->setObjectName(QStringLiteral("totalsView"));
    totalsView->setModel(m_model);
    // The view does no sorting itself: header clicks pass the column and order to the model's
    // sort. An indicator of -1 starts with no column sorted.
    totalsView->setSortingEnabled(false);
    totalsView->horizontalHeader()->setSectionsClickable(true);
    totalsView->horizontalHeader()->setSortIndicatorShown(true);
    totalsView->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    connect(totalsView->horizontalHeader(), &QHeaderView::sortIndicatorChanged, m_model,
            &TotalsModel::sort);
    totalsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    totalsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totalsView->setWordWrap(false);
    totalsView->verticalHeader()->hide();
    totalsView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 pixels.
    totalsView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    totalsView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    chart = new TotalsChart(this);
    chart->setObjectName(QStringLiteral("chart"));
    m_splitter = new QSplitter(this);
    m_splitter->addWidget(totalsView);
    m_splitter->addWidget(chart);
    m_splitter->setSizes({440, 440});

    summaryLine = new QLabel(this);
    summaryLine->setObjectName(QStringLiteral("summaryLine"));
    exportButton = new QPushButton(QStringLiteral("Export CSV..."), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));

    auto *top = new QHBoxLayout;
    top->addWidget(groupingLabel);
    top->addWidget(groupingBox);
    top->addWidget(severalGroupsNote, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(summaryLine, 1);
    bottom->addWidget(exportButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(bottom);
}

std::optional<TotalsGrouping> TotalsWindow::grouping() const
{
    const int chosen = groupingBox->currentIndex();
    // Any index after Month is the Client caption, which has no TotalsGrouping; nullopt then means
    // grouping by client.
    if (chosen > int(TotalsGrouping::Month))
        return std::nullopt;
    return TotalsGrouping(chosen);
}

void TotalsWindow::listedRowsChanged()
{
    m_stale = true;
    // A hidden window only records that its totals are stale; showEvent sums them once when the
    // window next appears.
    if (isVisible())
        sum();
}

void TotalsWindow::showEvent(QShowEvent *event)
{
    if (m_stale)
        sum();
    QWidget::showEvent(event);
}

void TotalsWindow::sum()
{
    // The stale flag is cleared first, so a later change marks the totals stale again.
    m_stale = false;
    const std::optional<TotalsGrouping> grouping = this->grouping();
    const EventTable &table = m_rows.table();
    const TableBilling &billing = m_rows.billing();
    const bool billed = !billing.rules().isEmpty();
    const char separator = decimalSeparator(m_state.decSep());
    QString hours;
    // Plain totals are used only when there is a grouping and no rules. Rules or the Client
    // grouping use BilledTotals, which is built by grouping or by client. The chart draws the
    // client case as named groups under Summary.
    if (grouping && !billed) {
        m_model->setTotals(TotalsTable(table, *grouping, separator));
        chart->showTotals(*m_model->totals());
        hours = m_model->totals()->totalHoursText();
    } else {
        const BilledColumns columns{billed, true};
        m_model->setTotals(grouping ? BilledTotals(table, billing, *grouping, separator, columns)
                                    : BilledTotals(table, billing, separator, columns));
        const BilledTotals &totals = *m_model->billedTotals();
        // Clients are named groups.
        chart->showGroups(totals.groups(), grouping.value_or(TotalsGrouping::Summary));
        hours = totals.totalHoursText();
    }
    // The group takes the room the numbers leave (a column the model has, now it has totals).
    totalsView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Recomputes the splitter's shares only when the billing columns came or went with this sum.
    shareSplitter();
    severalGroupsNote->setText(
        grouping && countsInSeveralGroups(*grouping) ? severalGroupsText(*grouping) : QString());
    summaryLine->setText(summaryText(table, billing, hours, separator));
}

// The billing's three columns need more room than the chart: when they come, the table takes
// two thirds of the width, and half again when they go. A share the user drags stays until then.
void TotalsWindow::shareSplitter()
{
    const int columns = m_model->columnCount();
    if ((columns > 4) == (m_sharedForColumns > 4))
        return;
    m_sharedForColumns = columns;
    const QList<int> sizes = m_splitter->sizes();
    const int width = sizes.value(0) + sizes.value(1);
    const int table = columns > 4 ? width * 2 / 3 : width / 2;
    m_splitter->setSizes({table, width - table});
}

void TotalsWindow::exportCsv()
{
    // Before any sum the model has nothing shown, and the button does nothing.
    if (const ShownTable *totals = m_model->shown())
        m_operations.saveTableAsCsv(*totals, QStringLiteral("totals"), this);
}

}  // namespace velloran
