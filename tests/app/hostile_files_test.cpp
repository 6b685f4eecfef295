// The data window with calendar files that are huge, replaced while open, or not files at all:
// a table or a message, never a freeze.

#include "app_fixture.h"

#include "../support/generated_calendar.h"
#include "calendar/table/table_builder.h"
#include "ui/file_dialogs.h"
#include "ui/modal.h"
#include "ui/wait_cursor.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>

using vtest::AppTest;

namespace {

// The override cursor's shape at the moment asked, or -1 for none.
int cursorNow()
{
    // Returns the shape of the override cursor on top of the application's stack as an int, so it
    // compares directly with Qt::CursorShape values kept in a QList<int>; -1 means no override
    // cursor is set.
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

// Checks that the table appears only once the whole file has been read under the wait cursor, and
// that a rebuild after the file is deleted still yields every row.
TEST_F(AppTest, LargeCalendarIsReadUnderTheWaitCursorAndRebuiltFromMemory)
{
    const QString path = folder.filePath(QStringLiteral("large.ics"));
    // The size asked for is 200 shifted left by 20 bits, 209,715,200 bytes; the returned event
    // count is the row count the table must reach, and a count above zero keeps the later checks
    // meaningful.
    const qint64 events = vtest::writeCalendar(path, qint64(200) << 20);
    ASSERT_GT(events, 0);
    // The table reaches the model after the file was read; the cursor then tells whether the
    // wait cursor was up all along.
    QList<int> cursors;
    // It is declared after cursors, so it is destroyed first; that ends the connection before the
    // list the lambda captures by reference goes away.
    const QObject watching;  // ends the connection with the test
    QObject::connect(&window().model(), &QAbstractItemModel::modelAboutToBeReset, &watching,
                     [&cursors] { cursors.append(cursorNow()); });

    // Opening resets the model once; the lambda records which cursor is up at that moment.
    open(path);
    EXPECT_EQ(table().rowCount(), events);
    // Exactly one reset happened, and the wait cursor was up during it; after open returns, the
    // override stack must be empty again.
    EXPECT_EQ(cursors, QList<int>{Qt::WaitCursor});
    EXPECT_EQ(cursorNow(), -1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // With the file gone, a rebuild that read from disk would lose rows or raise a message. An
    // unchanged count therefore shows the table is rebuilt from what is already held in memory.
    QFile::remove(path);
    // Clicking the check box rebuilds the table. That resets the model a second time, so a second
    // cursor entry is expected.
    window().cbHours->click();
    EXPECT_EQ(table().rowCount(), events);
    EXPECT_EQ(cursors, (QList<int>{Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(cursorNow(), -1);
}

// A message is read with the arrow: a failed read ends its wait cursor before it says why, and a
// message that comes while a long operation runs shows the arrow until it is answered.
TEST_F(AppTest, MessagesAreReadWithTheArrowAndTheWaitCursorComesBackAfterwards)
{
    QList<int> cursorsAtMessages;
    // Every modal dialog now goes through this lambda instead of being shown. The lambda notes the
    // cursor at that moment and returns 1 as the dialog's result.
    velloran::modalRunner() = [&cursorsAtMessages](QDialog &) {
        cursorsAtMessages.append(cursorNow());
        return 1;
    };
    // The file does not exist, so the read fails. A recorded -1 means the failing read took its
    // wait cursor down before the message was shown.
    open(folder.filePath(QStringLiteral("gone.ics")));
    EXPECT_EQ(cursorsAtMessages, QList<int>{-1});
    EXPECT_EQ(cursorNow(), -1);

    {
        // The wait cursor stays pushed for this block only. The question shown inside it records
        // ArrowCursor, and once it is answered the wait cursor is back on top.
        const velloran::WaitCursor wait;
        app().askQuestion(QStringLiteral("A new version is available."));
        EXPECT_EQ(cursorNow(), int(Qt::WaitCursor));
    }
    // The second entry proves the question was read with the arrow even though a wait cursor was
    // active around it.
    EXPECT_EQ(cursorsAtMessages, (QList<int>{-1, Qt::ArrowCursor}));
    EXPECT_EQ(cursorNow(), -1);
}

TEST_F(AppTest, LongLineIsShownCutButCopiedAndExportedWhole)
{
    const QString path = folder.filePath(QStringLiteral("long-line.ics"));
    // 50 shifted left by 20 is 52,428,800 characters on one line, so any per-paint layout of the
    // whole text would be far too slow.
    const qint64 length = qint64(50) << 20;
    ASSERT_TRUE(vtest::writeLongLineCalendar(path, length));
    open(path);
    ASSERT_EQ(table().rowCount(), 1);
    // Column 7 is where this calendar's long text lands.
    const int description = 7;
    EXPECT_EQ(table().cellText(0, description).size(), length);

    // Laying out the whole line to paint the cell or its tooltip took minutes.
    const QModelIndex cell = window().model().index(0, description);
    // Both what is painted and the tooltip are cut to at most 1001 characters. They keep the
    // leading x characters and end with the ellipsis U+2026.
    for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
        const QString shown = cell.data(role).toString();
        EXPECT_LE(shown.size(), 1001) << role;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("xxxx"))) << role;
        EXPECT_TRUE(shown.endsWith(u'\u2026')) << role;
    }
    // Scrolling the cell into view and grabbing the viewport forces a real paint of the cut text;
    // a non-null pixmap shows the paint finished.
    window().Listbox1->scrollTo(cell);
    EXPECT_FALSE(window().Listbox1->viewport()->grab().isNull());

    window().Listbox1->selectRow(0);
    // The copy must hold every one of the 52,428,800 x characters, not the cut text shown in the
    // cell.
    QTest::keyClick(window().Listbox1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(u'x'), length);

    const QString target = folder.filePath(QStringLiteral("long-line.csv"));
    velloran::FileDialogs::presetNextAnswer(target);
    window().btnExportCSV->click();
    // The export reports success, and the file on disk again holds the full count of x characters.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Export to CSV successful!")});
    QFile csv(target);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().count('x'), length);
}

TEST_F(AppTest, ReplacedFileStillShowsWhatWasRead)
{
    // A minimal one-event calendar whose summary differs from every fixture row, so any row read
    // from it would show up in column 5.
    const QByteArray other =
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240310T090000\r\n"
        "SUMMARY:from the new file\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // Three ways to change the file under the open window: a rename that swaps the directory entry
    // for another file, a rewrite of the same file, and a rewrite to zero bytes.
    const std::vector<std::pair<const char *, std::function<void(const QString &)>>> ways{
        {"renamed over it",
         [&](const QString &path) {
             const QString fresh = writeFile(QStringLiteral("fresh.ics"), other);
             // rename replaces the target entry with the freshly written file, so the path then
             // names a different file than the one that was read.
             ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(),
                                   QFile::encodeName(path).constData()),
                       0);
         }},
        {"rewritten in place",
         [&](const QString &path) { writeFile(QFileInfo(path).fileName(), other); }},
        {"emptied", [&](const QString &path) { writeFile(QFileInfo(path).fileName(), {}); }},
    };
    // Each way starts from a fresh copy of the fixture, so one replacement cannot leak into the
    // next.
    for (const auto &[how, replace] : ways) {
        SCOPED_TRACE(how);
        const QString path = copyFixture("cli/four-events.ics", QStringLiteral("work.ics"));
        open(path);
        const QStringList before = column(5);
        EXPECT_EQ(before.size(), 3);
        replace(path);
        // Two clicks give two rebuilds. Both must show the three summaries read at open, with no
        // message, whatever happened to the file on disk.
        window().cbHours->click();
        EXPECT_EQ(column(5), before);
        window().cbHours->click();
        EXPECT_EQ(column(5), before);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        // Forget the file, so that the next way reads its copy afresh.
        app().state().setFilesv({});
    }
}

