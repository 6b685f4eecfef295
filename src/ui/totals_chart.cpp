#include "ui/totals_chart.h"

#include "calendar/table/totals.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QSet>
#include <QValueAxis>

namespace velloran {

namespace {

// More time bars than this leave no room for a label under each: the axis names the span.
constexpr int kMostLabelledTimeBars = 62;
constexpr qsizetype kLongestLabel = 40;

// The axis drops a category it has already: a name cut to the same label gets a number.
QString labelFor(const QString &name, QSet<QString> &taken)
{
    QString label = name.size() > kLongestLabel ? name.left(kLongestLabel - 1) + u'\u2026' : name;
    const QString base = label;
    for (int number = 2; taken.contains(label); ++number)
        label = base + QStringLiteral(" (%1)").arg(number);
    taken.insert(label);
    return label;
}

void removeAll(QChart *chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

}  // namespace

TotalsChart::TotalsChart(QWidget *parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setAnimationOptions(QChart::NoAnimation);
}

void TotalsChart::showTotals(const TotalsTable &totals)
{
    showGroups(totals.groups(), totals.grouping());
}

void TotalsChart::showGroups(const QList<TotalsGroup> &summed, TotalsGrouping grouping)
{
    QChart *chart = this->chart();
    removeAll(chart);
    const bool time = isTimeGrouping(grouping);
    QList<TotalsGroup> groups = chartGroups(summed, grouping);
    // A horizontal chart lists its categories from the bottom up: the largest goes last.
    if (!time)
        std::reverse(groups.begin(), groups.end());

    auto *hours = new QBarSet(QStringLiteral("Hours"));
    QStringList labels;
    QSet<QString> taken;
    double largest = 1;
    for (const TotalsGroup &group : std::as_const(groups)) {
        hours->append(double(group.hundredths) / 100.0);
        largest = std::max(largest, double(group.hundredths) / 100.0);
        labels.append(labelFor(group.name, taken));
    }
    QAbstractBarSeries *series =
        time ? static_cast<QAbstractBarSeries *>(new QBarSeries) : new QHorizontalBarSeries;
    series->append(hours);
    chart->addSeries(series);

    auto *groupAxis = new QBarCategoryAxis;
    groupAxis->append(labels);
    auto *hoursAxis = new QValueAxis;
    hoursAxis->setTitleText(QStringLiteral("Hours"));
    hoursAxis->setLabelFormat(QStringLiteral("%.0f"));
    if (time) {
        groupAxis->setLabelsAngle(-90);
        groupAxis->setTruncateLabels(false);
        if (labels.size() > kMostLabelledTimeBars) {
            groupAxis->setLabelsVisible(false);
            groupAxis->setTitleText(groups.first().name + QStringLiteral(" \u2013 ") +
                                    groups.last().name);
        }
    }
    chart->addAxis(groupAxis, time ? Qt::AlignBottom : Qt::AlignLeft);
    chart->addAxis(hoursAxis, time ? Qt::AlignLeft : Qt::AlignBottom);
    series->attachAxis(groupAxis);
    series->attachAxis(hoursAxis);
    hoursAxis->setRange(0, largest);
    hoursAxis->applyNiceNumbers();
}

}  // namespace velloran
