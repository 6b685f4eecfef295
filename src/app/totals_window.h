#pragma once

#include "calendar/table/totals.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;

namespace velloran {

class AppOperations;
class AppState;
class CopyingTableView;
class EventTableModel;
class TotalsChart;
class TotalsModel;

// The hours of the listed rows (after the filter) summed by summary, category, location,
// attendee, day, week, month or client: a table of the groups beside a bar chart; with billing
// rules, what each group bills. It follows the data
// window's table as the file, the range or the filter change, and stays open beside it.
class TotalsWindow : public QWidget {
    Q_OBJECT

public:
    TotalsWindow(const AppState &state, AppOperations &operations, EventTableModel &rows,
                 QWidget *parent = nullptr);

    QComboBox *groupingBox;
    QLabel *severalGroupsNote;  // shown where an event counts in several groups
    CopyingTableView *totalsView;
    TotalsChart *chart;
    QLabel *summaryLine;  // "N events · H hours" summed
    QPushButton *exportButton;

    TotalsModel &model() const { return *m_model; }
    // The grouping chosen; nothing for "Client".
    std::optional<TotalsGrouping> grouping() const;

    // Before it is first shown: where the person left it last time, else at its own size
    // beside `beside`, inside the screen.
    void takePlace(const QWidget &beside);
    // Keeps its place and size in the program's settings for the next time.
    void rememberPlace() const;

public Q_SLOTS:
    // Sums the listed rows again, now if the window is shown, else when it is next shown.
    void listedRowsChanged();
    void exportCsv();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void sum();
    void takeRememberedGrouping();
    void shareSplitter();

    const AppState &m_state;
    AppOperations &m_operations;
    EventTableModel &m_rows;
    TotalsModel *m_model;
    QSplitter *m_splitter;
    bool m_stale = true;
    int m_sharedForColumns = 4;  // the columns the splitter was last shared out for
};

}  // namespace velloran
