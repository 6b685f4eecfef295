// The filter field of the data window: what it lists, counts, exports and keeps.

#include "app_fixture.h"

#include "app/menu_bar.h"
#include "calendar/table/columns.h"
#include "ui/event_table_model.h"
#include "ui/file_dialogs.h"
#include "ui/filter_field.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using vtest::AppTest;

namespace {

TEST_F(AppTest, TheFilterNarrowsTheListTheCountAndTheExport)
{
    // The list box's model keeps the rules of Qt's models while the filter changes its rows.
    const QAbstractItemModelTester tester(&window().model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    EXPECT_EQ(window().filterField->placeholderText(), QStringLiteral("Filter"));
    // Selected before the filter: the event stays selected where it moves.
    window().Listbox1->selectRow(1);
    ASSERT_EQ(column(5).value(1), QStringLiteral("call with berlin"));

    window().filterField->setText(QStringLiteral("-BILLING"));
    auto *clearButton = window().filterField->findChild<QAction *>(QStringLiteral("clearFilter"));
    ASSERT_NE(clearButton, nullptr);
    EXPECT_TRUE(clearButton->isVisible());
    EXPECT_EQ(column(5), (QStringList{QStringLiteral("Workshop \"Alpha\""),
                                      QStringLiteral("call with berlin")}));
    EXPECT_EQ(window().statusLine->text(), QStringLiteral("2 of 3 events \u00B7 2,75 hours"));
    const QModelIndexList selected = window().Listbox1->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 1);

    // What is shown is what is exported.
    const QString target = folder.filePath(QStringLiteral("out.csv"));
    velloran::FileDialogs::presetNextAnswer(target);
    window().columnBox(0)->click();  // a rebuilt table keeps the filter
    EXPECT_EQ(window().filterField->text(), QStringLiteral("-BILLING"));
    EXPECT_EQ(window().model().table().rowCount(), 2);
    window().btnExportCSV->click();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    EXPECT_EQ(csv.count('\n'), 3);  // headings and two rows
    EXPECT_FALSE(csv.contains("Billing"));
    // ... and what is copied.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().Listbox1->setFocus();
    window().Listbox1->selectAll();
    QGuiApplication::clipboard()->clear();
    window().menuBar1->EditCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(u'\n'), 3);
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Billing")));

    // Words and a column: every one must match.
    clearButton->trigger();
    EXPECT_FALSE(clearButton->isVisible());
    QTest::keyClicks(window().filterField, QStringLiteral("summary:call BERLIN"));
    EXPECT_EQ(column(4), QStringList{QStringLiteral("call with berlin")});  // Line No hidden
    EXPECT_EQ(window().statusLine->text(), QStringLiteral("1 of 3 events \u00B7 1,25 hours"));

    // A name that is no column is said under the table; a check box's caption names its column.
    clearButton->trigger();
    QTest::keyClicks(window().filterField, QStringLiteral("sumary:call"));
    EXPECT_EQ(window().statusLine->text(),
              QStringLiteral("0 of 3 events \u00B7 0,00 hours \u00B7 no column is named "
                             "\"sumary\", so \"sumary:call\" was looked for as a word"));
    clearButton->trigger();
    QTest::keyClicks(window().filterField, QStringLiteral("timestart:14:00"));
    EXPECT_EQ(column(4), QStringList{QStringLiteral("call with berlin")});
    EXPECT_TRUE(window().filterField->toolTip().contains(QStringLiteral("startat or timestart")));

    QTest::keyClick(window().filterField, Qt::Key_Escape);
    EXPECT_TRUE(window().filterField->text().isEmpty());
    EXPECT_EQ(window().statusLine->text(), QStringLiteral("3 events \u00B7 26,75 hours"));
}

TEST_F(AppTest, CellsFoldedAheadServeOnlyTheTableTheyWereFoldedFor)
{
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // The field gets the keyboard: the cells are folded in the background. Then a new table
    // comes, its hours written with ".", before the first key.
    window().filterField->setFocus();
    ASSERT_TRUE(window().filterField->hasFocus());
    window().PopupMenu1->setCurrentIndex(1);
    Q_EMIT window().PopupMenu1->activated(1);
    QTest::keyClicks(window().filterField, QStringLiteral("hours:1.25"));
    EXPECT_EQ(column(5), QStringList{QStringLiteral("call with berlin")});
}

TEST_F(AppTest, HidingColumnsKeepsTheFilteredRowsInTheCopyAndTheExport)
{
    const QAbstractItemModelTester tester(&window().model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    window().filterField->setText(QStringLiteral("room"));
    ASSERT_EQ(table().rowCount(), 1);
    // A compact export: Location, which the filter found, and Line No go.
    window().columnBox(velloran::Location)->click();
    window().columnBox(velloran::LineNo)->click();
    EXPECT_EQ(column(4), QStringList{QStringLiteral("Workshop \"Alpha\"")});
    EXPECT_EQ(window().statusLine->text(), QStringLiteral("1 of 3 events \u00B7 1,50 hours"));

    const QString target = folder.filePath(QStringLiteral("compact.csv"));
    velloran::FileDialogs::presetNextAnswer(target);
    window().btnExportCSV->click();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    EXPECT_EQ(csv.count('\n'), 2) << csv.constData();
    EXPECT_TRUE(csv.contains("Workshop")) << csv.constData();
    EXPECT_FALSE(csv.contains("Room")) << csv.constData();

    // A hidden column is named as a shown one is.
    window().filterField->setText(QStringLiteral("location:phone"));
    EXPECT_EQ(column(4), QStringList{QStringLiteral("call with berlin")});
    window().filterField->setText(QStringLiteral("lineno:3"));
    EXPECT_EQ(column(4), QStringList{QStringLiteral("Billing day")});
}

}  // namespace
