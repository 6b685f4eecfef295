#pragma once

#include "calendar/table/date_range.h"
#include "calendar/table/event_table.h"
#include "ui/copying_table_view.h"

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

class App;
class EventTableModel;
class FilterField;
class MenuBar1;
class TotalsWindow;

// The data window: the table of events, the date range with its pickers, the column
// switches, the separator and the export buttons. Everything it shows lives in App, which it is
// given.
class Window1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Window1(App &app, QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *editDateFrom;
    QPushButton *PushButton2;
    QLabel *Label2;
    QLineEdit *editDateTo;
    QPushButton *PushButton3;
    // Narrows the listed rows to those that hold the typed words (Ctrl+F).
    FilterField *filterField;
    CopyingTableView *Listbox1;
    QLabel *statusLine;  // "N events · H hours" of the listed events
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
    QPushButton *btnExportMySQL;
    MenuBar1 *menuBar1;

    EventTableModel &model() const { return *m_model; }
    // The Totals window, made when first asked for; nullptr before.
    TotalsWindow *totalsWindow() const;
    // The check box of a column-model index.
    QCheckBox *columnBox(int column) const;

    // Shows a table ProcessFile built: headings, widths, rows sorted as App's sortCol and
    // sortOrder say, the title and a wider window when the columns need it.
    void showTable(EventTable table, const QString &fileName);
    // The table of no file: the shown columns' headings and no rows.
    void showEmptyTable(EventTable table);
    // A note about the calendar's file behind the counts in the status line ("... is no longer
    // there"); empty for none.
    void setSourceNote(const QString &note);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public Q_SLOTS:
    void Event_Open();
    void Event_DropObject(const QString &path);
    void Listbox1_SortColumn(int column);
    void PopupMenu1_Change(int index);
    void cbLineNo_Action();
    void cbDateF_Action();
    void cbTimeF_Action();
    void cbDateT_Action();
    void cbTimeT_Action();
    void cbSummary_Action();
    void cbCategories_Action();
    void cbDescr_Action();
    void cbLocation_Action();
    void cbAttendees_Action();
    void cbHours_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void btnExportCSV_Action();
    void btnExportMySQL_Action();
    void filterField_Change(const QString &text);
    // Shows the Totals window beside this one (View > Totals...).
    void showTotalsWindow();

private:
    void buildControls(QWidget *area);
    void buildFilterField(QWidget *area);
    void layOutAnchoredControls();
    void columnSwitched(int column);
    std::optional<QDateTime> pickDate(const QDateTime &date);
    void applyRange(const DateRange &range);
    void applyWidths();
    void updateStatusLine();

    App &m_app;
    EventTableModel *m_model;
    QString m_sourceNote;
    QWidget *m_area;
    QPointer<TotalsWindow> m_totals;
};

// The first ".ics" file among dropped local files, or an empty text.
QString firstCalendarFile(const QList<QUrl> &urls);

}  // namespace velloran
