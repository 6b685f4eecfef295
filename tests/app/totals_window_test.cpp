// The Totals window: the listed rows' hours by group, its chart, and copying and exporting it.

#include "app_fixture.h"
#include "billed_week.h"

#include "../support/event_wait.h"
#include "../support/output_targets.h"

#include "app/app_state.h"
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
#include <QCategoryAxis>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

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

// Helpers read the Totals window back as text. Each calls totals(), which triggers View > Totals
// again, so a closed window is shown again and read in its current state.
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
        // Reads each cell's display text row by row, so numbers keep the locale's separators as
        // shown, for example 24,00 and 89,7 %.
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
        // Anything but exactly one series gives a single marker such as "series: 0", so a
        // comparison fails with the count instead of first() failing on an empty list.
        if (chart->series().size() != 1)
            return {u"series: %1"_s.arg(chart->series().size())};
        auto *series = qobject_cast<QAbstractBarSeries *>(chart->series().first());
        // Relies on the first bar set holding the hours and on the series' first attached axis
        // being the one its categories stand on.
        const QBarSet *hours = series->barSets().first();
        QStringList bars;
        for (int bar = 0; bar < hours->count(); ++bar)
            bars.append(barLabel(*series->attachedAxes().first(), bar) + u'|' +
                        QString::number(hours->at(bar)));
        return bars;
    }

    // A bar's label: its category, or on a time axis the label standing at it (none between).
    static QString barLabel(QAbstractAxis &axis, int bar)
    {
        // On a category axis the bar's label is its category. Otherwise the axis is taken as a
        // QCategoryAxis whose labels end at bar indices, so a bar between two labels gets an empty
        // label.
        if (const auto *categories = qobject_cast<QBarCategoryAxis *>(&axis))
            return categories->at(bar);
        auto *time = qobject_cast<QCategoryAxis *>(&axis);
        for (const QString &label : time->categoriesLabels()) {
            if (time->endValue(label) == bar)
                return label;
        }
        return {};
    }

    bool horizontalBars()
    {
        // Named groups such as summaries and clients are drawn as horizontal bars, and the Week
        // grouping as vertical ones.
        return totals().chart->chart()->series().first()->type() ==
               QAbstractSeries::SeriesTypeHorizontalBar;
    }

    void groupBy(const QString &caption)
    {
        QComboBox *box = totals().groupingBox;
        // An unknown caption makes findText return -1, which leaves the box with no current item
        // instead of failing here.
        box->setCurrentIndex(box->findText(caption));
    }
};

TEST_F(TotalsWindowTest, FollowsTheFilterTheRangeAndTheFile)
{
    // The listed rows are the file's three March events, grouped by summary. Their 26,75 hours
    // give the shares: 24/26,75 is 89,7 %, 1,5/26,75 is 5,6 % and 1,25/26,75 is 4,7 %.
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

    // The leading minus leaves out the rows matching billing. That leaves 2,75 hours, so 1,50 is
    // 54,5 % and 1,25 is 45,5 %.
    window().filterField->setText(u"-billing"_s);
    EXPECT_EQ(rows(), (QStringList{u"Workshop \"Alpha\"|1|1,50|54,5 %"_s,
                                   u"call with berlin|1|1,25|45,5 %"_s}));
    EXPECT_EQ(bars().size(), 2);
    EXPECT_EQ(totals().summaryLine->text(), u"2 events \u00B7 2,75 hours"_s);

    // Closed, it catches up when shown again; a new file and its separator too.
    totals().close();
    window().filterField->clear();
    // Choosing the second separator entry and emitting activated does what a user's choice would;
    // the rows below show the dot.
    window().PopupMenu1->setCurrentIndex(1);
    Q_EMIT window().PopupMenu1->activated(1);
    open(writeFile(u"projects.ics"_s, kProjects));
    // The projects file comes to 4 hours: 2,5 is 62,5 %, 1,0 is 25,0 % and 0,5 is 12,5 %.
    EXPECT_EQ(rows(), (QStringList{u"Acme build|1|2.50|62.5 %"_s, u"Acme review|1|1.00|25.0 %"_s,
                                   u"Globex call|1|0.50|12.5 %"_s}));
}

