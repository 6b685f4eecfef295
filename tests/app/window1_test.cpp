// The data window driven as a user drives it: opening, switching columns and the separator,
// sorting, dropping files, copying rows.

#include "app_fixture.h"

#include "app/menu_bar.h"
#include "calendar/table/table_builder.h"
#include "ui/date_field.h"
#include "ui/file_dialogs.h"
#include "ui/filter_field.h"
#include "ui/wabout.h"
#include "ui/wcalendar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using vtest::AppTest;

namespace {

// The eleven headings in column order, so index i names column i: 5 is Summary and 10 is Hours.
// Tests compare headings() with this list, or with a copy missing the one column they hide.
const QStringList kAllHeadings = {
    QStringLiteral("Line No"),    QStringLiteral("From date"),   QStringLiteral("Start at"),
    QStringLiteral("To date"),    QStringLiteral("End at"),      QStringLiteral("Summary"),
    QStringLiteral("Categories"), QStringLiteral("Description"), QStringLiteral("Location"),
    QStringLiteral("Attendees"),  QStringLiteral("Hours")};

// With no file open the table is empty and disabled. The range spans all of March 2024, from
// midnight on the 1st to 23:59:59 on the 31st, so the last day counts in full.
TEST_F(AppTest, StartsWithAnEmptyDisabledTableAndTheRangeOfThePreset)
{
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Untitled"));
    EXPECT_FALSE(window().Listbox1->isEnabled());
    EXPECT_EQ(table().rowCount(), 0);
    EXPECT_EQ(app().state().dateFrom(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(app().state().dateTo(), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
    EXPECT_EQ(window().editDateFrom->text(), QStringLiteral("1 Mar 2024"));
    EXPECT_EQ(window().editDateTo->text(), QStringLiteral("31 Mar 2024"));
    EXPECT_EQ(window().PopupMenu1->currentText(), QStringLiteral(","));
    // All eleven column boxes start checked; the count matches kAllHeadings.
    for (int column = 0; column < 11; ++column)
        EXPECT_TRUE(window().columnBox(column)->isChecked()) << column;
}

TEST_F(AppTest, ResizingGrowsTheTableAndKeepsTheColumnSwitchesAtTheBottomLeft)
{
    QWidget &area = *window().centralWidget();
    // Window size minus area size is what lies around the area (frame and menu bar), so adding
    // 873×594 makes the area exactly that size. The group then sits 20 pixels in from the left and
    // bottom: 446 + 128 = 574 = 594 − 20, and 833 = 873 − 40.
    window().resize(window().size() - area.size() + QSize(873, 594));
    EXPECT_EQ(window().GroupBox1->geometry(), QRect(20, 446, 833, 128));
    const QSize before = window().size();
    const QRect table = window().Listbox1->geometry();
    // Growing by 200×100 grows the table by exactly that much. The group moves down 100 (446 to
    // 546) but keeps its width, and the date field keeps its place.
    window().resize(before + QSize(200, 100));
    EXPECT_EQ(window().Listbox1->geometry(), table.adjusted(0, 0, 200, 100));
    EXPECT_EQ(window().GroupBox1->geometry(), QRect(20, 546, 833, 128));
    EXPECT_EQ(window().editDateTo->geometry(), QRect(453, 13, 130, 22));
    window().resize(before);
}

TEST_F(AppTest, OpeningAFileShowsItsEventsInRange)
{
    // The copy gets a new name, and the title shows only that file name. Of the file's four
    // events, three fall in March.
    open(copyFixture("cli/four-events.ics", QStringLiteral("work.ics")));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("work.ics"));
    EXPECT_TRUE(window().Listbox1->isEnabled());
    EXPECT_EQ(headings(), kAllHeadings);
    // The April event lies outside March.
    EXPECT_EQ(column(5),
              (QStringList{QStringLiteral("Workshop \"Alpha\""), QStringLiteral("call with berlin"),
                           QStringLiteral("Billing day")}));
    // Hours have two decimals and use the "," chosen in the separator box.
    EXPECT_EQ(column(10), (QStringList{QStringLiteral("1,50"), QStringLiteral("1,25"),
                                       QStringLiteral("24,00")}));
    // The sum is 1,50 + 1,25 + 24,00 = 26,75; a middle dot separates the count from the hours.
    EXPECT_EQ(window().statusLine->text(), QStringLiteral("3 events \u00B7 26,75 hours"));
    // Widths come from the table: "Wednesday, 6 March 2024" has 23 characters.
    EXPECT_EQ(window().Listbox1->columnWidth(1), 23 * 8);
    // "0001" fits the starting 56 pixels; the heading with its sort indicator does not.
    EXPECT_EQ(window().Listbox1->columnWidth(0),
              window().Listbox1->horizontalHeader()->sectionSizeHint(0));
}

// A rule that stops looking for its occurrences and a series cut for too many each add their
// note to the line under the table.
TEST_F(AppTest, StatusLineSaysWhenARuleStoppedLookingAndWhenTheListWasCut)
{
    // contains() rather than equality leaves the rest of the line, the count and hours, free.
    open(copyFixture("cli/rules-that-stop.ics"));
    const QString status = window().statusLine->text();
    EXPECT_TRUE(status.contains(velloran::gaveUpNote())) << status.toStdString();
    EXPECT_TRUE(status.contains(velloran::cutListNote())) << status.toStdString();
}

TEST_F(AppTest, CancellingTheOpenDialogKeepsTheTable)
{
    open(copyFixture("cli/four-events.ics"));
    // An empty path plays the part of the cancelled dialog.
    open(QString());
    EXPECT_EQ(table().rowCount(), 3);
    window().cbHours->click();  // a rebuild still shows the file
    EXPECT_EQ(table().rowCount(), 3);
    // The state still holds the first file's path with native separators, so cancelling cleared
    // nothing.
    EXPECT_EQ(app().state().file(),
              QDir::toNativeSeparators(folder.filePath(QStringLiteral("four-events.ics"))));
}

TEST_F(AppTest, ColumnSwitchesAndSeparatorRebuildFromTheLinesInMemory)
{
    const QString path = copyFixture("cli/four-events.ics");
    open(path);
    // Once the file is gone, any rebuild that read it again would lose the three rows.
    QFile::remove(path);  // a rebuild never reads the file again

    // cbTimeF switches column 2, "Start at"; colStatus holds 1 for each shown column and 0 for
    // each hidden one, by column index.
    window().cbTimeF->click();
    EXPECT_EQ(app().state().colStatus().at(2), 0);
    EXPECT_FALSE(headings().contains(QStringLiteral("Start at")));
    EXPECT_EQ(table().rowCount(), 3);

    window().PopupMenu1->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the test
    // emits it as the user's pick would.
    Q_EMIT window().PopupMenu1->activated(1);
    EXPECT_EQ(app().state().decSep(), QStringLiteral("."));
    // Hours is still the last shown column, because only column 2 was hidden.
    EXPECT_EQ(column(table().columnCount() - 1).first(), QStringLiteral("1.50"));
    EXPECT_EQ(window().statusLine->text(), QStringLiteral("3 events \u00B7 26.75 hours"));

    // click toggles, so clicking each box that is still checked hides its column.
    for (int column = 0; column < 11; ++column) {
        if (window().columnBox(column)->isChecked())
            window().columnBox(column)->click();
    }
    // With no columns shown, no rows are shown either, though the three events stay in memory.
    EXPECT_EQ(table().columnCount(), 0);
    EXPECT_EQ(table().rowCount(), 0);
}

// Each box is named for its column, captioned as the user knows it ("Time start" for the
// column headed "Start at") and switches its own column and no other.
TEST_F(AppTest, EachColumnBoxSwitchesItsOwnColumn)
{
    // Each entry pairs a box's object name with its caption, by column. Columns 2 and 4 are
    // captioned differently from their headings.
    const char *const boxes[][2] = {
        {"cbLineNo", "Line No"},        {"cbDateF", "From date"},   {"cbTimeF", "Time start"},
        {"cbDateT", "To date"},         {"cbTimeT", "Time end"},    {"cbSummary", "Summary"},
        {"cbCategories", "Categories"}, {"cbDescr", "Description"}, {"cbLocation", "Location"},
        {"cbAttendees", "Attendees"},   {"cbHours", "Hours"}};
    open(copyFixture("cli/four-events.ics"));
    for (int column = 0; column < 11; ++column) {
        SCOPED_TRACE(column);
        // Looking the box up by name inside GroupBox1 shows that it lives in the group and is the
        // same object columnBox returns.
        QCheckBox *box =
            window().GroupBox1->findChild<QCheckBox *>(QString::fromLatin1(boxes[column][0]));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box, window().columnBox(column));
        EXPECT_EQ(box->text(), QString::fromLatin1(boxes[column][1]));
        box->click();
        // The expected flags are all 1 except the clicked column; for column 2 that gives
        // {1,1,0,1,1,1,1,1,1,1,1}.
        QList<int> flags(11, 1);
        flags[column] = 0;
        EXPECT_EQ(app().state().colStatus(), flags);
        QStringList shown = kAllHeadings;
        shown.removeAt(column);
        EXPECT_EQ(headings(), shown);
        // The second click brings the column back in its place, so the next pass starts with all
        // eleven shown.
        box->click();
        EXPECT_EQ(headings(), kAllHeadings);
    }
}

TEST_F(AppTest, HeadingClickSortsAndRemembersTheShownColumn)
{
    open(copyFixture("cli/four-events.ics"));
    // Hiding Line No and From date shifts each shown column left by two, and Listbox1_SortColumn
    // takes the shown index.
    window().cbLineNo->click();
    window().cbDateF->click();
    // Start at, To date, End at, Summary...: "Summary" is shown column 3.
    window().Listbox1_SortColumn(3);
    // The state keeps the shown index 3, not Summary's full index 5.
    EXPECT_EQ(app().state().sortCol(), 3);
    // The order ignores letter case: "Billing" < "call" < "Workshop". A case-sensitive order would
    // put "call with berlin" last.
    EXPECT_EQ(column(3),
              (QStringList{QStringLiteral("Billing day"), QStringLiteral("call with berlin"),
                           QStringLiteral("Workshop \"Alpha\"")}));
    // A second click on the same column reverses to descending.
    window().Listbox1_SortColumn(3);
    EXPECT_EQ(column(3).first(), QStringLiteral("Workshop \"Alpha\""));
    // A rebuild sorts by the remembered column again.
    window().cbHours->click();
    // Hiding Hours, the last column, leaves Summary at shown index 3, so the remembered index
    // still finds it.
    EXPECT_EQ(app().state().sortCol(), 3);
    EXPECT_EQ(table().heading(3), QStringLiteral("Summary"));
}

// While the sorted column is hidden the first one stands in, upward; when it comes back it is
// sorted by again, upward too.
TEST_F(AppTest, HiddenSortedColumnGivesWayToTheFirstAndComesBackAscending)
{
    open(copyFixture("cli/four-events.ics"));
    window().cbLineNo->click();
    window().cbDateF->click();
    window().Listbox1_SortColumn(3);
    window().Listbox1_SortColumn(3);
    const QHeaderView *header = window().Listbox1->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column(3).first(), QStringLiteral("Workshop \"Alpha\""));

    // Hiding Summary and every column after it leaves Start at, To date and End at, so shown index
    // 3 no longer exists.
    for (QCheckBox *box : {window().cbSummary, window().cbCategories, window().cbDescr,
                           window().cbLocation, window().cbAttendees, window().cbHours})
        box->click();
    ASSERT_EQ(table().columnCount(), 3);
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // The header falls back to section 0, but the state still remembers 3.
    EXPECT_EQ(app().state().sortCol(), 3);

    window().cbSummary->click();
    EXPECT_EQ(header->sortIndicatorSection(), 3);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Ascending again, not the descending order it had, so "Billing day" comes first.
    EXPECT_EQ(column(3).first(), QStringLiteral("Billing day"));
}

TEST_F(AppTest, DroppedCalendarFilesOpenOthersAreRefused)
{
    // The upper-case extension ".ICS" is still taken as a calendar.
    const QString calendar = copyFixture("cli/four-events.ics", QStringLiteral("dropped.ICS"));
    const QString text = writeFile(QStringLiteral("notes.txt"), "BEGIN:VEVENT\n");
    // A text file is refused even though it starts with an event line.
    EXPECT_EQ(velloran::firstCalendarFile({QUrl::fromLocalFile(text)}), QString());
    // The first calendar in the list wins; "second.ics" comes after it and is never reached.
    EXPECT_EQ(velloran::firstCalendarFile(
                  {QUrl::fromLocalFile(text), QUrl::fromLocalFile(calendar),
                   QUrl::fromLocalFile(folder.filePath(QStringLiteral("second.ics")))}),
              calendar);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(calendar)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window(), &enter);
    // Entering with a calendar URL is accepted, and the drop that follows opens it, as the title
    // shows.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window(), &drop);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("dropped.ICS"));
    EXPECT_EQ(table().rowCount(), 3);

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(text)});
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &other, Qt::LeftButton,
                            Qt::NoModifier);
    // Ignoring first makes the later check depend only on whether the window accepts the event.
    refused.ignore();
    QCoreApplication::sendEvent(&window(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(AppTest, UnreadableFileSaysWhyAndLeavesTheHeadings)
{
    const QString missing = folder.filePath(QStringLiteral("gone.ics"));
    // A missing file gives exactly one message, naming the path with native separators. The eleven
    // headings stay over an empty table.
    open(missing);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(headings(), kAllHeadings);
    EXPECT_EQ(table().rowCount(), 0);
}

// The sort indicator sits beside the heading, never on it: "Line No" stays readable at first
// open, and so do the headings of an empty table.
TEST_F(AppTest, ColumnsFitTheirHeadingsAndSortIndicator)
{
    const QHeaderView *header = window().Listbox1->horizontalHeader();
    ASSERT_TRUE(header->isSortIndicatorShown());
    // Each column must be at least its header's size hint and wider than its heading text plus one
    // font height, which leaves room beside the text for the sort indicator.
    auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        const QFontMetrics metrics(header->font());
        for (int column = 0; column < header->count(); ++column) {
            const QString heading =
                window().Listbox1->model()->headerData(column, Qt::Horizontal).toString();
            SCOPED_TRACE(heading.toStdString());
            EXPECT_GE(window().Listbox1->columnWidth(column), header->sectionSizeHint(column));
            EXPECT_GT(window().Listbox1->columnWidth(column),
                      metrics.horizontalAdvance(heading) + metrics.height());
        }
    };
    // A missing file gives the empty table with headings; clearing the message it posts leaves the
    // list as it was.
    open(folder.filePath(QStringLiteral("missing.ics")));
    messages.clear();
    check("empty table");
    open(copyFixture("cli/four-events.ics"));
    check("four events");
}

TEST_F(AppTest, CopyGivesTheSelectedRowsWithHeadingsAsTabSeparatedText)
{
    open(copyFixture("cli/four-events.ics"));
    // Leaves only Summary (5) and Hours (10) shown.
    for (int column = 0; column < 11; ++column) {
        if (column != 5 && column != 10)
            window().columnBox(column)->click();
    }
    // In ascending Summary order, row 0 is "Billing day" with 24,00 hours.
    window().Listbox1->selectRow(0);  // sorted by Summary, the first shown column
    // Edit > Copy acts on the focused control of the active window.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().Listbox1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window().Listbox1);
    // Clearing first means text left from earlier cannot make the check pass.
    QGuiApplication::clipboard()->clear();
    window().menuBar1->EditCopy->trigger();
    // The heading line comes first, then each selected row; cells are split by tabs and every line
    // ends in a newline.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Summary\tHours\nBilling day\t24,00\n"));
}

TEST_F(AppTest, MenusHaveTheirCaptionsAndShortcuts)
{
    const velloran::MenuBar1 &menus = *window().menuBar1;
    EXPECT_EQ(menus.FileMenu->title(), QStringLiteral("&File"));
    EXPECT_EQ(menus.EditMenu->title(), QStringLiteral("&Edit"));
    // Unlike File and Edit, Help has no mnemonic.
    EXPECT_EQ(menus.HelpMenu->title(), QStringLiteral("Help"));
    QStringList order;
    for (const QAction *menu : menus.actions())
        order.append(menu->text());
    EXPECT_EQ(order, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                  QStringLiteral("&View"), QStringLiteral("Help")}));
    EXPECT_EQ(menus.ViewTotals->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_EQ(menus.FileOpen->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(menus.FileClose->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_EQ(menus.Preferences->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    EXPECT_TRUE(menus.EditClear->shortcut().isEmpty());
    EXPECT_EQ(menus.EditClear->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(menus.FileQuit->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(menus.HelpAboutVelloran->text(), QStringLiteral("About Velloran..."));

    // The answer is given in advance so no dialog waits for a person; lastTitle records the title
    // the dialog would have shown.
    velloran::FileDialogs::presetNextAnswer(copyFixture("cli/four-events.ics"));
    menus.FileOpen->trigger();
    EXPECT_EQ(velloran::FileDialogs::lastTitle(), QStringLiteral("Open .ics Calendar File"));
    EXPECT_EQ(table().rowCount(), 3);

    menus.HelpAboutVelloran->trigger();
    // dialogs lists the object name of each dialog the application ran; the About item ran wAbout.
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("wAbout")});
}

TEST_F(AppTest, CtrlOOpensTheOpenDialogFromTheKeyboard)
{
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    velloran::FileDialogs::presetNextAnswer(copyFixture("cli/four-events.ics"));
    // The shortcut only reaches the window while it is active, hence the wait above.
    QTest::keyClick(&window(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(velloran::FileDialogs::lastTitle(), QStringLiteral("Open .ics Calendar File"));
    EXPECT_EQ(table().rowCount(), 3);
}

TEST_F(AppTest, AppleOpenDocumentEventOpensTheFirstFileOnly)
{
    const QString first = copyFixture("cli/four-events.ics", QStringLiteral("first.ics"));
    // "oapp" is not handled and returns false even when given a file.
    EXPECT_FALSE(app().Event_HandleAppleEvent(QStringList{first}, QStringLiteral("aevt"),
                                              QStringLiteral("oapp")));
    // "odoc" with no list is handled but opens nothing.
    EXPECT_TRUE(
        app().Event_HandleAppleEvent(std::nullopt, QStringLiteral("aevt"), QStringLiteral("odoc")));
    EXPECT_EQ(table().rowCount(), 0);
    // Only the first of the three paths opens. b.ics and c.ics do not exist, and no message
    // appears, so they are never tried.
    EXPECT_TRUE(
        app().Event_HandleAppleEvent(QStringList{first, folder.filePath(QStringLiteral("b.ics")),
                                                 folder.filePath(QStringLiteral("c.ics"))},
                                     QStringLiteral("aevt"), QStringLiteral("odoc")));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("first.ics"));
    EXPECT_TRUE(messages.isEmpty());
}

// The application's clock stands on 15 March 2024: the picker's "-" and the About window's
// year read it, not the machine's.
TEST_F(AppTest, ThePickerAndTheAboutWindowReadTheApplicationsClock)
{
    // driveDialog stands in for the person in each dialog the application runs.
    driveDialog = [](QDialog &dialog) {
        auto *calendar = qobject_cast<velloran::wCalendar *>(&dialog);
        ASSERT_NE(calendar, nullptr);
        QTest::mouseClick(calendar->PushButton1, Qt::LeftButton);  // ">": April
        QTest::mouseClick(calendar->PushButton3, Qt::LeftButton);  // "-": the clock's month
        for (QAbstractButton *button : calendar->BevelButton1) {
            if (button->text() == u"20")
                return QTest::mouseClick(button, Qt::LeftButton);
        }
        FAIL() << "no day button 20";
    };
    window().PushButton3_Action();
    // A picked end day counts to its last second.
    EXPECT_EQ(app().state().dateTo(), QDateTime(QDate(2024, 3, 20), QTime(23, 59, 59)));

    QString heading;
    driveDialog = [&heading](QDialog &dialog) {
        // Label1 is read before close(), while the shown dialog holds the heading.
        dialog.show();  // the window reads the day as it opens
        heading = dialog.findChild<QLabel *>(QStringLiteral("Label1"))->text();
        dialog.close();
    };
    app()._HelpAboutVelloran_Action();
    // The label carries line breaks as newlines, so the expected heading has its carriage returns
    // turned into them.
    EXPECT_EQ(heading, velloran::wAbout::heading(QDate(2024, 3, 15)).replace(u'\r', u'\n'));
}

// A series without end runs, in a range to the end of 2099, to a year after the application's
// clock (15 March 2024): weekly from Monday 1 January 2024 that is 63 Mondays, the last on
// 10 March 2025.
TEST_F(AppTest, AnEndlessSeriesRunsToAYearAfterTheApplicationsClock)
{
    app().state().setDateRangePreset(4);  // "Begin and end in ICS-file"
    // setDateRange applies the preset just set, before the file opens.
    app().setDateRange();
    open(writeFile(QStringLiteral("weekly.ics"),
                   "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20240101T090000\n"
                   "DTEND:20240101T100000\nRRULE:FREQ=WEEKLY\nSUMMARY:Standup\nEND:VEVENT\n"
                   "END:VCALENDAR\n"));
    // 2024 holds 53 Mondays, from 1 January to 30 December, and 2025 holds 10 up to 10 March; 53 +
    // 10 = 63. The next Monday, 17 March 2025, lies past 15 March 2025.
    EXPECT_EQ(table().rowCount(), 63);
}

TEST_F(AppTest, DatePickerButtonsMoveTheRangeAndRebuild)
{
    open(copyFixture("cli/four-events.ics"));
    // The user picks 5 March as the start: the events of 4 March drop out.
    driveDialog = [](QDialog &dialog) {
        for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
            // Day buttons are found by their "BevelButton1" name prefix and their day number.
            if (button->objectName().startsWith(u"BevelButton1") && button->text() == u"5")
                return QTest::mouseClick(button, Qt::LeftButton);
        }
        FAIL() << "no day button 5";
    };
    window().PushButton2_Action();
    ASSERT_EQ(dialogs, QStringList{QStringLiteral("wCalendar")});
    EXPECT_EQ(app().state().dateFrom(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(window().editDateFrom->text(), QStringLiteral("5 Mar 2024"));
    // Starting on 5 March at midnight drops the 4 March events, so 3 rows become 2.
    EXPECT_EQ(table().rowCount(), 2);
}

TEST_F(AppTest, DatePickerClosedWithoutADayKeepsTheRangeAndTheTable)
{
    open(copyFixture("cli/four-events.ics"));
    window().Listbox1->selectRow(1);
    const QDateTime from = app().state().dateFrom();
    const QDateTime to = app().state().dateTo();
    // The user browses to another month, then closes the picker: by Escape, or its close box.
    driveDialog = [this](QDialog &dialog) {
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("PushButton1")),
                          Qt::LeftButton);
        // dialogs already lists the running picker, so a size of 1 means the first picker (Escape)
        // and 2 the second (close box).
        if (dialogs.size() == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    };
    // listedRowsChanged counts rebuilds; none should happen when no day is picked.
    QSignalSpy rebuilt(&window().model(), &velloran::EventTableModel::listedRowsChanged);
    window().PushButton2_Action();
    window().PushButton3_Action();
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("wCalendar"), QStringLiteral("wCalendar")}));
    EXPECT_EQ(app().state().dateFrom(), from);
    EXPECT_EQ(app().state().dateTo(), to);
    EXPECT_EQ(window().editDateFrom->text(), QStringLiteral("1 Mar 2024"));
    EXPECT_EQ(window().editDateTo->text(), QStringLiteral("31 Mar 2024"));
    EXPECT_EQ(rebuilt.size(), 0);
    EXPECT_EQ(table().rowCount(), 3);
    // The selection survives, which a rebuild would not assure.
    EXPECT_EQ(window().Listbox1->selectionModel()->selectedRows().size(), 1);
}

// Alt+Down or F4 in a date field opens the picker as its "..." button does.
TEST_F(AppTest, AltDownAndF4OpenThePicker)
{
    open(copyFixture("cli/four-events.ics"));
    // Builds a driver that, if nextMonth is set, pages the month box forward and then clicks the
    // shown button numbered day; hidden day buttons are skipped.
    const auto clickDay = [](int day, bool nextMonth) {
        return [day, nextMonth](QDialog &dialog) {
            auto &picker = static_cast<velloran::wCalendar &>(dialog);
            dialog.show();
            if (nextMonth)
                QTest::keyClick(picker.PopupMonth, Qt::Key_PageDown);
            for (QToolButton *button : picker.BevelButton1) {
                if (!button->isHidden() && button->text() == QString::number(day))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        };
    };
    driveDialog = clickDay(9, false);
    window().editDateFrom->setFocus();
    QTest::keyClick(window().editDateFrom, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("wCalendar")});
    EXPECT_EQ(app().state().dateFrom(), QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    // From 9 March, none of the three March events is left.
    EXPECT_EQ(table().rowCount(), 0);

    driveDialog = clickDay(30, true);
    // keyClick sends F4 straight to the To field, with no focus needed; 30 April brings back the
    // one April event.
    QTest::keyClick(window().editDateTo, Qt::Key_F4);
    EXPECT_EQ(app().state().dateTo(), QDateTime(QDate(2024, 4, 30), QTime(23, 59, 59)));
    EXPECT_EQ(table().rowCount(), 1);
}

// The open Edit menu enables what the focused control can do; closed, it lets every shortcut
// through to that control.
TEST_F(AppTest, EditMenuEnablesOnlyWhatTheFocusedControlCanDo)
{
    open(copyFixture("cli/four-events.ics"));
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    const velloran::MenuBar1 &menus = *window().menuBar1;
    // Opening the menu refreshes its items. Each item, in the order Undo, Cut, Copy, Paste,
    // Delete, Select All, gives its first letter if enabled and "-" if not; "--C--S" means Copy
    // and Select All.
    const auto enabled = [&menus] {
        menus.EditMenu->popup(QPoint(0, 0));
        QString letters;
        for (const QAction *item : {menus.EditUndo, menus.EditCut, menus.EditCopy, menus.EditPaste,
                                    menus.EditClear, menus.EditSelectAll})
            letters += item->isEnabled() ? item->text().remove(u'&').at(0) : u'-';
        menus.EditMenu->hide();
        return letters;
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("acme"));
    window().Listbox1->setFocus();
    window().Listbox1->clearSelection();
    // Text on the clipboard does not enable Paste for the table.
    EXPECT_EQ(enabled(), QStringLiteral("-----S"));
    window().Listbox1->selectRow(1);
    EXPECT_EQ(enabled(), QStringLiteral("--C--S"));
    // Once the menu is hidden, Undo is enabled again, so its shortcut reaches the focused control.
    EXPECT_TRUE(menus.EditUndo->isEnabled());  // closed again

    window().filterField->setFocus();
    // An empty filter field offers only Paste, from the "acme" on the clipboard.
    EXPECT_EQ(enabled(), QStringLiteral("---P--"));
    QTest::keyClicks(window().filterField, QStringLiteral("call"));
    window().filterField->selectAll();
    // With typed text that is selected, all six items are offered.
    EXPECT_EQ(enabled(), QStringLiteral("UCCPDS"));

    window().cbHours->setFocus();
    // A check box offers none.
    EXPECT_EQ(enabled(), QStringLiteral("------"));
}

TEST_F(AppTest, CtrlQChoosesExit)
{
    const velloran::MenuBar1 &menus = *window().menuBar1;
    EXPECT_EQ(menus.FileQuit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // The spy stands in for quitting, which would end the test program's event loop.
    QObject::disconnect(menus.FileQuit, &QAction::triggered, &app(), nullptr);
    QSignalSpy chosen(menus.FileQuit, &QAction::triggered);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(chosen.size(), 1);
}

// With no server given the export still connects (to this machine's socket, here one that is not
// there) and reports the client's complaint.
TEST_F(AppTest, ExportToMySqlWithoutAServerReportsTheConnectError)
{
    const QTemporaryDir folder;
    // Points the MySQL client at a socket path in an empty temporary folder. The variable is unset
    // after the click, so only this export sees it.
    qputenv("MYSQL_UNIX_PORT", QFile::encodeName(folder.filePath(QStringLiteral("none.sock"))));
    open(copyFixture("cli/four-events.ics"));
    QTest::mouseClick(window().btnExportMySQL, Qt::LeftButton);
    qunsetenv("MYSQL_UNIX_PORT");
    // Exactly one message comes out, and only its start is checked, because the client's own text
    // follows.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("Export to MySQL error (1): ")))
        << messages.front().toStdString();
}

TEST_F(AppTest, HoursAreRightAlignedAsNumbersAre)
{
    open(copyFixture("cli/four-events.ics"));
    const auto alignment = [this](int column) {
        return window().model().index(0, column).data(Qt::TextAlignmentRole);
    };
    // Hours give an explicit right alignment; Summary gives none.
    EXPECT_EQ(alignment(10), QVariant(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(alignment(5).isValid());  // texts as the style sets them
    window().cbSummary->click();           // Hours moves left, and stays right-aligned
    // After Summary is hidden, Hours is column 9, and its alignment follows the column's content,
    // not its index.
    EXPECT_EQ(alignment(9), QVariant(Qt::AlignRight | Qt::AlignVCenter));
}

}  // namespace
