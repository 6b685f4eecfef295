#pragma once

#include "calendar/table/totals.h"

#include <QChartView>

namespace velloran {

// The Totals window's bar chart of hours: for named groups (summaries, categories...) a
// horizontal bar each for the largest and one for the rest, largest on top; for days, weeks and
// months upright bars along the time axis.
class TotalsChart : public QChartView {
    Q_OBJECT

public:
    explicit TotalsChart(QWidget *parent = nullptr);
    void showTotals(const TotalsTable &totals);
    // Groups summed elsewhere, under a grouping (a named one for groups such as clients).
    void showGroups(const QList<TotalsGroup> &groups, TotalsGrouping grouping);
};

}  // namespace velloran
