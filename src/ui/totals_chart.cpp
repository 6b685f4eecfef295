#include "ui/totals_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QEvent>
#include <QFontMetricsF>
#include <QHorizontalBarSeries>
#include <QSet>
#include <QValueAxis>

#include <cmath>

namespace velloran {

namespace {

// A group's name takes at most this share of the chart's width; longer ones are cut.
constexpr double kNameShare = 0.33;
constexpr double kLabelGap = 12;  // between two labels of the time axis
constexpr qsizetype kMostSpacedBars = 62;

QFont labelFont(const QWidget &widget)
{
    QFont font = widget.font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.9);
    else
        font.setPixelSize(std::max(1, font.pixelSize() * 9 / 10));
    return font;
}

// Every bar has a label of its own: the axis drops a label it has already, so a name cut to the
// same label as another's gets a number.
QStringList distinctLabels(const QList<TotalsGroup> &groups, const QFontMetricsF &metrics,
                           double width)
{
    QStringList labels;
    QSet<QString> taken;
    for (const TotalsGroup &group : groups) {
        const QString base = metrics.elidedText(group.name, Qt::ElideRight, width);
        QString label = base;
        for (int number = 2; taken.contains(label); ++number)
            label = base + QStringLiteral(" (%1)").arg(number);
        taken.insert(label);
        labels.append(label);
    }
    return labels;
}

// A step of 1, 2 or 5 times a power of ten that parts 0 to `largest` in at most five.
double niceStep(double largest)
{
    const double rough = largest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

}  // namespace

QList<int> labelledBars(int count, double width, double labelWidth)
{
    if (count <= 0)
        return {};
    const double perBar = width / count;
    const int step = std::max(1, int(std::ceil((labelWidth + kLabelGap) / std::max(perBar, 1e-9))));
    QList<int> bars;
    for (int bar = 0; bar < count; bar += step)
        bars.append(bar);
    const int last = count - 1;
    if (bars.last() != last) {
        // The last bar's label takes the place of the one before it where the two would meet.
        if (bars.size() > 1 && last - bars.last() < step)
            bars.removeLast();
        if (bars.last() != last && (last - bars.last()) * perBar >= labelWidth + kLabelGap)
            bars.append(last);
    }
    return bars;
}

TotalsChart::TotalsChart(QWidget *parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->setAnimationOptions(QChart::NoAnimation);
    followPalette();
}

void TotalsChart::showTotals(const TotalsTable &totals)
{
    showGroups(totals.groups(), totals.grouping());
}

void TotalsChart::showGroups(const QList<TotalsGroup> &groups, TotalsGrouping grouping)
{
    chart()->removeAllSeries();
    for (QAbstractAxis *axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
    m_time = isTimeGrouping(grouping);
    m_groups = groups.isEmpty() ? QList<TotalsGroup>() : chartGroups(groups, grouping);
    if (m_groups.isEmpty())
        return;
    if (m_time)
        showTimeGroups();
    else
        showNamedGroups();
    restyle();
}

void TotalsChart::showNamedGroups()
{
    // A horizontal chart lists its categories from the bottom up: the largest goes last.
    std::reverse(m_groups.begin(), m_groups.end());
    auto *hours = new QBarSet(QStringLiteral("Hours"));
    for (const TotalsGroup &group : std::as_const(m_groups))
        hours->append(double(group.hundredths) / 100.0);
    auto *series = new QHorizontalBarSeries;
    series->append(hours);
    chart()->addSeries(series);
    auto *groupAxis = new QBarCategoryAxis;
    // Labels are cut to the chart's width here, and whole otherwise.
    groupAxis->setTruncateLabels(false);
    chart()->addAxis(groupAxis, Qt::AlignLeft);
    series->attachAxis(groupAxis);
    addHoursAxis(series, Qt::AlignBottom);
    labelGroups();
}

void TotalsChart::showTimeGroups()
{
    auto *hours = new QBarSet(QStringLiteral("Hours"));
    for (const TotalsGroup &group : std::as_const(m_groups))
        hours->append(double(group.hundredths) / 100.0);
    auto *series = new QBarSeries;
    series->append(hours);
    // Hundreds of bars stand side by side, each narrower than its outline would be.
    series->setBarWidth(m_groups.size() > kMostSpacedBars ? 1.0 : 0.8);
    chart()->addSeries(series);
    // Bar i stands at i: the axis labels the bars that have room for a label.
    auto *timeAxis = new QCategoryAxis;
    timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis->setGridLineVisible(false);
    timeAxis->setTruncateLabels(false);
    chart()->addAxis(timeAxis, Qt::AlignBottom);
    series->attachAxis(timeAxis);
    addHoursAxis(series, Qt::AlignLeft);
    labelTimeAxis(*timeAxis);
}

void TotalsChart::addHoursAxis(QAbstractSeries *series, Qt::Alignment alignment)
{
    double largest = 0;
    for (const TotalsGroup &group : std::as_const(m_groups))
        largest = std::max(largest, double(group.hundredths) / 100.0);
    const double step = niceStep(largest > 0 ? largest : 1);
    const int decimals = step < 1 ? int(std::ceil(-std::log10(step) - 1e-9)) : 0;
    auto *hoursAxis = new QValueAxis;
    hoursAxis->setTitleText(QStringLiteral("Hours"));
    hoursAxis->setTickType(QValueAxis::TicksDynamic);
    hoursAxis->setTickAnchor(0);
    hoursAxis->setTickInterval(step);
    hoursAxis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + u'f');
    chart()->addAxis(hoursAxis, alignment);
    series->attachAxis(hoursAxis);
    hoursAxis->setRange(0, step * std::max(1.0, std::ceil(largest / step - 1e-9)));
}

void TotalsChart::labelGroups()
{
    const QList<QAbstractAxis *> axes = chart()->axes(Qt::Vertical);
    auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
    if (!axis)
        return;
    const QFontMetricsF metrics(labelFont(*this));
    const double room = std::max(metrics.averageCharWidth() * 8, width() * kNameShare);
    axis->setCategories(distinctLabels(m_groups, metrics, room));
}

void TotalsChart::labelTimeAxis(QCategoryAxis &axis)
{
    for (const QString &label : axis.categoriesLabels())
        axis.remove(label);
    const int count = int(m_groups.size());
    const QFontMetricsF metrics(labelFont(*this));
    double labelWidth = 0;
    for (const TotalsGroup &group : std::as_const(m_groups))
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(group.name));
    // The plot takes the chart's width less the margins and the hours axis: its labels and its
    // title across.
    const QMargins margins = chart()->margins();
    const double plotWidth = width() - margins.left() - margins.right() -
                             metrics.horizontalAdvance(QStringLiteral("00000")) -
                             2 * metrics.height();
    // The labels of the first and the last bar stand whole over the plot's ends: where a bar is
    // narrower than a label, the axis leaves room beside the bars.
    const double side = std::max(0.0, (labelWidth - plotWidth / count) / 2);
    const double barsWidth = std::max(1.0, plotWidth - 2 * side);
    const double sideBars = side * count / barsWidth;
    axis.setStartValue(-0.5 - sideBars);
    axis.setRange(-0.5 - sideBars, count - 0.5 + sideBars);
    for (const int bar : labelledBars(count, barsWidth, labelWidth))
        axis.append(m_groups.at(bar).name, bar);
}

void TotalsChart::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    if (m_groups.isEmpty())
        return;
    if (!m_time) {
        labelGroups();
        return;
    }
    const QList<QAbstractAxis *> axes = chart()->axes(Qt::Horizontal);
    if (auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis *>(axes.first()))
        labelTimeAxis(*axis);
}

void TotalsChart::changeEvent(QEvent *event)
{
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followPalette();
}

// The light or the dark theme, as the window's palette is; the theme sets the axes' fonts and
// colours again.
void TotalsChart::followPalette()
{
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    chart()->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart()->setBackgroundRoundness(0);
    chart()->setMargins(QMargins(4, 4, 12, 4));
    chart()->legend()->hide();
    restyle();
}

// What the theme sets again: the axes' fonts, and the bars' outlines, which would hide a narrow
// bar's colour.
void TotalsChart::restyle()
{
    const QFont font = labelFont(*this);
    for (QAbstractAxis *axis : chart()->axes()) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
    }
    for (QAbstractSeries *series : chart()->series()) {
        for (QBarSet *set : static_cast<QAbstractBarSeries *>(series)->barSets())
            set->setPen(Qt::NoPen);
    }
}

}  // namespace velloran