TEST_F(AppTest, AFileThatHoldsNoCalendarIsRefusedAndTheCalendarOpenStays)
{
    // A plain text file whose extension is not .ics.
    const QString notes = writeFile(QStringLiteral("notes.txt"), "Call Acme on Monday.\n");
    // The length 19 is given explicitly because the literal contains zero bytes, which would
    // otherwise end the QByteArray at the first one.
    const QString picture = writeFile(QStringLiteral("photo.ics"),
                                      QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01", 19));
    const QString page = writeFile(QStringLiteral("saved.ics"),
                                   "<!DOCTYPE html>\n<html><body>Sign in</body></html>\n");
    // A calendar in UTF-32: read as UTF-8 it would give no events and no word.
    const QString widePath =
        writeFile(QStringLiteral("wide.ics"),
                  QStringEncoder(QStringConverter::Utf32LE)(QString::fromUtf8(
                      "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240305T090000\r\nSUMMARY:x\r\n"
                      "END:VEVENT\r\nEND:VCALENDAR\r\n")));
    // The three entry points through which a file can arrive; each one must refuse the same way.
    const std::vector<std::pair<const char *, std::function<void(const QString &)>>> ways{
        {"File > Open", [this](const QString &path) { open(path); }},
        {"from the file manager", [this](const QString &path) { app().Event_OpenDocument(path); }},
        {"dropped", [this](const QString &path) { window().Event_DropObject(path); }},
    };
    // A real calendar is opened first, so the test can check that each refusal leaves it and the
    // recent list untouched.
    const QString calendar = copyFixture("cli/four-events.ics");
    open(calendar);
    const QList<velloran::RecentCalendar> recent = app().state().recentCalendars();
    for (const QString &path : {notes, picture, page, widePath}) {
        for (const auto &[how, choose] : ways) {
            SCOPED_TRACE(path.toStdString() + ", " + how);
            messages.clear();
            choose(path);
            // Exactly one message per refusal, and it names the path with native separators.
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages.value(0).startsWith(
                QStringLiteral("The file \u201C%1\u201D is not a calendar: ")
                    .arg(QDir::toNativeSeparators(path))))
                << messages.value(0).toStdString();
            // Only for the UTF-32 file does the message also name the encoding it found.
            if (path == widePath) {
                EXPECT_TRUE(messages.value(0).contains(u"UTF-32 (little-endian)"));
            }
            // The earlier calendar stays: its three rows, its title, the recent list and the
            // stored file path all remain as they were.
            EXPECT_EQ(table().rowCount(), 3);
            EXPECT_EQ(window().windowTitle(), QStringLiteral("four-events.ics"));
            EXPECT_EQ(app().state().recentCalendars(), recent);
            EXPECT_EQ(app().state().file(), QDir::toNativeSeparators(calendar));
        }
    }
    // The calendar open stays the one a rebuild and a reload read.
    window().cbHours->click();
    // The rebuild and the reload both read the calendar that stayed open. The message count stays
    // at the one left by the last refusal, since messages is cleared only at the top of the inner
    // loop.
    app().Reload();
    EXPECT_EQ(table().rowCount(), 3);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(AppTest, FolderOrPipeChosenSaysWhyAndShowsAnEmptyTable)
{
    const QString folderPath = folder.filePath(QStringLiteral("folder.ics"));
    // A directory whose name ends in .ics, so the extension alone cannot reject it.
    ASSERT_TRUE(QDir().mkpath(folderPath));
    const QString pipePath = folder.filePath(QStringLiteral("pipe.ics"));
    // A named pipe, readable and writable by the owner only (mode 0600).
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    // The message is read with the arrow, not the wait cursor.
    QList<int> cursorsAtMessages;
    // The current runner is kept so the wrapper can forward each dialog to it, and it is put back
    // at the end of the test.
    const velloran::ModalRunner answer = velloran::modalRunner();
    velloran::modalRunner() = [&](QDialog &dialog) {
        cursorsAtMessages.append(cursorNow());
        return answer(dialog);
    };
    const std::vector<std::pair<const char *, std::function<void(const QString &)>>> ways{
        {"File > Open", [this](const QString &path) { open(path); }},
        {"from the file manager", [this](const QString &path) { app().Event_OpenDocument(path); }},
    };
    // Each pass reopens the fixture, because a refused folder or pipe leaves an empty table
    // behind. That also differs from the non-calendar files above.
    for (const QString &path : {folderPath, pipePath}) {
        for (const auto &[how, choose] : ways) {
            SCOPED_TRACE(path.toStdString() + ", " + how);
            open(copyFixture("cli/four-events.ics"));
            EXPECT_EQ(table().rowCount(), 3);
            messages.clear();
            cursorsAtMessages.clear();

            choose(path);  // a pipe that were opened would block here
            EXPECT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages.value(0).contains(QDir::toNativeSeparators(path)))
                << messages.value(0).toStdString();
            EXPECT_EQ(cursorsAtMessages, QList<int>{-1});
            // The table is emptied but keeps its 11 columns.
            EXPECT_EQ(table().rowCount(), 0);
            EXPECT_EQ(table().columnCount(), 11);
            EXPECT_EQ(cursorNow(), -1);
        }
    }
    velloran::modalRunner() = answer;
}

