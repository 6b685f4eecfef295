#include "app/window1.h"

#include "app/menu_bar.h"
#include "calendar/table/columns.h"
#include "ui/event_table_model.h"
#include "ui/filter_field.h"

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

Window1::Window1(App &app, QWidget *parent) : QMainWindow(parent), m_app(app)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Untitled"));
    menuBar1 = new MenuBar1(app, this);
    setMenuBar(menuBar1);
    connect(menuBar1->ViewTotals, &QAction::triggered, this, &Window1::showTotalsWindow);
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

    GroupBox1 = place(new QGroupBox(QStringLiteral("Show / Export columns"), area), "GroupBox1", 20,
                      446, 833, 95);
    // Positions inside the group are given in window coordinates; the group starts at 20, 446.
    auto inGroup = [](auto *widget, const char *name, int left, int top, int width) {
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
    QWidget *order[] = {editDateFrom, PushButton2, editDateTo, PushButton3,  filterField,
                        Listbox1,     cbLineNo,    PopupMenu1, cbDateF,      cbTimeF,
                        cbDateT,      cbTimeT,     cbSummary,  cbDescr,      cbCategories,
                        cbLocation,   cbAttendees, cbHours,    btnExportCSV, btnExportMySQL};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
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
    filterField->resize(std::max(80, width - 20 - filterField->x()), filterField->height());
}

}  // namespace velloran
