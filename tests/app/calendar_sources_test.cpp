// Where calendars come from: File > Open URL... against a small HTTP server on 127.0.0.1,
// File > Reload, the open file followed on disk, and File > Open Recent.

#include "app/menu_bar.h"
#include "app_fixture.h"
#include "calendar/table/columns.h"
#include "settings/recent_calendars.h"
#include "settings/stored_preferences.h"
#include "support/event_wait.h"
#include "support/http_test_server.h"
#include "ui/filter_field.h"
#include "ui/open_url_window.h"
#include "ui/recent_menu.h"
#include "ui/table_invitation.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using vtest::AppTest;
using vtest::httpResponse;
using vtest::TestServer;

namespace {

struct Event {
    int day;  // of March 2024, 09:00 to 10:00; 0 puts it in April, outside the range
    const char *summary;
};

QByteArray calendar(const std::vector<Event> &events, const QByteArray &name = {})
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    if (!name.isEmpty())
        text += "X-WR-CALNAME:" + name + "\r\n";
    for (const Event &event : events) {
        const QByteArray day =
            event.day == 0
                ? "20240401"
                : QByteArray("202403") + QByteArray::number(event.day).rightJustified(2, '0');
        text += "BEGIN:VEVENT\r\nDTSTART:" + day + "T090000\r\nDTEND:" + day +
                "T100000\r\nSUMMARY:" + event.summary + "\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

const QString kSecretPath = u"/cal/private-SECRET1234/basic.ics?key=SECRET5678"_s;

// The user of the Open URL window: types address and presses "Open" (a window that fetches by
// itself is only watched), then waits for the download to end.
void typeAndOpen(QDialog &dialog, const QString &address)
{
    auto *window = qobject_cast<velloran::OpenUrlWindow *>(&dialog);
    ASSERT_NE(window, nullptr);
    if (!window->isFetching()) {
        window->editAddress->setText(address);
        QTest::mouseClick(window->btnOpen, Qt::LeftButton);
    }
    EXPECT_TRUE(vtest::waitUntil([window] { return !window->isFetching(); }));
}

// Serves the bodies in turn, the last one from then on.
TestServer::Responder inTurn(QList<QByteArray> responses)
{
    auto served = std::make_shared<int>(0);
    return [responses, served](QTcpSocket *socket) {
        socket->write(responses.at(std::min<qsizetype>((*served)++, responses.size() - 1)));
        socket->disconnectFromHost();
    };
}

QStringList summaries(const velloran::EventTable &table)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts.append(table.modelCellText(row, velloran::Summary));
    return texts;
}

QStringList selectedSummaries(velloran::Window1 &window)
{
    QStringList texts;
    for (const QModelIndex &index : window.Listbox1->selectionModel()->selectedRows())
        texts.append(window.model().table().modelCellText(index.row(), velloran::Summary));
    texts.sort();
    return texts;
}

TEST_F(AppTest, OpensAnAddressAndReloadsIt)
{
    TestServer server(inTurn(
        {httpResponse(200, calendar({{4, "Call"}, {5, "Review"}}, "Client work")),
         httpResponse(200, calendar({{4, "Call"}, {5, "Review"}, {6, "Audit"}}, "Client work")),
         httpResponse(404, "gone")}));
    const QString address = server.base().toString() + kSecretPath;
    driveDialog = [&address](QDialog &dialog) { typeAndOpen(dialog, address); };

    app()._FileOpenURL_Action();
    EXPECT_EQ(dialogs, QStringList{u"OpenUrlWindow"_s});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(window().windowTitle(), u"Client work"_s);
    EXPECT_EQ(summaries(table()), (QStringList{u"Call"_s, u"Review"_s}));
    EXPECT_EQ(app().state().recentCalendars().value(0),
              (velloran::RecentCalendar{address, u"Client work"_s}));

    window().menuBar1->FileReload->trigger();
    EXPECT_EQ(summaries(table()), (QStringList{u"Call"_s, u"Review"_s, u"Audit"_s}));
    EXPECT_TRUE(messages.isEmpty());

    // The address has gone: one message, naming only the host, and the table stays.
    window().menuBar1->FileReload->trigger();
    EXPECT_EQ(messages, QStringList{u"The calendar at %1/… cannot be opened: the server has no "
                                    u"calendar there (HTTP 404)."_s.arg(server.base().toString())});
    EXPECT_EQ(summaries(table()).size(), 3);
    EXPECT_EQ(window().windowTitle(), u"Client work"_s);
}

TEST_F(AppTest, AFailedAddressLeavesThePreviousTable)
{
    struct Case {
        const char *name;
        QByteArray response;
        QString reason;
    };
    const std::vector<Case> cases{
        {"not found", httpResponse(404, "<html>no</html>"),
         u"the server has no calendar there (HTTP 404)."_s},
        {"a sign-in page", httpResponse(200, "<!DOCTYPE html><html>Sign in</html>"),
         u"the server sent a web page, not a calendar. The address may be the calendar's page "
         u"rather than its private address in iCal format, or ask for signing in."_s},
        {"cut off", httpResponse(200, calendar({{4, "Call"}}).chopped(20), false),
         u"the calendar arrived cut off before its end."_s},
    };
    open(copyFixture("cli/four-events.ics"));
    const QStringList before = summaries(table());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server(vtest::answer(c.response));
        const QString address = server.base().toString() + kSecretPath;
        // After the message the window is there again, the typed address in its field.
        QString kept;
        driveDialog = [&address, &kept](QDialog &dialog) {
            typeAndOpen(dialog, address);
            const auto &window = static_cast<velloran::OpenUrlWindow &>(dialog);
            kept = window.editAddress->isEnabled() && window.btnOpen->isEnabled()
                       ? window.editAddress->text()
                       : QString();
        };
        messages.clear();
        app()._FileOpenURL_Action();
        EXPECT_EQ(kept, address);
        EXPECT_EQ(messages, QStringList{u"The calendar at %1/… cannot be opened: %2"_s.arg(
                                server.base().toString(), c.reason)});
        EXPECT_EQ(summaries(table()), before);
        EXPECT_EQ(window().windowTitle(), u"four-events.ics"_s);
        EXPECT_TRUE(app().state().file().endsWith(u"four-events.ics"_s));
    }
}

