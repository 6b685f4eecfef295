#pragma once

#include "calendar/table/date_range.h"
#include "calendar/table/event_table.h"
#include "ui/copying_table_view.h"
#include "ui/event_selection.h"

#include <QMainWindow>
#include <QPointer>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velloran {

class AppOperations;
class AppState;
class DateField;
class EventTableModel;
class FilterField;
class MenuBar1;
class TableInvitation;
class TotalsWindow;
class WindowPlacement;

// The data window: the table of events, the date range with its pickers, the column
// switches, the separator and the export buttons. The settings it shows live in the shared
// state: it follows the state's signals and asks the state to change.
class Window1 : public QMainWindow {
    Q_OBJECT

public:
    Window1(AppState &state, AppOperations &operations, QWidget *parent = nullptr);

    QLabel *Label1;
    DateField *editDateFrom;
    QPushButton *PushButton2;
    QLabel *Label2;
    DateField *editDateTo;
    QPushButton *PushButton3;
    // Narrows the listed rows to those that hold the typed words (Ctrl+F).
    FilterField *filterField;
    CopyingTableView *Listbox1;
    // Over the empty table before a calendar is open: how to open one, and the latest one.
    TableInvitation *tableInvitation;
    // "N events · H hours" of the listed events, with what they bill when there are rules;
    // of the selected ones while several rows are selected.
    QLabel *statusLine;
    QGroupBox *GroupBox1;
    QCheckBox *cbLineNo;
    QComboBox *PopupMenu1;
    QCheckBox *cbDateF;
    QCheckBox *cbTimeF;
    QCheckBox *cbDateT;
    QCheckBox *cbTimeT;
    QCheckBox *cbSummary;
    QCheckBox *cbDescr;
    QCheckBox *cbCategories;
    QCheckBox *cbLocation;
    QCheckBox *cbAttendees;
    QCheckBox *cbHours;
    QPushButton *btnExportCSV;
    QPushButton *btnExportExcel;
    QPushButton *btnExportMySQL;
    MenuBar1 *menuBar1;

    EventTableModel &model() const { return *m_model; }
    // The Totals window, made when first asked for; nullptr before.
    TotalsWindow *totalsWindow() const;
    // The check box of a column-model index.
    QCheckBox *columnBox(int column) const;

    // Shows a table ProcessFile built: headings, widths, rows sorted as the state's sortCol and
    // sortOrder say, the title and a wider window when the columns need it.
    void showTable(EventTable table, const QString &fileName);
    // The table of no file: the shown columns' headings and no rows.
    void showEmptyTable(EventTable table);
    // Sizes the window before it is first shown: where the person left it (`remembered`, as
    // saveGeometry() gave it), else at its own size within the screen.
    void takePlace(const QByteArray &remembered);
    // Keeps its place and size, and the Totals window's while it is open, in the program's
    // settings for the next start.
    void rememberPlace() const;
    // A note about the calendar's file behind the counts in the status line ("... is no longer
    // there"); empty for none.
    void setSourceNote(const QString &note);

    // Where the user is in the table: the selected events and how far it is scrolled. A table
    // built again returns there, to the events that are still in it.
    struct TablePlace {
        QList<EventMark> selected;
        int scrolled = 0;
    };
    TablePlace tablePlace() const;
    void returnToPlace(const TablePlace &place);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public Q_SLOTS:
    void Event_Open();
    void Event_DropObject(const QString &path);
    void Listbox1_SortColumn(int column);
    void PopupMenu1_Change(int index);
    // A column's check box was clicked: the column is shown or hidden as the box says.
    void columnBox_Action(int column);
    void PushButton2_Action();
    void PushButton3_Action();
    void btnExportCSV_Action();
    void btnExportExcel_Action();
    void btnExportMySQL_Action();
    void filterField_Change(const QString &text);
    // Shows the Totals window beside this one (View > Totals...).
    void showTotalsWindow();

private:
    void buildControls(QWidget *area);
    void buildFilterField(QWidget *area);
    void buildColumnBoxes();
    QSize leastAreaSize() const;
    int columnBoxesRight() const;
    void buildInvitation();
    void layOutAnchoredControls();
    void placeExportButtons(int groupWidth);
    void widenFor(int wanted);
    void followState();
    void showColumnsAndSeparator();
    void showRange();
    std::optional<QDateTime> pickDate(const QDateTime &date);
    void applyWidths();
    void followBilling();
    void updateStatusLine();

    AppState &m_state;
    AppOperations &m_operations;
    EventTableModel *m_model;
    QString m_sourceNote;
    QWidget *m_area;
    WindowPlacement *m_placement;
    QPointer<TotalsWindow> m_totals;
};

// The first ".ics" file among dropped local files, or an empty text.
QString firstCalendarFile(const QList<QUrl> &urls);

}  // namespace velloran
