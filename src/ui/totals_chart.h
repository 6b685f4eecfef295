#pragma once

#include "calendar/table/totals.h"

#include <QChartView>
#include <QList>

class QCategoryAxis;

namespace velloran {

// The Totals window's bar chart of hours: for named groups (summaries, categories...) a
// horizontal bar each for the largest and one for the rest, largest on top, each named whole
// where the chart leaves room; for days, weeks and months upright bars along the time axis,
// labelled at both ends and as often between as the labels fit. No groups, no bars and no axes.
// Under a dark palette it takes the dark theme.
class TotalsChart : public QChartView {
    Q_OBJECT

public:
    explicit TotalsChart(QWidget *parent = nullptr);
    void showTotals(const TotalsTable &totals);
    // Groups summed elsewhere, under a grouping (a named one for groups such as clients).
    void showGroups(const QList<TotalsGroup> &groups, TotalsGrouping grouping);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showNamedGroups();
    void showTimeGroups();
    void addHoursAxis(QAbstractSeries *series, Qt::Alignment alignment);
    void labelGroups();
    void labelTimeAxis(QCategoryAxis &axis);
    void followPalette();
    void restyle();

    QList<TotalsGroup> m_groups;
    bool m_time = false;
};

// The bars of a time axis that carry a label when `count` bars share `width` pixels and each
// label needs `labelWidth`: the first, the last and every step-th between, spaced so that no
// two labels meet.
QList<int> labelledBars(int count, double width, double labelWidth);

}  // namespace velloran