// As the program runs, the rows are searched in the background while the typing goes on; the
// table, the status line and the totals end with the rows of the last text.
TEST_F(TotalsWindowTest, TypingAheadOfTheSearchEndsWithTheLastText)
{
    // Runs filter jobs the way the program does instead of with the fixture's runner, so the typed
    // keys race the background search.
    velloran::filterJobRunner() = programJobRunner;
    open(copyFixture("cli/four-events.ics", u"work.ics"_s));
    EXPECT_TRUE(totals().isVisible());
    window().filterField->setFocus();
    QTest::keyClicks(window().filterField, u"-billing"_s);
    EXPECT_EQ(window().filterField->text(), u"-billing"_s);
    // The model's filter equals the whole text only once the search for the last text has been
    // applied, so the checks below see the final rows.
    ASSERT_TRUE(vtest::waitUntil([&] { return window().model().filter() == u"-billing"_s; }));
    EXPECT_EQ(column(5), (QStringList{u"Workshop \"Alpha\""_s, u"call with berlin"_s}));
    // "of 3" counts the three listed events before the filter; the April event is not among them.
    EXPECT_EQ(window().statusLine->text(), u"2 of 3 events \u00B7 2,75 hours"_s);
    EXPECT_EQ(rows(), (QStringList{u"Workshop \"Alpha\"|1|1,50|54,5 %"_s,
                                   u"call with berlin|1|1,25|45,5 %"_s}));
    EXPECT_EQ(totals().summaryLine->text(), u"2 events \u00B7 2,75 hours"_s);
}

TEST_F(TotalsWindowTest, SeveralCategoriesAndATimeAxisOfWeeks)
{
    open(writeFile(u"projects.ics"_s, kProjects));
    // An event counts once in each of its categories, so Acme review adds to both Acme and
    // Billable. Events without any category go under (none). The shares 87,5 + 25,0 + 12,5 come to
    // more than 100 %, which is why the note appears.
    groupBy(u"Categories"_s);
    EXPECT_EQ(rows(), (QStringList{u"Acme|2|3,50|87,5 %"_s, u"Billable|1|1,00|25,0 %"_s,
                                   u"(none)|1|0,50|12,5 %"_s}));
    EXPECT_TRUE(totals().severalGroupsNote->text().contains(u"several categories"_s));
    EXPECT_EQ(totals().model().headerData(0, Qt::Horizontal).toString(), u"Categories"_s);

    // Weeks start on Monday in the tests' locale; the week without events stands empty.
    groupBy(u"Week"_s);
    EXPECT_TRUE(totals().severalGroupsNote->text().isEmpty());
    // The rows list only weeks that hold events. The week of 18 March holds the 2,5 and 0,5-hour
    // events, 3,00 of 4,00 hours or 75 %.
    EXPECT_EQ(rows(), (QStringList{u"2024-03-04|1|1,00|25,0 %"_s, u"2024-03-18|2|3,00|75,0 %"_s}));
    EXPECT_FALSE(horizontalBars());
    // The time axis also stands a bar of 0 for the empty week of 11 March, between the two weeks
    // that hold events.
    EXPECT_EQ(bars(), (QStringList{u"2024-03-04|1"_s, u"2024-03-11|0"_s, u"2024-03-18|3"_s}));
}

