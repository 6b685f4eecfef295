// The list box's model: checked by Qt's model tester, and a sort moves the view's selection
// with the events it holds.

#include "ui/event_table_model.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/table_builder.h"
#include "ui/copying_table_view.h"
#include "ui/filter_matcher.h"

#include "support/event_wait.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The filter's searches, held until the test runs them (or run as they are asked for); the
// program's runner is back when it goes.
class Searches {
public:
    Searches() : m_program(velloran::filterJobRunner())
    {
        velloran::filterJobRunner() = [this](std::function<void()> job) {
            if (m_atOnce)
                job();
            else
                m_held.push_back(std::move(job));
        };
    }
    ~Searches() { velloran::filterJobRunner() = m_program; }
    Searches(const Searches &) = delete;
    Searches &operator=(const Searches &) = delete;

    void runAtOnce() { m_atOnce = true; }
    size_t held() const { return m_held.size(); }
    void run(size_t search) { m_held.at(search)(); }

private:
    velloran::FilterJobRunner m_program;
    std::vector<std::function<void()>> m_held;
    bool m_atOnce = false;
};

QStringList listed(const velloran::EventTableModel &model)
{
    QStringList summaries;
    for (int row = 0; row < model.rowCount(); ++row)
        summaries.append(model.index(row, 0).data().toString());
    return summaries;
}

velloran::EventTable threeEvents()
{
    const QByteArray text =
        "BEGIN:VCALENDAR\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20240305T090000\r\nSUMMARY:beta\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20240306T090000\r\nSUMMARY:gamma\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20240307T090000\r\nSUMMARY:alpha\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    velloran::TableOptions options;
    options.showFlags = QList<int>{0, 0, 0, 0, 0, 1};
    options.dateFrom = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    options.dateTo = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    return velloran::buildTable(velloran::CalendarLines::fromBytes(text), options);
}

TEST(EventTableModel, SortKeepsTheSelectedEventsSelected)
{
    velloran::EventTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setTable(threeEvents());
    velloran::CopyingTableView view;
    view.setModel(&model);
    view.selectRow(1);  // gamma
    view.setCurrentIndex(model.index(1, 0));

    model.sort(0, Qt::AscendingOrder);  // alpha, beta, gamma
    EXPECT_EQ(view.selectedRowsText(), QStringLiteral("Summary\ngamma\n"));
    EXPECT_EQ(view.currentIndex().row(), 2);

    model.sort(0, Qt::DescendingOrder);  // gamma, beta, alpha
    EXPECT_EQ(view.selectedRowsText(), QStringLiteral("Summary\ngamma\n"));
    EXPECT_EQ(view.currentIndex().row(), 0);
}

// The filter takes rows out of the list and brings them back: the view's selection and current
// cell stay on their events while those are listed, and Qt's model tester sees every change.
TEST(EventTableModel, FilterKeepsTheSelectedEventsWhileTheyAreListed)
{
    Searches searches;
    searches.runAtOnce();
    velloran::EventTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setTable(threeEvents());  // beta, gamma, alpha
    velloran::CopyingTableView view;
    view.setModel(&model);
    view.selectRow(1);  // gamma
    view.setCurrentIndex(model.index(1, 0));

    model.setFilter(QStringLiteral("-beta"));  // gamma, alpha
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(view.selectedRowsText(), QStringLiteral("Summary\ngamma\n"));
    EXPECT_EQ(view.currentIndex().row(), 0);

    model.sort(0, Qt::AscendingOrder);         // alpha, gamma
    model.setFilter(QStringLiteral("alpha"));  // gamma is no longer listed
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(view.selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(view.currentIndex().isValid());

    model.setFilter(QStringLiteral("nothing like it"));
    EXPECT_EQ(model.rowCount(), 0);
    model.setFilter(QString());  // alpha, beta, gamma
    EXPECT_EQ(model.rowCount(), 3);
    model.setTable(threeEvents());  // a new table, listed through the filter in force
    model.setFilter(QStringLiteral("gamma"));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("gamma"));
}