TEST_F(AppTest, OpenUrlWindowWaitsWithTheWaitCursorAndCancels)
{
    // A body that trickles in and would take long to end.
    TestServer slow([](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nBEGIN:VCALENDAR\r\n");
        auto *drip = new QTimer(socket);
        QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("\r\n"); });
        drip->start(100);
    });
    open(copyFixture("cli/four-events.ics"));
    bool waited = false;
    driveDialog = [&](QDialog &dialog) {
        auto &window = static_cast<velloran::OpenUrlWindow &>(dialog);
        window.show();
        // A typing mistake is pointed out in the window, whole; nothing is fetched.
        window.editAddress->setText(u"calendar.example.com/basic.ics"_s);
        window.btnOpen_Action();
        EXPECT_FALSE(window.isFetching());
        EXPECT_TRUE(window.progressLine->text().startsWith(u"Give the calendar's address"_s));
        EXPECT_GE(window.progressLine->height(),
                  window.progressLine->heightForWidth(window.progressLine->width()));
        EXPECT_GT(window.progressLine->heightForWidth(window.progressLine->width()),
                  window.progressLine->fontMetrics().height());  // more than one line

        window.editAddress->setText(slow.base().toString() + kSecretPath);
        window.btnOpen_Action();
        waited =
            vtest::waitUntil([&] { return window.progressLine->text().startsWith(u"Received"_s); });
        EXPECT_EQ(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                    : Qt::ArrowCursor,
                  Qt::WaitCursor);
        EXPECT_FALSE(window.btnOpen->isEnabled());
        QTest::mouseClick(window.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(window.isFetching());
    };
    app()._FileOpenURL_Action();
    EXPECT_TRUE(waited);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(window().windowTitle(), u"four-events.ics"_s);
    EXPECT_EQ(table().rowCount(), 3);
}