TEST_F(TotalsWindowTest, SortedByAHeadingCopiedAndExportedAsShown)
{
    open(writeFile(u"projects.ics"_s, kProjects));
    TotalsWindow &window = totals();
    const QAbstractItemModelTester tester(&window.model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The row is selected before sorting so that the check below can see the selection follow Acme
    // build to row 2 (descending by name: Globex, Acme review, Acme build).
    window.totalsView->selectRow(0);  // "Acme build", the largest
    window.totalsView->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    EXPECT_EQ(rows().first(), u"Globex call|1|0,50|12,5 %"_s);
    EXPECT_EQ(window.totalsView->selectionModel()->selectedRows().value(0).row(), 2);

    // The order chosen holds for new totals.
    this->window().filterField->setText(u"acme"_s);
    // The acme filter rebuilds the totals with the chosen order kept. The 3,5 hours give 1/3,5 =
    // 28,6 % and 2,5/3,5 = 71,4 %.
    EXPECT_EQ(rows(), (QStringList{u"Acme review|1|1,00|28,6 %"_s, u"Acme build|1|2,50|71,4 %"_s}));

    window.totalsView->selectAll();
    QGuiApplication::clipboard()->clear();
    window.totalsView->setFocus();
    // Ctrl+C copies the selected rows as tab-separated text with a heading line, and the numbers
    // stay as shown.
    QTest::keyClick(window.totalsView, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              u"Summary\tEvents\tHours\tShare\nAcme review\t1\t1,00\t28,6 %\n"
              "Acme build\t1\t2,50\t71,4 %\n"_s);

    const QString target = folder.filePath(u"totals.csv"_s);
    FileDialogs::presetNextAnswer(target);
    // The message stands over the Totals window, where the export was asked for.
    QWidget *messageOver = nullptr;
    // The fixture's runner is wrapped only to record the message's parent, and it is restored
    // right after the click. Later dialogs in this test go through the fixture's runner alone.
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
    // Each field is quoted and followed by a semicolon, including the last one, and the numbers
    // keep the commas shown in the table.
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
    // The reader holds the pipe's read end open. stop returns everything that was written into it.
    vtest::FifoReader reader(fifo);
    ASSERT_TRUE(reader.isOpen());
    FileDialogs::presetNextAnswer(fifo);
    totals().exportButton->click();
    EXPECT_EQ(reader.stop(),
              "\"Summary\";\"Events\";\"Hours\";\"Share\";\n"
              "\"Acme build\";\"1\";\"2,50\";\"62,5 %\";\n"
              "\"Acme review\";\"1\";\"1,00\";\"25,0 %\";\n"
              "\"Globex call\";\"1\";\"0,50\";\"12,5 %\";\n");
    // The path is still a FIFO afterwards, which shows that the export wrote into it rather than
    // putting a file in its place.
    EXPECT_EQ(vtest::kindAt(fifo), mode_t(S_IFIFO));
    EXPECT_EQ(messages, QStringList(u"Export to CSV successful!"_s));
}

TEST_F(TotalsWindowTest, ClientsAndWhatEachGroupBillsFollowTheRules)
{
    open(writeFile(u"week.ics"_s, vtest::kBilledWeek));
    groupBy(u"Client"_s);
    // Without rules every row is unassigned, and no billing columns stand.
    EXPECT_EQ(rows(), QStringList(u"(unassigned)|5|5,12|100,0 %"_s));

    // Each Amount is billable hours times rate: 3,75 × 1234,56 = 4629,60 for Acme and 1,00 ×
    // 120,00 = 120,00 for Globex. The unassigned row has no rate and bills 0,00. Shares are taken
    // of the 5,12 hours, so 3,62 is 70,7 %.
    app().state().setBilling(vtest::billedWeekRules());
    const QAbstractItemModelTester tester(&totals().model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList headings;
    for (int column = 0; column < totals().model().columnCount(); ++column)
        headings.append(totals().model().headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headings, (QStringList{u"Client"_s, u"Events"_s, u"Hours"_s, u"Share"_s,
                                     u"Billable hours"_s, u"Rate"_s, u"Amount"_s}));
    // In the rules' order, the unassigned last.
    EXPECT_EQ(rows(), (QStringList{u"Acme|3|3,62|70,7 %|3,75|1234,56|4629,60"_s,
                                   u"Globex|1|0,50|9,8 %|1,00|120,00|120,00"_s,
                                   u"(unassigned)|1|1,00|19,5 %|0,00||0,00"_s}));
    EXPECT_TRUE(horizontalBars());
    // The chart orders bars by hours and draws the largest on top, while the table keeps the
    // rules' order.
    EXPECT_EQ(bars(), (QStringList{u"Globex|0.5"_s, u"(unassigned)|1"_s, u"Acme|3.62"_s}));
    EXPECT_EQ(totals().summaryLine->text(),
              u"5 events \u00B7 5,12 hours \u00B7 4,75 billable "
              "\u00B7 4.629,60 EUR + 120,00 £"_s);

    // Every grouping gains the columns; a month of two rates has none to name.
    groupBy(u"Month"_s);
    // A month billed in two currencies shows mixed as its rate. Its amount lists each currency's
    // sum with its code.
    EXPECT_EQ(rows(), QStringList(u"2024-03|5|5,12|100,0 %|4,75|mixed|4629,60 EUR + 120,00 GBP"_s));
    EXPECT_EQ(bars(), QStringList(u"2024-03|5.12"_s));

    // The filter narrows the clients; a rule changed sums again.
    window().filterField->setText(u"call"_s);
    groupBy(u"Client"_s);
    EXPECT_EQ(rows(), (QStringList{u"Acme|1|0,12|19,4 %|0,25|1234,56|308,64"_s,
                                   u"Globex|1|0,50|80,6 %|1,00|120,00|120,00"_s}));
    BillingSettings cheaper = vtest::billedWeekRules();
    // rules[1] is the Globex rule, second in the rules' order. A stored rate of 6000 shows as
    // 60,00 and halves Globex's amount.
    cheaper.rules[1].rate = 6000;
    app().state().setBilling(cheaper);
    EXPECT_EQ(rows().last(), u"Globex|1|0,50|80,6 %|1,00|60,00|60,00"_s);
}

TEST_F(TotalsWindowTest, BillingColumnsAreSortedCopiedAndExported)
{
    // Here the rules are set before the file is opened, while the test above set them on a file
    // that was already open.
    app().state().setBilling(vtest::billedWeekRules());
    open(writeFile(u"week.ics"_s, vtest::kBilledWeek));
    TotalsWindow &window = totals();
    groupBy(u"Client"_s);
    // By amount, smallest first: as numbers.
    window.totalsView->horizontalHeader()->setSortIndicator(6, Qt::AscendingOrder);
    // The unassigned row's empty rate appears as an empty cell, an empty field between tabs when
    // copied, and "" in the CSV.
    EXPECT_EQ(rows().first(), u"(unassigned)|1|1,00|19,5 %|0,00||0,00"_s);
    EXPECT_EQ(rows().last(), u"Acme|3|3,62|70,7 %|3,75|1234,56|4629,60"_s);

    window.totalsView->selectAll();
    QGuiApplication::clipboard()->clear();
    window.totalsView->setFocus();
    QTest::keyClick(window.totalsView, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              u"Client\tEvents\tHours\tShare\tBillable hours\tRate\tAmount\n"
              "(unassigned)\t1\t1,00\t19,5 %\t0,00\t\t0,00\n"
              "Globex\t1\t0,50\t9,8 %\t1,00\t120,00\t120,00\n"
              "Acme\t3\t3,62\t70,7 %\t3,75\t1234,56\t4629,60\n"_s);

    const QString target = folder.filePath(u"totals.csv"_s);
    FileDialogs::presetNextAnswer(target);
    window.exportButton->click();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(),
              "\"Client\";\"Events\";\"Hours\";\"Share\";\"Billable hours\";\"Rate\";\"Amount\";\n"
              "\"(unassigned)\";\"1\";\"1,00\";\"19,5 %\";\"0,00\";\"\";\"0,00\";\n"
              "\"Globex\";\"1\";\"0,50\";\"9,8 %\";\"1,00\";\"120,00\";\"120,00\";\n"
              "\"Acme\";\"3\";\"3,62\";\"70,7 %\";\"3,75\";\"1234,56\";\"4629,60\";\n");
}

}  // namespace