// Typing goes on while a text is searched: its rows are listed only if it is still the text
// typed last when they are found; otherwise the last text is searched next, and listed.
TEST(EventTableModel, AFilterTypedOverIsNeverListed)
{
    Searches searches;
    velloran::EventTableModel model;
    model.setTable(threeEvents());  // beta, gamma, alpha
    QSignalSpy listings(&model, &velloran::EventTableModel::listedRowsChanged);

    model.setFilter(QStringLiteral("a"));
    model.setFilter(QStringLiteral("al"));
    model.setFilter(QStringLiteral("alp"));
    ASSERT_EQ(searches.held(), 1U);  // one search at a time
    EXPECT_EQ(listed(model), (QStringList{u"beta"_s, u"gamma"_s, u"alpha"_s}));
    EXPECT_EQ(model.filter(), QString());

    searches.run(0);  // "a": typed over
    EXPECT_EQ(listings.count(), 0);
    EXPECT_EQ(listed(model), (QStringList{u"beta"_s, u"gamma"_s, u"alpha"_s}));
    ASSERT_EQ(searches.held(), 2U);
    searches.run(1);  // "alp"
    EXPECT_EQ(listings.count(), 1);
    EXPECT_EQ(model.filter(), QStringLiteral("alp"));
    EXPECT_TRUE(model.isFiltering());
    EXPECT_EQ(listed(model), QStringList{u"alpha"_s});

    // Typed back to the text being searched: its rows are listed when found.
    model.setFilter(QStringLiteral("gam"));
    model.setFilter(QStringLiteral("gamma"));
    model.setFilter(QStringLiteral("gam"));
    ASSERT_EQ(searches.held(), 3U);
    searches.run(2);
    EXPECT_EQ(listings.count(), 2);
    EXPECT_EQ(listed(model), QStringList{u"gamma"_s});
    EXPECT_EQ(searches.held(), 3U);

    // A text whose rows are known, and one without terms, are listed at once; the search
    // running meanwhile ends unlisted.
    model.setFilter(QStringLiteral("bet"));
    model.setFilter(QStringLiteral("gam"));
    EXPECT_EQ(listed(model), QStringList{u"gamma"_s});
    EXPECT_EQ(model.filter(), QStringLiteral("gam"));
    model.setFilter(QStringLiteral("bet"));
    model.setFilter(QStringLiteral(" "));
    EXPECT_EQ(listed(model), (QStringList{u"beta"_s, u"gamma"_s, u"alpha"_s}));
    EXPECT_FALSE(model.isFiltering());
    const qsizetype listedSoFar = listings.count();
    ASSERT_EQ(searches.held(), 4U);
    searches.run(3);
    EXPECT_EQ(listings.count(), listedSoFar);
    EXPECT_EQ(listed(model), (QStringList{u"beta"_s, u"gamma"_s, u"alpha"_s}));
}

// A new table is listed at once through the text typed last; a search of the table before ends
// unlisted.
TEST(EventTableModel, ANewTableDropsTheSearchOfTheOldOne)
{
    Searches searches;
    velloran::EventTableModel model;
    model.setTable(threeEvents());
    model.setFilter(QStringLiteral("beta"));
    model.setFilter(QStringLiteral("-beta"));
    ASSERT_EQ(searches.held(), 1U);
    model.setTable(threeEvents());
    EXPECT_EQ(model.filter(), QStringLiteral("-beta"));
    EXPECT_EQ(listed(model), (QStringList{u"gamma"_s, u"alpha"_s}));
    QSignalSpy listings(&model, &velloran::EventTableModel::listedRowsChanged);
    searches.run(0);
    EXPECT_EQ(listings.count(), 0);
    EXPECT_EQ(listed(model), (QStringList{u"gamma"_s, u"alpha"_s}));
    EXPECT_EQ(searches.held(), 1U);
}

// On the thread pool, as the program runs: keystrokes faster than the searches end with the
// rows of the last text, and each listing holds the rows of the text it says.
TEST(EventTableModel, QuickKeystrokesEndWithTheRowsOfTheLastText)
{
    velloran::EventTableModel model;
    model.setTable(threeEvents());
    const std::map<QString, QStringList> rowsOf = {
        {QString(), {u"beta"_s, u"gamma"_s, u"alpha"_s}},
        {QStringLiteral("-"), {u"beta"_s, u"gamma"_s, u"alpha"_s}},
        {QStringLiteral("a"), {u"beta"_s, u"gamma"_s, u"alpha"_s}},
        {QStringLiteral("al"), {u"alpha"_s}},
        {QStringLiteral("alp"), {u"alpha"_s}},
        {QStringLiteral("g"), {u"gamma"_s}},
        {QStringLiteral("ga"), {u"gamma"_s}},
        {QStringLiteral("gam"), {u"gamma"_s}},
        {QStringLiteral("gamx"), {}},
        {QStringLiteral("-g"), {u"beta"_s, u"alpha"_s}},
        {QStringLiteral("-ga"), {u"beta"_s, u"alpha"_s}},
        {QStringLiteral("-gam"), {u"beta"_s, u"alpha"_s}},
    };
    QStringList listings;
    QObject::connect(&model, &velloran::EventTableModel::listedRowsChanged, [&] {
        listings.append(model.filter());
        EXPECT_EQ(listed(model), rowsOf.at(model.filter())) << model.filter().toStdString();
    });
    for (const char *typed : {"a", "al", "alp", "al", "a", "", "g", "ga", "gam", "gamx", "gam", "-",
                              "-g", "-ga", "-gam"})
        model.setFilter(QString::fromLatin1(typed));
    ASSERT_TRUE(vtest::waitUntil([&] { return model.filter() == QStringLiteral("-gam"); }));
    EXPECT_EQ(listed(model), (QStringList{u"beta"_s, u"alpha"_s}));
    // "" and "-" have no terms and are listed at once; the first search ends when the event
    // loop runs, after the last keystroke, so of the texts searched only the last is listed.
    EXPECT_EQ(listings, (QStringList{QString(), QStringLiteral("-"), QStringLiteral("-gam")}));
}

}  // namespace
