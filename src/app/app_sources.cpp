// Where the calendar comes from: a file or a web address, read again on request or when the
// file changes on disk, and the list of recent calendars.

#include "app/app.h"

#include "app/window1.h"
#include "billing/billing_settings.h"
#include "net/calendar_address.h"
#include "ui/modal.h"
#include "ui/open_url_window.h"
#include "ui/wait_cursor.h"

#include <QDir>
#include <QFileInfo>

namespace velloran {

bool App::_FileOpenURL_Action()
{
    OpenUrlWindow window(m_window);
    // A typed address that fails is said, and stays in the field to be mended.
    window.setFailureReport([this](const QString &text) { showMessage(text); });
    openFetched(window);
    return true;
}

bool App::_FileReload_Action()
{
    Reload();
    return true;
}

void App::Reload()
{
    reloadCalendar(Reread::Asked);
}

void App::openCalendar(const QString &location)
{
    if (isWebAddress(location)) {
        fetchCalendar(location);
        return;
    }
    openFile(location);
}

void App::openFile(const QString &path)
{
    const QString chosen = QDir::toNativeSeparators(path);
    if (chosen.isEmpty())
        return;
    CalendarLines lines;
    ReadOutcome read;
    {
        const WaitCursor wait;
        read = readCalendarFile(chosen, lines);
    }
    if (read.notCalendar) {
        // Like an address that answers a web page: the table, the title and Open Recent stay
        // those of the calendar open before.
        showMessage(read.error);
        return;
    }
    m_state.setFile(chosen);
    // A file that cannot be read is tried again, and named.
    m_state.setFilesv(read.ok ? chosen : QString());
    m_state.setCalLines(std::move(lines));
    ProcessFile();
    if (read.cut && m_window)
        m_window->setSourceNote(cutFileNote());
}

void App::clearRecent()
{
    m_state.setRecentCalendars({});
    storeRecentCalendars();
}

ReadOutcome App::readSource()
{
    // A calendar from the web is read when it arrives; a rebuild starts from those lines, and
    // nothing ever tries the address as a file name (whose message would show it whole).
    const QString &file = m_state.file();
    if (isWebAddress(file))
        return file == m_state.filesv()
                   ? ReadOutcome{}
                   : ReadOutcome{false, QStringLiteral("The calendar at %1 is not loaded.")
                                            .arg(shownAddress(file))};
    return m_state.refreshCalLines();
}

void App::calendarRead(const QString &title)
{
    followSource();
    const QList<RecentCalendar> &recent = m_state.recentCalendars();
    const RecentCalendar opened{m_state.file(), title};
    if (!recent.isEmpty() && recent.first() == opened)
        return;
    m_state.setRecentCalendars(withRecentCalendar(recent, opened));
    storeRecentCalendars();
}

void App::followSource()
{
    const QString &file = m_state.file();
    const QString followed = isWebAddress(file) ? QString() : file;
    if (m_watch.path() == followed)
        return;
    m_watch.watch(followed);
    if (m_window)
        m_window->setSourceNote({});
}

void App::loadRecentCalendars()
{
    m_state.setRecentCalendars(readRecentCalendars(programSettingsPath()));
}

void App::loadBilling()
{
    const BillingSettingsRead read = readBillingSettings(programSettingsPath());
    m_state.setBilling(read.settings, read.problems);
}

void App::storeRecentCalendars()
{
    // Like the preferences at shut-down, a list that cannot be kept never stops the program.
    writeRecentCalendars(programSettingsPath(), m_state.recentCalendars());
}

bool App::fetchCalendar(const QString &location)
{
    OpenUrlWindow window(m_window);
    window.fetch(location);
    return openFetched(window);
}

bool App::openFetched(OpenUrlWindow &window)
{
    showModal(window);
    const DownloadedCalendar &result = window.result();
    if (!result.ok) {
        // The table of the calendar open before stays as it is.
        if (!result.error.isEmpty())
            showMessage(result.error);
        return false;
    }
    m_state.setFile(window.location());
    m_state.setFilesv(window.location());
    m_state.setCalLines(result.lines);
    ProcessFile();
    return true;
}

bool App::rereadFile(Reread why)
{
    CalendarLines lines;
    ReadOutcome read;
    {
        const WaitCursor wait;
        read = readCalendarFile(m_state.file(), lines);
    }
    if (!read.ok) {
        // The table of the file as it was read last stays.
        if (why == Reread::Asked)
            showMessage(read.error);
        else
            m_window->setSourceNote(QStringLiteral("%1 cannot be read again; the table shows it "
                                                   "as read before")
                                        .arg(QFileInfo(m_state.file()).fileName()));
        return false;
    }
    if (read.cut && why == Reread::FileChanged) {
        // Perhaps still being written: the table stays as it was until the rest comes, or the
        // file stays as it is.
        m_watch.waitForRest();
        return false;
    }
    m_state.setCalLines(std::move(lines));
    m_state.setFilesv(m_state.file());
    m_window->setSourceNote(read.cut ? cutFileNote() : QString());
    ProcessFile();
    return true;
}

void App::reloadCalendar(Reread why)
{
    const QString file = m_state.file();
    if (file.isEmpty() || !m_window)
        return;
    const Window1::TablePlace place = m_window->tablePlace();
    const bool read = isWebAddress(file) ? fetchCalendar(file) : rereadFile(why);
    if (read && m_window)
        m_window->returnToPlace(place);
}

QString App::cutFileNote() const
{
    return QStringLiteral(
               "%1 ends before its calendar does (no END:VCALENDAR); the table shows "
               "what it holds")
        .arg(QFileInfo(m_state.file()).fileName());
}

void App::fileDisappeared()
{
    if (m_window)
        m_window->setSourceNote(
            QStringLiteral("%1 is no longer there; the table shows it as read before")
                .arg(QFileInfo(m_state.file()).fileName()));
}

}  // namespace velloran