namespace {

// The chart at the window's own size, on a screen that has room for it.
class TotalsChartTest : public TotalsWindowTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which opens the window, so that the window gets room for its
        // own size of 880×480.
        screenSize = QSize(1280, 800);
        TotalsWindowTest::SetUp();
    }

    // The chart's texts as drawn, each with where it stands in the chart.
    QList<std::pair<QString, QRectF>> chartTexts()
    {
        TotalsChart &view = *totals().chart;
        // The chart lays itself out and lets go of the axes it no longer has.
        QCoreApplication::processEvents();
        // Deferred deletes are delivered here, so that axes the chart replaced have left the scene
        // before its items are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<std::pair<QString, QRectF>> texts;
        for (QGraphicsItem *item : view.scene()->items()) {
            auto *text = dynamic_cast<QGraphicsTextItem *>(item);
            // Hidden and empty texts are skipped, so only labels the chart actually draws are
            // counted or compared.
            if (!text || !text->isVisible() || text->toPlainText().isEmpty())
                continue;
            // The scene rect includes the document margin on every side. Trimming it keeps texts
            // whose margins touch from being reported as meeting.
            const qreal margin = text->document()->documentMargin();
            texts.append({text->toPlainText(),
                          text->sceneBoundingRect().adjusted(margin, margin, -margin, -margin)});
        }
        return texts;
    }

    // Texts that meet another or stand in the plot.
    QStringList crowdedTexts()
    {
        const auto texts = chartTexts();
        const QRectF plot = totals().chart->chart()->plotArea();
        QStringList crowded;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts.at(i).second.intersects(plot))
                crowded.append(texts.at(i).first + u" in the plot"_s);
            // Each pair of texts is compared once, since j starts after i.
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                if (texts.at(i).second.intersects(texts.at(j).second))
                    crowded.append(texts.at(i).first + u" meets "_s + texts.at(j).first);
            }
        }
        return crowded;
    }

    QStringList drawnTexts()
    {
        QStringList drawn;
        for (const auto &text : chartTexts())
            drawn.append(text.first);
        return drawn;
    }
};

