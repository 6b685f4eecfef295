#include "app/window1.h"

#include "app/app.h"
#include "app/menu_bar.h"
#include "app/wmysql.h"
#include "calendar/columns.h"
#include "calendar/date_range.h"
#include "calendar/decimal_separator.h"
#include "calendar/table_builder.h"
#include "export/mysql_export.h"
#include "export/mysql_mapping.h"
#include "ui/event_table_model.h"
#include "ui/modal.h"
#include "ui/wait_cursor.h"
#include "ui/wcalendar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>

namespace velloran {

namespace {

constexpr int kWidth = 873;
constexpr int kHeight = 561;
constexpr int kRowHeight = 22;
constexpr int kStatusHeight = 18;  // taken from the list box's height for the status line

template <typename Widget>
Widget *place(Widget *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

}  // namespace

Window1::Window1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Untitled"));
    menuBar1 = new MenuBar1(this);
    setMenuBar(menuBar1);
    m_area = new QWidget(this);
    setCentralWidget(m_area);
    buildControls(m_area);
    setMinimumSize(64, 64);
    resize(kWidth, kHeight + menuBar1->sizeHint().height());
}

void Window1::buildControls(QWidget *area)
{
    Label1 = place(new QLabel(QStringLiteral("Show entries from date"), area), "Label1", 20, 14,
                   154, 20);
    editDateFrom = place(new QLineEdit(area), "editDateFrom", 179, 13, 130, 22);
    editDateFrom->setReadOnly(true);
    PushButton2 =
        place(new QPushButton(QStringLiteral("..."), area), "PushButton2", 318, 14, 34, 20);
    Label2 = place(new QLabel(QStringLiteral("To date"), area), "Label2", 391, 14, 54, 20);
    editDateTo = place(new QLineEdit(area), "editDateTo", 453, 13, 130, 22);
    editDateTo->setReadOnly(true);
    PushButton3 =
        place(new QPushButton(QStringLiteral("..."), area), "PushButton3", 592, 14, 34, 20);

    Listbox1 = place(new EventTableView(area), "Listbox1", 20, 46, 833, 388 - kStatusHeight);
    m_model = new EventTableModel(Listbox1);
    Listbox1->setModel(m_model);
    Listbox1->setEnabled(false);
    Listbox1->setShowGrid(true);
    Listbox1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Listbox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Listbox1->setDragEnabled(false);
    Listbox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Listbox1->setWordWrap(false);
    Listbox1->verticalHeader()->hide();
    Listbox1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Listbox1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Listbox1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Listbox1->horizontalHeader()->setSectionsClickable(true);
    Listbox1->horizontalHeader()->setSortIndicatorShown(true);
    Listbox1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Listbox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Listbox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(Listbox1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Window1::Listbox1_SortColumn);
    statusLine = place(new QLabel(area), "statusLine", 20, 434 - kStatusHeight, 833, kStatusHeight);

    GroupBox1 = place(new QGroupBox(QStringLiteral("Show / Export columns"), area), "GroupBox1", 20,
                      446, 833, 95);
    // Positions inside the group are given in window coordinates; the group starts at 20, 446.
    auto inGroup = [this](auto *widget, const char *name, int left, int top, int width) {
        return place(widget, name, left - 20, top - 446, width, 20);
    };
    cbLineNo =
        inGroup(new QCheckBox(QStringLiteral("Line No"), GroupBox1), "cbLineNo", 33, 476, 75);
    PopupMenu1 = inGroup(new QComboBox(GroupBox1), "PopupMenu1", 33, 504, 54);
    PopupMenu1->addItems({QStringLiteral(","), QStringLiteral(".")});
    cbDateF =
        inGroup(new QCheckBox(QStringLiteral("From date"), GroupBox1), "cbDateF", 127, 476, 90);
    cbTimeF =
        inGroup(new QCheckBox(QStringLiteral("Time start"), GroupBox1), "cbTimeF", 127, 505, 90);
    cbDateT = inGroup(new QCheckBox(QStringLiteral("To date"), GroupBox1), "cbDateT", 239, 476, 77);
    cbTimeT =
        inGroup(new QCheckBox(QStringLiteral("Time end"), GroupBox1), "cbTimeT", 239, 505, 86);
    cbSummary =
        inGroup(new QCheckBox(QStringLiteral("Summary"), GroupBox1), "cbSummary", 345, 476, 100);
    cbDescr =
        inGroup(new QCheckBox(QStringLiteral("Description"), GroupBox1), "cbDescr", 345, 505, 100);
    cbCategories = inGroup(new QCheckBox(QStringLiteral("Categories"), GroupBox1), "cbCategories",
                           461, 476, 100);
    cbLocation =
        inGroup(new QCheckBox(QStringLiteral("Location"), GroupBox1), "cbLocation", 461, 505, 100);
    cbAttendees =
        inGroup(new QCheckBox(QStringLiteral("Attendees"), GroupBox1), "cbAttendees", 577, 476, 95);
    cbHours = inGroup(new QCheckBox(QStringLiteral("Hours"), GroupBox1), "cbHours", 577, 505, 65);
    btnExportCSV = inGroup(new QPushButton(QStringLiteral("Export to CSV..."), GroupBox1),
                           "btnExportCSV", 720, 474, 120);
    btnExportMySQL = inGroup(new QPushButton(QStringLiteral("Export to MySQL"), GroupBox1),
                             "btnExportMySQL", 720, 507, 120);

    for (int column = 0; column < kColumnCount; ++column)
        columnBox(column)->setChecked(true);

    connect(PushButton2, &QPushButton::clicked, this, &Window1::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &Window1::PushButton3_Action);
    connect(PopupMenu1, &QComboBox::activated, this, &Window1::PopupMenu1_Change);
    connect(cbLineNo, &QCheckBox::clicked, this, &Window1::cbLineNo_Action);
    connect(cbDateF, &QCheckBox::clicked, this, &Window1::cbDateF_Action);
    connect(cbTimeF, &QCheckBox::clicked, this, &Window1::cbTimeF_Action);
    connect(cbDateT, &QCheckBox::clicked, this, &Window1::cbDateT_Action);
    connect(cbTimeT, &QCheckBox::clicked, this, &Window1::cbTimeT_Action);
    connect(cbSummary, &QCheckBox::clicked, this, &Window1::cbSummary_Action);
    connect(cbCategories, &QCheckBox::clicked, this, &Window1::cbCategories_Action);
    connect(cbDescr, &QCheckBox::clicked, this, &Window1::cbDescr_Action);
    connect(cbLocation, &QCheckBox::clicked, this, &Window1::cbLocation_Action);
    connect(cbAttendees, &QCheckBox::clicked, this, &Window1::cbAttendees_Action);
    connect(cbHours, &QCheckBox::clicked, this, &Window1::cbHours_Action);
    connect(btnExportCSV, &QPushButton::clicked, this, &Window1::btnExportCSV_Action);
    connect(btnExportMySQL, &QPushButton::clicked, this, &Window1::btnExportMySQL_Action);

    // Tab order: the top row, the table, then the group as laid out.
    QWidget *order[] = {editDateFrom, PushButton2, editDateTo,   PushButton3,   Listbox1,
                        cbLineNo,     PopupMenu1,  cbDateF,      cbTimeF,       cbDateT,
                        cbTimeT,      cbSummary,   cbDescr,      cbCategories,  cbLocation,
                        cbAttendees,  cbHours,     btnExportCSV, btnExportMySQL};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QCheckBox *Window1::columnBox(int column) const
{
    const std::array<QCheckBox *, kColumnCount> boxes{
        cbLineNo,     cbDateF, cbTimeF,    cbDateT,     cbTimeT, cbSummary,
        cbCategories, cbDescr, cbLocation, cbAttendees, cbHours};
    return boxes.at(size_t(column));
}

void Window1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layOutAnchoredControls();
}

// The list box keeps its distance to all four edges, the status line and the group their
// distance to the bottom.
void Window1::layOutAnchoredControls()
{
    const int width = m_area->width();
    const int height = m_area->height();
    Listbox1->setGeometry(20, 46, std::max(0, width - 40),
                          std::max(0, height - 46 - (kHeight - 434) - kStatusHeight));
    statusLine->setGeometry(20, height - (kHeight - 434) - kStatusHeight, std::max(0, width - 40),
                            kStatusHeight);
    GroupBox1->move(20, height - (kHeight - 446));
}

void Window1::Event_Open()
{
    App *app = App::instance();
    app->setDateRange();
    setAcceptDrops(true);
    PopupMenu1->setCurrentIndex(decimalSeparator(app->decSep) == '.' ? 1 : 0);
    for (int column = 0; column < kColumnCount; ++column)
        columnBox(column)->setChecked(app->colStatus.value(column) > 0);
}

void Window1::showEmptyTable(EventTable table)
{
    m_model->setTable(std::move(table));
    applyWidths();
    updateStatusLine();
}

void Window1::showTable(EventTable table, const QString &fileName)
{
    App *app = App::instance();
    const int column = effectiveSortColumn(app->sortCol, table);
    if (column != m_sortedColumn)
        m_sortOrder = Qt::AscendingOrder;
    m_sortedColumn = column;
    table.sortBy(column, m_sortOrder);
    const int total = 70 + table.totalWidth();
    m_model->setTable(std::move(table));
    applyWidths();
    Listbox1->setEnabled(true);
    Listbox1->horizontalHeader()->setSortIndicator(m_sortedColumn, m_sortOrder);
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
    QString text = QStringLiteral("%1 %2 \u00B7 %3 hours")
                       .arg(rows)
                       .arg(rows == 1 ? QStringLiteral("event") : QStringLiteral("events"),
                            totalHours(table, decimalSeparator(App::instance()->decSep)));
    if (table.isCut())
        text += QStringLiteral(" \u00B7 ") + cutListNote();
    statusLine->setText(text);
}

void Window1::Listbox1_SortColumn(int column)
{
    if (column < 0 || column >= m_model->table().columnCount())
        return;
    // A second click on the same heading reverses the order.
    m_sortOrder = column == m_sortedColumn && m_sortOrder == Qt::AscendingOrder
                      ? Qt::DescendingOrder
                      : Qt::AscendingOrder;
    m_sortedColumn = column;
    App::instance()->sortCol = column;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_model->sort(column, m_sortOrder);
    QGuiApplication::restoreOverrideCursor();
    Listbox1->horizontalHeader()->setSortIndicator(column, m_sortOrder);
}

void Window1::PopupMenu1_Change(int index)
{
    App *app = App::instance();
    app->decSep = PopupMenu1->itemText(index);
    app->ProcessFile();
}

void Window1::columnSwitched(int column)
{
    App *app = App::instance();
    while (app->colStatus.size() < kColumnCount)
        app->colStatus.append(1);
    app->colStatus[column] = columnBox(column)->checkState() == Qt::Unchecked ? 0 : 1;
    app->ProcessFile();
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

// The day the user picks in the date picker, which opens on the month of the given date.
QDateTime Window1::pickDate(const QDateTime &date)
{
    wCalendar picker(this);
    return QDateTime::fromSecsSinceEpoch(qint64(picker.GetDate(date)));
}

void Window1::applyRange(const DateRange &range)
{
    App *app = App::instance();
    app->dateFrom = range.from;
    app->dateTo = range.to;
    editDateFrom->setText(abbreviatedDate(range.from.date()));
    editDateTo->setText(abbreviatedDate(range.to.date()));
    app->ProcessFile();
}

void Window1::PushButton2_Action()
{
    App *app = App::instance();
    applyRange(withPickedStart({app->dateFrom, app->dateTo}, pickDate(app->dateFrom)));
}

void Window1::PushButton3_Action()
{
    App *app = App::instance();
    applyRange(withPickedEnd({app->dateFrom, app->dateTo}, pickDate(app->dateTo)));
}

void Window1::btnExportCSV_Action()
{
    if (m_model->table().rowCount() == 0) {
        App::instance()->showMessage(noDataToExportMessage());
        return;
    }
    App::instance()->ExportDataCSV();
}

void Window1::btnExportMySQL_Action()
{
    App &app = *App::instance();
    if (m_model->table().rowCount() == 0) {
        app.showMessage(noDataToExportMessage());
        return;
    }
    if (!extraFieldsWanted(app.MySQLmatch)) {
        app.ExportDataMySQL();
        return;
    }
    QString problem;
    {
        const WaitCursor wait;
        problem = app.chkMySQL(true);
    }
    if (!problem.isEmpty()) {
        app.showMessage(problem);
        return;
    }
    wMySQL extraData(app, this);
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
    App *app = App::instance();
    app->file = QDir::toNativeSeparators(path);
    if (!app->file.isEmpty())
        app->ProcessFile();
}

}  // namespace velloran