TEST_F(AppTest, ReloadKeepsRangeColumnsSortFilterAndSelection)
{
    const QString path = writeFile(
        u"work.ics"_s,
        calendar({{4, "Gamma"}, {5, "Alpha"}, {6, "Beta"}, {7, "Skip me"}, {0, "April"}}));
    open(path);
    window().cbDescr->click();
    const QStringList shownHeadings = headings();
    window().Listbox1_SortColumn(int(shownHeadings.indexOf(u"Summary"_s)));
    window().filterField->setText(u"-skip"_s);
    ASSERT_EQ(summaries(table()), (QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));
    // Alpha and Gamma selected.
    auto *selection = window().Listbox1->selectionModel();
    for (int row : {0, 2})
        selection->select(window().model().index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // Written again by the calendar program: an event before the others, Gamma gone, Beta
    // moved to another day, April now in March.
    writeFile(u"work.ics"_s,
              calendar({{3, "Aardvark"}, {5, "Alpha"}, {8, "Beta"}, {7, "Skip me"}, {9, "April"}}));
    window().menuBar1->FileReload->trigger();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(headings(), shownHeadings);
    EXPECT_EQ(summaries(table()), (QStringList{u"Aardvark"_s, u"Alpha"_s, u"April"_s, u"Beta"_s}));
    EXPECT_EQ(window().filterField->text(), u"-skip"_s);
    EXPECT_EQ(selectedSummaries(window()), QStringList{u"Alpha"_s});
    EXPECT_EQ(app().state().dateFrom().date(), QDate(2024, 3, 1));

    // Reloading a file that has gone says so and keeps the table.
    QFile::remove(path);
    window().menuBar1->FileReload->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"The calendar file"_s))
        << messages.first().toStdString();
    EXPECT_EQ(table().rowCount(), 4);
}

// The watch's settling time runs out when the test says so, once the watch has seen the change.
TEST_F(AppTest, AFileChangedOnDiskIsReadAgainQuietly)
{
    velloran::Countdown &settleWait = app().fileWatch().settleWait();
    settleWait.holdUntilExpired();
    const auto settled = [&settleWait] {
        EXPECT_TRUE(vtest::waitUntil([&settleWait] { return settleWait.isActive(); }));
        settleWait.expire();
    };
    const QString path = writeFile(u"work.ics"_s, calendar({{4, "Call"}}));
    open(path);
    // An exporter writes beside the file and renames over it.
    writeFile(u"work.ics.part"_s, calendar({{4, "Call"}, {5, "Review"}}));
    ASSERT_EQ(std::rename(QFile::encodeName(path + u".part"_s), QFile::encodeName(path)), 0);
    settled();
    EXPECT_EQ(table().rowCount(), 2);
    EXPECT_TRUE(messages.isEmpty());

    QFile::remove(path);
    EXPECT_TRUE(vtest::waitUntil([this] {
        return window().statusLine->text().contains(u"work.ics is no longer there"_s);
    })) << window().statusLine->text().toStdString();
    EXPECT_EQ(table().rowCount(), 2);
    EXPECT_TRUE(messages.isEmpty());

    // Back again: read, and the note goes.
    writeFile(u"work.ics"_s, calendar({{6, "Audit"}}));
    settled();
    EXPECT_EQ(table().rowCount(), 1);
    EXPECT_FALSE(window().statusLine->text().contains(u"no longer there"_s));
}

