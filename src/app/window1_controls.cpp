#include "app/window1.h"

#include "app/app_state.h"
#include "app/menu_bar.h"
#include "app/totals_window.h"
#include "calendar/table/columns.h"
#include "settings/recent_calendars.h"
#include "settings/window_places.h"
#include "ui/date_field.h"
#include "ui/event_table_model.h"
#include "ui/filter_field.h"
#include "ui/window_placement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

// The data window's controls: where each one stands, its first state, its signal and its place
// in the tab order, and how the table and the column switches follow the window's size. What the
// window does with them is in window1.cpp.

namespace velloran {

namespace {

constexpr int kWidth = 873;
constexpr int kHeight = 594;
constexpr int kRowHeight = 22;
constexpr int kStatusHeight = 18;  // taken from the list box's height for the status line
// The table keeps room for its headings and three rows, and the filter field for its word.
constexpr int kLeastTableHeight = 110;
constexpr int kLeastFilterWidth = 100;
constexpr int kMargin = 20;
constexpr int kGroupWidth = 833;
constexpr int kGap = 8;
// The export buttons' column in the group (its tops 28, 61 and 94), and their row under the
// column switches where the window is too narrow for the column.
constexpr int kButtonWidth = 120;
constexpr int kButtonsLeft = 700;
constexpr int kButtonsRightMargin = kGroupWidth - kButtonsLeft - kButtonWidth;
constexpr int kButtonsTop = 28;
constexpr int kButtonStep = 33;
constexpr int kButtonsLeftInRow = 13;
constexpr int kButtonsRowTop = 94;

// The check box of each column, in column order: its name, its caption (which differs from the
// heading for "Start at" and "End at") and where it stands, in window coordinates.
struct ColumnBox {
    QCheckBox *Window1::*member;
    const char *name;
    const char *caption;
    int left;
    int top;
    int width;
};

const std::array<ColumnBox, kColumnCount> kColumnBoxes{{
    {&Window1::cbLineNo, "cbLineNo", "Line No", 33, 476, 75},
    {&Window1::cbDateF, "cbDateF", "From date", 127, 476, 90},
    {&Window1::cbTimeF, "cbTimeF", "Time start", 127, 505, 90},
    {&Window1::cbDateT, "cbDateT", "To date", 239, 476, 77},
    {&Window1::cbTimeT, "cbTimeT", "Time end", 239, 505, 86},
    {&Window1::cbSummary, "cbSummary", "Summary", 345, 476, 100},
    {&Window1::cbCategories, "cbCategories", "Categories", 461, 476, 100},
    {&Window1::cbDescr, "cbDescr", "Description", 345, 505, 100},
    {&Window1::cbLocation, "cbLocation", "Location", 461, 505, 100},
    {&Window1::cbAttendees, "cbAttendees", "Attendees", 577, 476, 95},
    {&Window1::cbHours, "cbHours", "Hours", 577, 505, 65},
}};

// The group starts at 20, 446 in the window.
constexpr QPoint kGroupPlace(20, 446);

template <typename Widget>
Widget *place(Widget *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

}  // namespace

Window1::Window1(AppState &state, AppOperations &operations, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_operations(operations)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Untitled"));
    menuBar1 = new MenuBar1(state, this);
    setMenuBar(menuBar1);
    connect(menuBar1->ViewTotals, &QAction::triggered, this, &Window1::showTotalsWindow);
    m_area = new QWidget(this);
    setCentralWidget(m_area);
    buildControls(m_area);
    buildInvitation();
    m_area->setMinimumSize(leastAreaSize());
    m_placement = new WindowPlacement(*this);
    m_placement->resize({kWidth, kHeight + menuBar1->sizeHint().height()});
    followState();
}

void Window1::takePlace(const QByteArray &remembered)
{
    if (!remembered.isEmpty() && restoreGeometry(remembered)) {
        m_placement->setPlacedByPerson();
        return;
    }
    const QSize own(kWidth, kHeight + menuBar1->sizeHint().height());
    m_placement->resize(sizeWithin(*this, own, availableArea(*this)));
}

void Window1::rememberPlace() const
{
    writeWindowPlace(programSettingsPath(), objectName(), saveGeometry());
    if (m_totals && m_totals->isVisible())
        m_totals->rememberPlace();
}

void Window1::closeEvent(QCloseEvent *event)
{
    rememberPlace();
    QMainWindow::closeEvent(event);
}

void Window1::buildControls(QWidget *area)
{
    Label1 = place(new QLabel(QStringLiteral("Show entries from date"), area), "Label1", 20, 14,
                   154, 20);
    editDateFrom = place(new DateField(area), "editDateFrom", 179, 13, 130, 22);
    PushButton2 =
        place(new QPushButton(QStringLiteral("..."), area), "PushButton2", 318, 14, 34, 20);
    Label2 = place(new QLabel(QStringLiteral("To date"), area), "Label2", 391, 14, 54, 20);
    editDateTo = place(new DateField(area), "editDateTo", 453, 13, 130, 22);
    PushButton3 =
        place(new QPushButton(QStringLiteral("..."), area), "PushButton3", 592, 14, 34, 20);
    buildFilterField(area);

    Listbox1 = place(new CopyingTableView(area), "Listbox1", 20, 46, 833, 388 - kStatusHeight);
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
    // The sums can be selected and copied, into an invoice for instance.
    statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    GroupBox1 = place(new QGroupBox(QStringLiteral("Show / Export columns"), area), "GroupBox1",
                      kGroupPlace.x(), kGroupPlace.y(), 833, 128);
    // Positions inside the group are given in window coordinates.
    auto inGroup = [](auto *widget, const char *name, int left, int top, int width) {
        return place(widget, name, left - kGroupPlace.x(), top - kGroupPlace.y(), width, 20);
    };
    buildColumnBoxes();
    PopupMenu1 = inGroup(new QComboBox(GroupBox1), "PopupMenu1", 33, 504, 54);
    PopupMenu1->addItems({QStringLiteral(","), QStringLiteral(".")});
    btnExportCSV = inGroup(new QPushButton(QStringLiteral("Export to CSV..."), GroupBox1),
                           "btnExportCSV", 720, 474, 120);
    btnExportMySQL = inGroup(new QPushButton(QStringLiteral("Export to MySQL"), GroupBox1),
                             "btnExportMySQL", 720, 507, 120);
    // The export buttons' column has a third row for it, under the two it had.
    btnExportExcel = inGroup(new QPushButton(QStringLiteral("Export to Excel..."), GroupBox1),
                             "btnExportExcel", 720, 540, 120);

    connect(PushButton2, &QPushButton::clicked, this, &Window1::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &Window1::PushButton3_Action);
    connect(editDateFrom, &DateField::pickerAsked, this, &Window1::PushButton2_Action);
    connect(editDateTo, &DateField::pickerAsked, this, &Window1::PushButton3_Action);
    connect(PopupMenu1, &QComboBox::activated, this, &Window1::PopupMenu1_Change);
    connect(btnExportCSV, &QPushButton::clicked, this, &Window1::btnExportCSV_Action);
    connect(btnExportMySQL, &QPushButton::clicked, this, &Window1::btnExportMySQL_Action);
    connect(btnExportExcel, &QPushButton::clicked, this, &Window1::btnExportExcel_Action);
    connect(menuBar1->FileExportExcel, &QAction::triggered, this, &Window1::btnExportExcel_Action);

    // Tab order: the top row, the table, then the group as laid out.
    QWidget *order[] = {editDateFrom,  PushButton2, editDateTo, PushButton3,  filterField,
                        Listbox1,      cbLineNo,    PopupMenu1, cbDateF,      cbTimeF,
                        cbDateT,       cbTimeT,     cbSummary,  cbDescr,      cbCategories,
                        cbLocation,    cbAttendees, cbHours,    btnExportCSV, btnExportMySQL,
                        btnExportExcel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Window1::buildColumnBoxes()
{
    for (int column = 0; column < kColumnCount; ++column) {
        const ColumnBox &box = kColumnBoxes.at(size_t(column));
        auto *check = place(new QCheckBox(QString::fromLatin1(box.caption), GroupBox1), box.name,
                            box.left - kGroupPlace.x(), box.top - kGroupPlace.y(), box.width, 20);
        check->setChecked(true);
        connect(check, &QCheckBox::clicked, this, [this, column] { columnBox_Action(column); });
        this->*box.member = check;
    }
}

void Window1::buildFilterField(QWidget *area)
{
    filterField = place(new FilterField(area), "filterField", 645, 13, 208, 22);
    connect(filterField, &QLineEdit::textChanged, this, &Window1::filterField_Change);
    // The model is made after the field.
    connect(filterField, &FilterField::focusReceived, this, [this] { m_model->prepareFilter(); });
    auto *find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, filterField, [this] {
        filterField->setFocus(Qt::ShortcutFocusReason);
        filterField->selectAll();
    });
    addAction(find);
}

QCheckBox *Window1::columnBox(int column) const
{
    return this->*kColumnBoxes.at(size_t(column)).member;
}

void Window1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layOutAnchoredControls();
}

// The smallest area that shows every control whole: the top row with room for the filter's
// word, the table's headings and a few rows, and the group with its export buttons in a row
// under the column switches.
QSize Window1::leastAreaSize() const
{
    const int buttonsRow = kButtonsLeftInRow + 3 * kButtonWidth + 2 * kGap;
    const int groupWidth = std::max(columnBoxesRight(), buttonsRow) + kButtonsRightMargin;
    return {std::max(filterField->x() + kLeastFilterWidth, kMargin + groupWidth) + kMargin,
            46 + kLeastTableHeight + kStatusHeight + (kHeight - 434)};
}

// The right edge of the rightmost column switch, in the group.
int Window1::columnBoxesRight() const
{
    int right = 0;
    for (int column = 0; column < kColumnCount; ++column)
        right = std::max(right, columnBox(column)->geometry().right() + 1);
    return right;
}

// The list box keeps its distance to all four edges, the status line and the group their
// distance to the bottom. A window narrower than the group takes the group's right part in.
void Window1::layOutAnchoredControls()
{
    const int width = m_area->width();
    const int height = m_area->height();
    Listbox1->setGeometry(kMargin, 46, std::max(0, width - 2 * kMargin),
                          std::max(0, height - 46 - (kHeight - 434) - kStatusHeight));
    statusLine->setGeometry(kMargin, height - (kHeight - 434) - kStatusHeight,
                            std::max(0, width - 2 * kMargin), kStatusHeight);
    const int groupWidth = std::clamp(width - 2 * kMargin, 0, kGroupWidth);
    GroupBox1->setGeometry(kMargin, height - (kHeight - 446), groupWidth, GroupBox1->height());
    placeExportButtons(groupWidth);
    filterField->resize(std::max(kLeastFilterWidth, width - kMargin - filterField->x()),
                        filterField->height());
}

// The export buttons stand in a column at the group's right, keeping their distance to its
// right edge while they clear the column switches, and else in a row under the switches.
void Window1::placeExportButtons(int groupWidth)
{
    const int left = std::min(kButtonsLeft, groupWidth - kButtonsRightMargin - kButtonWidth);
    const bool inColumn = left >= columnBoxesRight() + kGap;
    QPushButton *const buttons[] = {btnExportCSV, btnExportMySQL, btnExportExcel};
    for (int i = 0; i < 3; ++i) {
        if (inColumn)
            buttons[i]->move(left, kButtonsTop + kButtonStep * i);
        else
            buttons[i]->move(kButtonsLeftInRow + (kButtonWidth + kGap) * i, kButtonsRowTop);
    }
}

}  // namespace velloran