// Twenty-five clients, an hour more each; two of them alike for longer than a label may be.
QByteArray clientsCalendar()
{
    QByteArray calendar = "BEGIN:VCALENDAR\nVERSION:2.0\n";
    for (int client = 1; client <= 25; ++client) {
        const QByteArray summary =
            client == 24   ? "Upkeep of the customer portal of Northwind Traders: phase one"
            : client == 25 ? "Upkeep of the customer portal of Northwind Traders: phase two"
                           : "Client " + QByteArray::number(client) + " workshop";
        // Every event starts at 08:00 on 4 March, and client n ends 5n minutes later. Client 25
        // ends at 8×60+125 = 605 minutes.
        const int end = 8 * 60 + client * 5;  // minutes into the day
        calendar += "BEGIN:VEVENT\nDTSTART:20240304T080000\nDTEND:20240304T" +
                    QByteArray::number(end / 60 * 100 + end % 60).rightJustified(4, '0') +
                    "00\nSUMMARY:" + summary + "\nEND:VEVENT\n";
    }
    return calendar + "END:VCALENDAR\n";
}

TEST_F(TotalsChartTest, TwentyGroupsAreNamedApartAndWholeAtTheWindowsOwnSize)
{
    open(writeFile(u"clients.ics"_s, clientsCalendar()));
    EXPECT_EQ(totals().size(), QSize(880, 480));
    ASSERT_TRUE(horizontalBars());
    auto *axis =
        qobject_cast<QBarCategoryAxis *>(totals().chart->chart()->axes(Qt::Vertical).first());
    const QStringList labels = axis->categories();
    // Twenty-five summaries are more than the chart names, so the rest fold into Other.
    EXPECT_EQ(labels.size(), 21);  // twenty and "Other"
    EXPECT_EQ(QSet<QString>(labels.cbegin(), labels.cend()).size(), labels.size())
        << labels.join(u", "_s).toStdString();
    // The short names whole, the two long ones cut alike and told apart.
    EXPECT_TRUE(labels.contains(u"Client 7 workshop"_s)) << labels.join(u", "_s).toStdString();
    EXPECT_TRUE(labels.contains(u"Other"_s)) << labels.join(u", "_s).toStdString();
    EXPECT_EQ(labels.filter(u"Upkeep"_s).size(), 2) << labels.join(u", "_s).toStdString();
    const QStringList drawn = drawnTexts();
    for (const QString &label : labels)
        EXPECT_TRUE(drawn.contains(label)) << label.toStdString();
    // No label may overlap another label or the plot area.
    EXPECT_EQ(crowdedTexts(), QStringList());
}

