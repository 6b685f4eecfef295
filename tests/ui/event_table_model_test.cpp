// The list box's model: checked by Qt's model tester, and a sort moves the view's selection
// with the events it holds.

#include "ui/event_table_model.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/table/table_builder.h"
#include "ui/copying_table_view.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

namespace {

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

}  // namespace
