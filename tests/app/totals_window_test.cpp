// The Totals window: the listed rows' hours by group, its chart, and copying and exporting it.

#include "app_fixture.h"

#include "../support/output_targets.h"

#include "app/menu_bar.h"
#include "app/totals_window.h"
#include "ui/copying_table_view.h"
#include "ui/file_dialogs.h"
#include "ui/filter_field.h"
#include "ui/modal.h"
#include "ui/totals_chart.h"
#include "ui/totals_model.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

// Three events in March 2024 (the tests' month), one with two categories.
const QByteArray kProjects =
    "BEGIN:VCALENDAR\nVERSION:2.0\n"
    "BEGIN:VEVENT\nDTSTART:20240304T090000\nDTEND:20240304T100000\n"
    "SUMMARY:Acme review\nCATEGORIES:Acme,Billable\nEND:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240319T090000\nDTEND:20240319T113000\n"
    "SUMMARY:Acme build\nCATEGORIES:Acme\nEND:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240320T090000\nDTEND:20240320T093000\n"
    "SUMMARY:Globex call\nEND:VEVENT\n"
    "END:VCALENDAR\n";

class TotalsWindowTest : public vtest::AppTest {
protected:
    TotalsWindow &totals()
    {
        window().menuBar1->ViewTotals->trigger();
        return *window().totalsWindow();
    }