TEST_F(TotalsChartTest, HundredsOfDaysAreLabelledAtBothEndsAndThinned)
{
    open(writeFile(u"daily.ics"_s,
                   "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nDTSTART:20230301T090000\n"
                   "DTEND:20230301T100000\nRRULE:FREQ=DAILY;COUNT=400\nSUMMARY:Standup\n"
                   "END:VEVENT\nEND:VCALENDAR\n"));
    // The range is widened from March 2023 to the end of April 2024, so all 400 daily occurrences
    // are listed.
    app().state().setRange({QDateTime(QDate(2023, 3, 1), QTime(0, 0)),
                            QDateTime(QDate(2024, 4, 30), QTime(23, 59, 59))});
    groupBy(u"Day"_s);
    const QStringList shown = bars();
    ASSERT_EQ(shown.size(), 400);
    EXPECT_EQ(shown.first(), u"2023-03-01|1"_s);
    EXPECT_EQ(shown.last(), u"2024-04-03|1"_s);
    // Bars between time labels have an empty label, so their entries start with "|". Bars standing
    // at a label do not.
    const qsizetype labelled = std::count_if(
        shown.cbegin(), shown.cend(), [](const QString &bar) { return !bar.startsWith(u'|'); });
    EXPECT_GE(labelled, 3);
    EXPECT_EQ(crowdedTexts(), QStringList());
}

TEST_F(TotalsChartTest, HoursAreTickedApartAndAnEmptyTableHasNoTicks)
{
    open(writeFile(u"projects.ics"_s, kProjects));  // 2.5 hours at most
    // Texts made only of digits and dots are the hour axis' tick labels. At least three of them,
    // all different, means no two ticks round to the same label.
    QStringList numbers = drawnTexts().filter(QRegularExpression(u"^[0-9.]+$"_s));
    EXPECT_GE(numbers.size(), 3) << numbers.join(u", "_s).toStdString();
    EXPECT_EQ(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), numbers.size())
        << numbers.join(u", "_s).toStdString();
    EXPECT_EQ(crowdedTexts(), QStringList());

    window().filterField->setText(u"nothing like it"_s);
    // A filter that matches nothing leaves the chart without series, and so without bars, axes or
    // tick texts.
    EXPECT_TRUE(totals().chart->chart()->series().isEmpty());
    EXPECT_EQ(drawnTexts(), QStringList());
}

TEST_F(TotalsChartTest, TakesTheDarkThemeUnderADarkPalette)
{
    open(writeFile(u"projects.ics"_s, kProjects));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    // The chart takes its theme from the Totals window's palette: a dark Window colour selects the
    // dark theme and the default palette the light one.
    totals().setPalette(dark);
    EXPECT_EQ(totals().chart->chart()->theme(), QChart::ChartThemeDark);
    EXPECT_EQ(crowdedTexts(), QStringList());
    totals().setPalette(QPalette());
    EXPECT_EQ(totals().chart->chart()->theme(), QChart::ChartThemeLight);
}

}  // namespace