// A calendar program writes the file in two bursts; read between them, the file ends before its
// calendar does. The watch's own timing is kept out: the test says when the file settled.
TEST_F(AppTest, AFollowedFileCutShortIsTakenOnceWholeOrWhenItStaysCut)
{
    app().fileWatch().settleWait().holdUntilExpired();
    app().fileWatch().restWait().holdUntilExpired();
    const QByteArray whole = calendar({{4, "Call"}, {5, "Review"}});
    const QByteArray firstBurst = whole.first(whole.indexOf("BEGIN:VEVENT\r\nDTSTART:20240305"));
    const QString path = writeFile(u"work.ics"_s, calendar({{6, "Audit"}}));
    open(path);
    const QString before = window().statusLine->text();

    writeFile(u"work.ics"_s, firstBurst);
    Q_EMIT app().fileWatch().changed();
    EXPECT_EQ(column(5), QStringList{u"Audit"_s});
    EXPECT_EQ(window().statusLine->text(), before);

    writeFile(u"work.ics"_s, whole);
    Q_EMIT app().fileWatch().changed();
    EXPECT_EQ(column(5), (QStringList{u"Call"_s, u"Review"_s}));
    EXPECT_EQ(window().statusLine->text(), u"2 events \u00B7 2,00 hours"_s);

    // A file that stays cut is listed, with a note saying so; once whole, the note goes.
    const QString note = u"work.ics ends before its calendar does"_s;
    writeFile(u"work.ics"_s, firstBurst);
    Q_EMIT app().fileWatch().changed();
    EXPECT_EQ(column(5), (QStringList{u"Call"_s, u"Review"_s}));
    Q_EMIT app().fileWatch().stayedCut();
    EXPECT_EQ(column(5), QStringList{u"Call"_s});
    EXPECT_TRUE(window().statusLine->text().contains(note))
        << window().statusLine->text().toStdString();
    writeFile(u"work.ics"_s, whole);
    Q_EMIT app().fileWatch().changed();
    EXPECT_EQ(column(5), (QStringList{u"Call"_s, u"Review"_s}));
    EXPECT_FALSE(window().statusLine->text().contains(note));

    // Opened or reloaded as it is, a cut file is listed with the note at once.
    writeFile(u"work.ics"_s, firstBurst);
    for (const auto &read : {std::function<void()>([this] { app().Reload(); }),
                             std::function<void()>([this, &path] { open(path); })}) {
        app().state().setFilesv({});
        read();
        EXPECT_EQ(column(5), QStringList{u"Call"_s});
        EXPECT_TRUE(window().statusLine->text().contains(note))
            << window().statusLine->text().toStdString();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

QStringList entryTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    return texts;
}

TEST_F(AppTest, OpenRecentListsTheLatestFirstAndClears)
{
    const velloran::MenuBar1 &menus = *window().menuBar1;
    // Open and Close keep the first places; Exit stays last.
    EXPECT_EQ(entryTexts(*menus.FileMenu),
              (QStringList{u"Open..."_s, u"Close"_s, u"-"_s, u"Open &URL..."_s, u"Open &Recent"_s,
                           u"&Reload"_s, u"-"_s, u"Export to &Excel..."_s,
                           u"Export &Timesheet (PDF)..."_s, u"&Print Timesheet..."_s, u"-"_s,
                           u"E&xit"_s}));
    EXPECT_EQ(menus.FileOpenURL->shortcut(), QKeySequence(u"Ctrl+Shift+O"_s));
    EXPECT_EQ(menus.FileReload->shortcuts(),
              (QList<QKeySequence>{QKeySequence(u"F5"_s), QKeySequence(u"Ctrl+R"_s)}));
    EXPECT_EQ(entryTexts(*menus.FileOpenRecent), (QStringList{u"-"_s, u"Clear Menu"_s}));

    const QByteArray prefsBefore = [] {
        QFile prefs(velloran::preferencesFilePath());
        return prefs.open(QIODevice::ReadOnly) ? prefs.readAll() : QByteArray();
    }();
    const QString a = copyFixture("cli/four-events.ics", u"a & b.ics"_s);
    const QString b = copyFixture("cli/four-events.ics", u"b.ics"_s);
    open(a);
    open(b);
    open(a);
    EXPECT_EQ(entryTexts(*menus.FileOpenRecent),
              (QStringList{u"a && b.ics"_s, u"b.ics"_s, u"-"_s, u"Clear Menu"_s}));
    const QList<QAction *> entries = menus.FileOpenRecent->actions();
    EXPECT_EQ(entries.at(0)->shortcut(), QKeySequence(u"Ctrl+1"_s));
    EXPECT_EQ(entries.at(1)->shortcut(), QKeySequence(u"Ctrl+2"_s));
    EXPECT_EQ(entries.at(1)->toolTip(), b);

    // Ctrl+2 from the keyboard opens b.ics, which then comes first.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window().windowTitle(), u"b.ics"_s);

    // A file that has gone is offered greyed, with its path in the tooltip.
    QFile::remove(a);
    Q_EMIT menus.FileOpenRecent->aboutToShow();
    const QList<QAction *> now = menus.FileOpenRecent->actions();
    EXPECT_EQ(now.at(1)->text(), u"a && b.ics"_s);
    EXPECT_FALSE(now.at(1)->isEnabled());
    EXPECT_EQ(now.at(1)->toolTip(), a);
    EXPECT_TRUE(now.at(0)->isEnabled());

    // Kept in the program's own file, for the owner alone, and read at the next start;
    // ics-prefs.ini is not touched.
    EXPECT_EQ(QFile::permissions(velloran::programSettingsPath()) &
                  QFileDevice::Permissions::fromInt(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QList<velloran::RecentCalendar> kept = app().state().recentCalendars();
    app().state().setRecentCalendars({});
    app().Event_Open();
    EXPECT_EQ(app().state().recentCalendars(), kept);
    QFile prefs(velloran::preferencesFilePath());
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_EQ(prefs.readAll(), prefsBefore);

    menus.FileOpenRecent->clearAction()->trigger();
    EXPECT_EQ(entryTexts(*menus.FileOpenRecent), (QStringList{u"-"_s, u"Clear Menu"_s}));
    EXPECT_FALSE(menus.FileOpenRecent->clearAction()->isEnabled());
    EXPECT_TRUE(velloran::readRecentCalendars(velloran::programSettingsPath()).isEmpty());
}

// The empty first window says how to open a calendar and offers the latest one that is there.
TEST_F(AppTest, EmptyFirstWindowInvitesToOpenAndOffersTheLatestCalendar)
{
    velloran::TableInvitation &invitation = *window().tableInvitation;
    EXPECT_TRUE(invitation.isVisible());
    EXPECT_EQ(invitation.text->text(),
              u"Open a calendar with File > Open... (Ctrl+O), or drop an "
              u".ics file on this window."_s);
    EXPECT_FALSE(invitation.btnOpenLatest->isVisible());  // nothing opened before
    // In the palette's colour for hints, and no colour of its own.
    EXPECT_EQ(invitation.text->foregroundRole(), QPalette::PlaceholderText);
    EXPECT_EQ(invitation.text->palette().resolveMask(), 0U);
    EXPECT_EQ(invitation.geometry(),
              QRect(window().Listbox1->viewport()->mapTo(window().centralWidget(), QPoint()),
                    window().Listbox1->viewport()->size()));

    const QString work = copyFixture("cli/four-events.ics", u"work.ics"_s);
    const QString gone = copyFixture("cli/four-events.ics", u"gone.ics"_s);
    QFile::remove(gone);
    app().state().setRecentCalendars({{gone, u"gone.ics"_s}, {work, u"work.ics"_s}});
    EXPECT_TRUE(invitation.btnOpenLatest->isVisible());
    EXPECT_EQ(invitation.btnOpenLatest->text(), u"Open \u201Cwork.ics\u201D (Ctrl+1)"_s);

    QTest::mouseClick(invitation.btnOpenLatest, Qt::LeftButton);
    EXPECT_EQ(window().windowTitle(), u"work.ics"_s);
    EXPECT_EQ(table().rowCount(), 3);
    EXPECT_FALSE(invitation.isVisible());
}

}  // namespace