    // The rows as shown, each "group|events|hours|share".
    QStringList rows()
    {
        const TotalsModel &model = totals().model();
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells.append(model.index(row, column).data().toString());
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    // The chart's bars, each "label|hours", in the axis' order.
    QStringList bars()
    {
        QChart *chart = totals().chart->chart();
        if (chart->series().size() != 1)
            return {u"series: %1"_s.arg(chart->series().size())};
        auto *series = qobject_cast<QAbstractBarSeries *>(chart->series().first());
        const auto *axis = qobject_cast<QBarCategoryAxis *>(series->attachedAxes().first());
        const QBarSet *hours = series->barSets().first();
        QStringList bars;
        for (int bar = 0; bar < hours->count(); ++bar)
            bars.append(axis->at(bar) + u'|' + QString::number(hours->at(bar)));
        return bars;
    }

    bool horizontalBars()
    {
        return totals().chart->chart()->series().first()->type() ==
               QAbstractSeries::SeriesTypeHorizontalBar;
    }

    void groupBy(const QString &caption)
    {
        QComboBox *box = totals().groupingBox;
        box->setCurrentIndex(box->findText(caption));
    }
};

TEST_F(TotalsWindowTest, FollowsTheFilterTheRangeAndTheFile)
{
    open(copyFixture("cli/four-events.ics", u"work.ics"_s));
    // The totals' model keeps the rules of Qt's models as the totals follow the table.
    const QAbstractItemModelTester tester(&totals().model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(totals().isVisible());
    EXPECT_EQ(rows(),
              (QStringList{u"Billing day|1|24,00|89,7 %"_s, u"Workshop \"Alpha\"|1|1,50|5,6 %"_s,
                           u"call with berlin|1|1,25|4,7 %"_s}));
    // Largest on top: a horizontal chart lists its categories from the bottom up.
    EXPECT_TRUE(horizontalBars());
    EXPECT_EQ(bars(), (QStringList{u"call with berlin|1.25"_s, u"Workshop \"Alpha\"|1.5"_s,
                                   u"Billing day|24"_s}));
    EXPECT_EQ(totals().summaryLine->text(), u"3 events \u00B7 26,75 hours"_s);

    window().filterField->setText(u"-billing"_s);
    EXPECT_EQ(rows(), (QStringList{u"Workshop \"Alpha\"|1|1,50|54,5 %"_s,
                                   u"call with berlin|1|1,25|45,5 %"_s}));
    EXPECT_EQ(bars().size(), 2);
    EXPECT_EQ(totals().summaryLine->text(), u"2 events \u00B7 2,75 hours"_s);

    // Closed, it catches up when shown again; a new file and its separator too.
    totals().close();
    window().filterField->clear();
    window().PopupMenu1->setCurrentIndex(1);
    Q_EMIT window().PopupMenu1->activated(1);
    open(writeFile(u"projects.ics"_s, kProjects));
    EXPECT_EQ(rows(), (QStringList{u"Acme build|1|2.50|62.5 %"_s, u"Acme review|1|1.00|25.0 %"_s,
                                   u"Globex call|1|0.50|12.5 %"_s}));
}

TEST_F(TotalsWindowTest, SeveralCategoriesAndATimeAxisOfWeeks)
{
    open(writeFile(u"projects.ics"_s, kProjects));
    groupBy(u"Categories"_s);
    EXPECT_EQ(rows(), (QStringList{u"Acme|2|3,50|87,5 %"_s, u"Billable|1|1,00|25,0 %"_s,
                                   u"(none)|1|0,50|12,5 %"_s}));
    EXPECT_TRUE(totals().severalGroupsNote->text().contains(u"several categories"_s));
    EXPECT_EQ(totals().model().headerData(0, Qt::Horizontal).toString(), u"Categories"_s);

    // Weeks start on Monday in the tests' locale; the week without events stands empty.
    groupBy(u"Week"_s);
    EXPECT_TRUE(totals().severalGroupsNote->text().isEmpty());
    EXPECT_EQ(rows(), (QStringList{u"2024-03-04|1|1,00|25,0 %"_s, u"2024-03-18|2|3,00|75,0 %"_s}));
    EXPECT_FALSE(horizontalBars());
    EXPECT_EQ(bars(), (QStringList{u"2024-03-04|1"_s, u"2024-03-11|0"_s, u"2024-03-18|3"_s}));
}

TEST_F(TotalsWindowTest, SortedByAHeadingCopiedAndExportedAsShown)
{
    open(writeFile(u"projects.ics"_s, kProjects));
    TotalsWindow &window = totals();
    const QAbstractItemModelTester tester(&window.model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.totalsView->selectRow(0);  // "Acme build", the largest
    window.totalsView->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    EXPECT_EQ(rows().first(), u"Globex call|1|0,50|12,5 %"_s);
    EXPECT_EQ(window.totalsView->selectionModel()->selectedRows().value(0).row(), 2);

    // The order chosen holds for new totals.
    this->window().filterField->setText(u"acme"_s);
    EXPECT_EQ(rows(), (QStringList{u"Acme review|1|1,00|28,6 %"_s, u"Acme build|1|2,50|71,4 %"_s}));

    window.totalsView->selectAll();
    QGuiApplication::clipboard()->clear();
    window.totalsView->setFocus();
    QTest::keyClick(window.totalsView, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              u"Summary\tEvents\tHours\tShare\nAcme review\t1\t1,00\t28,6 %\n"
              "Acme build\t1\t2,50\t71,4 %\n"_s);

    const QString target = folder.filePath(u"totals.csv"_s);
    FileDialogs::presetNextAnswer(target);
    // The message stands over the Totals window, where the export was asked for.
    QWidget *messageOver = nullptr;
    const velloran::ModalRunner fixtureRunner = velloran::modalRunner();
    velloran::modalRunner() = [&](QDialog &dialog) {
        messageOver = dialog.parentWidget();
        return fixtureRunner(dialog);
    };
    window.exportButton->click();
    velloran::modalRunner() = fixtureRunner;
    EXPECT_EQ(messageOver, &window);
    EXPECT_TRUE(FileDialogs::lastStart().endsWith(u"2024-03-15_projects.ics_totals.csv"_s));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(),
              "\"Summary\";\"Events\";\"Hours\";\"Share\";\n"
              "\"Acme review\";\"1\";\"1,00\";\"28,6 %\";\n"
              "\"Acme build\";\"1\";\"2,50\";\"71,4 %\";\n");
    EXPECT_EQ(messages.size(), 1);
}

// The totals' export treats a FIFO as the table's export does: written to, never replaced.
TEST_F(TotalsWindowTest, ExportOntoAFifoWritesThrough)
{
    open(writeFile(u"projects.ics"_s, kProjects));
    const QString fifo = folder.filePath(u"pipe"_s);
    vtest::FifoReader reader(fifo);
    ASSERT_TRUE(reader.isOpen());
    FileDialogs::presetNextAnswer(fifo);
    totals().exportButton->click();
    EXPECT_EQ(reader.stop(),
              "\"Summary\";\"Events\";\"Hours\";\"Share\";\n"
              "\"Acme build\";\"1\";\"2,50\";\"62,5 %\";\n"
              "\"Acme review\";\"1\";\"1,00\";\"25,0 %\";\n"
              "\"Globex call\";\"1\";\"0,50\";\"12,5 %\";\n");
    EXPECT_EQ(vtest::kindAt(fifo), mode_t(S_IFIFO));
    EXPECT_EQ(messages, QStringList(u"Export to CSV successful!"_s));
}

}  // namespace