// Calendars whose zone would run on forever or fill the memory open at once, the line under
// the table saying that the zone was cut.
TEST_F(AppTest, ZoneBombsOpenWithANoteUnderTheTable)
{
    const QByteArray event =
        "BEGIN:VEVENT\nUID:1\nSUMMARY:Work\nDTSTART;TZID=Zone:20240304T090000\n"
        "DTEND;TZID=Zone:20240304T100000\nEND:VEVENT\nEND:VCALENDAR\n";
    // 10,000 DAYLIGHT observances. BYMONTH cycles through 1 to 12: for example i = 0 gives 1, i =
    // 11 gives 12 and i = 12 gives 1 again.
    QByteArray many;
    for (int i = 0; i < 10'000; ++i)
        many +=
            "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
            "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=" +
            QByteArray::number(i % 12 + 1) + "\nEND:DAYLIGHT\n";
    // Two zone bodies: one rule that repeats every minute from 1601 onward, and the long list of
    // observances built above.
    const std::vector<std::pair<const char *, QByteArray>> zones{
        {"minutely.ics",
         "BEGIN:STANDARD\nDTSTART:16010101T000000\nTZOFFSETFROM:+0100\n"
         "TZOFFSETTO:+0100\nRRULE:FREQ=MINUTELY\nEND:STANDARD\n"},
        {"many-observances.ics", many},
    };
    for (const auto &[name, observances] : zones) {
        SCOPED_TRACE(name);
        // Each file is the calendar header, the zone's observances, the end of the zone, then the
        // one event whose times refer to that zone.
        open(writeFile(QString::fromUtf8(name), "BEGIN:VCALENDAR\nBEGIN:VTIMEZONE\nTZID:Zone\n" +
                                                    observances + "END:VTIMEZONE\n" + event));
        // The table opens with the cut note in the line under it, and no message.
        EXPECT_TRUE(window().statusLine->text().contains(velloran::zoneCutNote()))
            << window().statusLine->text().toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    }
}

}  // namespace
