/*
 * The application object owns the main window and the AppState, connects menu actions and state
 * signals to its handlers, and drives reading the calendar, preferences, exports and the update
 * check. Construction only wires things up; Event_Open must then run once to create the update
 * check, read preferences, recent calendars and billing, place and show the window, and start
 * following state. Preferences are read once with "R" and saved with "S". A save writes the
 * current settings against m_knownPreferences, the last contents known to be on disk. Messages are
 * modal windows counted in m_messagesUp, so an update offer that arrives while one is open waits
 * until the last one closes.
 */
#include "app/app.h"

#include "app/menu_bar.h"
#include "app/window1.h"
#include "app/wprefs.h"
#include "billing/billing_settings.h"
#include "billing/table_billing.h"
#include "calendar/table/columns.h"
#include "calendar/table/date_range.h"
#include "calendar/table/decimal_separator.h"
#include "calendar/table/table_builder.h"
#include "export/csv_file.h"
#include "export/mysql_export.h"
#include "export/mysql_settings_check.h"
#include "export/xlsx_file.h"
#include "net/calendar_address.h"
#include "net/update_check.h"
#include "settings/preferences_changes.h"
#include "settings/preferences_reader.h"
#include "settings/recent_calendars.h"
#include "settings/window_places.h"
#include "ui/event_table_model.h"
#include "ui/export_progress.h"
#include "ui/file_dialogs.h"
#include "ui/modal.h"
#include "ui/pictures.h"
#include "ui/recent_menu.h"
#include "ui/wabout.h"
#include "ui/wait_cursor.h"
#include "ui/wmessage.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace velloran {

namespace {

// Exports of more rows than this take long enough to show their progress and offer a stop.
constexpr int kRowsWithoutProgress = 300;

// Where the open and save dialogs start: the desktop, or home on systems without one.
QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // A desktop path that exists but is not a folder also falls back to home.
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

// What the user is told after the table was saved as CSV at path, or was not.
QString csvSavedMessage(const CsvFileSaved &saved, const QString &path)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    // A creation failure without error text gets a hint about the folder's write permission. Any
    // other failure names the file and the error.
    if (!saved.ok && saved.failedStep == CsvFileSaved::Step::Create) {
        return saved.error.isEmpty()
                   ? QStringLiteral(
                         "Unable create the CSV in this folder. The cause may be "
                         "the 'write' permission?")
                   : QStringLiteral("The CSV file \u201C%1\u201D cannot be created: %2")
                         .arg(shownPath, saved.error);
    }
    if (!saved.ok)
        return QStringLiteral("The CSV file \u201C%1\u201D could not be written: %2")
            .arg(shownPath, saved.error);
    return QStringLiteral("Export to CSV successful!");
}

// The same for an Excel workbook.
QString xlsxSavedMessage(const CsvFileSaved &saved, const QString &path)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    // Unlike the CSV message, an empty error here is replaced by "no reason given.", and success
    // also names the saved file.
    if (!saved.ok && saved.failedStep == CsvFileSaved::Step::Create)
        return QStringLiteral("The Excel file \u201C%1\u201D cannot be created: %2")
            .arg(shownPath,
                 saved.error.isEmpty() ? QStringLiteral("no reason given.") : saved.error);
    if (!saved.ok)
        return QStringLiteral("The Excel file \u201C%1\u201D could not be written: %2")
            .arg(shownPath, saved.error);
    return QStringLiteral("Export to Excel successful!\nSaved as \u201C%1\u201D.").arg(shownPath);
}

}  // namespace

// The clock is moved into the state. The window is built from that state and this app, so it must
// exist before connectMenu reads its menu bar.
App::App(int &argc, char **argv, Clock clock)
    : QApplication(argc, argv),
      downloadServer(defaultDownloadServer()),
      updateCheckTimeLimitMs(UpdateCheck::defaultTimeLimitMs),
      m_state(std::move(clock))
{
    setApplicationName(QStringLiteral("Velloran"));
    setApplicationVersion(QStringLiteral(VELLORAN_VERSION));
    // openUrl is a replaceable member, and the update offer opens its page only through it; by
    // default the system's handler opens the address.
    openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    m_window = new Window1(m_state, *this);
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    connectMenu();
    // State changes rebuild the table only once Event_Open has set m_tableFollowsState, so
    // settings taken while starting do not each rebuild it.
    followState();
    // Quitting remembers the window's place and saves the preferences.
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
    // A file written again on disk is read again, quietly, once it has settled.
    connect(&m_watch, &CalendarFileWatch::changed, this,
            [this] { reloadCalendar(Reread::FileChanged); });
    // A file that stays cut is read again too, marked with its own reason.
    connect(&m_watch, &CalendarFileWatch::stayedCut, this,
            [this] { reloadCalendar(Reread::StayedCut); });
    connect(&m_watch, &CalendarFileWatch::disappeared, this, &App::fileDisappeared);
}

App::~App()
{
    delete m_window;
}

Window1 *App::window() const
{
    return m_window;
}

bool App::event(QEvent *event)
{
    // A FileOpen event is the system asking to open a document. It is consumed here; every other
    // event goes to the base class.
    if (event->type() == QEvent::FileOpen) {
        Event_OpenDocument(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    return QApplication::event(event);
}

void App::Event_Open()
{
    // The update check is created here rather than in the constructor, so a time limit set after
    // construction still applies; startUpdateCheck depends on it existing.
    m_updateCheck = new UpdateCheck(this, updateCheckTimeLimitMs);
    Preferences(QStringLiteral("R"));
    loadRecentCalendars();
    loadBilling();
    m_window->takePlace(readWindowPlace(programSettingsPath(), m_window->objectName()));
    m_window->show();
    // Decoding the icon's three sizes can wait until the window is on screen.
    QTimer::singleShot(0, this, [] { setWindowIcon(icon()); });
    m_window->Event_Open();
    // Turned on only after the window's own Event_Open, so changes made while opening do not
    // rebuild the table.
    m_tableFollowsState = true;
    startUpdateCheck();
}

void App::Event_Close()
{
    // Remembering the place needs the window; the preferences are saved either way.
    if (m_window)
        m_window->rememberPlace();
    Preferences(QStringLiteral("S"));
}

void App::Event_OpenDocument(const QString &path)
{
    openCalendar(path);
}

bool App::Event_HandleAppleEvent(const std::optional<QStringList> &files, const QString &eventClass,
                                 const QString &eventId)
{
    // Only the open-document event (class "aevt", id "odoc") is handled. A missing or empty file
    // list is accepted with nothing opened, and of several files only the first is opened.
    if (eventClass != u"aevt" || eventId != u"odoc")
        return false;
    if (!files || files->isEmpty())
        return true;
    openFile(files->first());
    return true;
}

bool App::_FileOpen_Action()
{
    GetFile();
    return true;
}

bool App::_FileClose_Action()
{
    if (m_window)
        m_window->close();
    return true;
}

bool App::_Preferences_Action()
{
    // The window shows, and "OK" stores, what is saved now.
    takeSavedPreferences();
    wPrefs prefs(m_state, *this, m_window);
    prefs.Event_Open();
    showModal(prefs);
    return true;
}

QString App::chkMySQL(bool discover)
{
    // The check gets the stored table columns and may change them, for instance when discover is
    // set; the list is written back whatever message comes out.
    QStringList columns = m_state.MySQLtable();
    const QString message = checkMySqlSettings(m_state.MySQL(), discover, columns);
    m_state.setMySQLtable(columns);
    return message;
}

bool App::_HelpAboutVelloran_Action()
{
    wAbout about(m_state.clock(), m_window);
    showModal(about);
    return true;
}

void App::GetFile()
{
    const QString chosen =
        FileDialogs::openFile(m_window, QStringLiteral("Open .ics Calendar File"), desktopFolder());
    // Cancelling keeps the file that was open, so a later rebuild still shows it.
    openFile(chosen);
}

void App::ProcessFile()
{
    // Without a window there is nothing to show the table in.
    if (!m_window)
        return;
    const AppState &state = m_state;
    // With no file open, an empty table with the current columns is shown and nothing is read.
    if (state.file().isEmpty()) {
        m_window->showEmptyTable(emptyTable(state.colStatus()));
        return;
    }
    ReadOutcome read;
    QString title;
    {
        // The wait cursor covers only reading and building, so it is gone before any error message
        // appears.
        const WaitCursor wait;
        read = readSource();
        if (read.ok) {
            title = calendarTitle(state.file(), state.calLines());
            // The table uses the chosen columns, the date range, the decimal separator as a
            // character and the state's current time.
            m_window->showTable(
                buildTable(state.calLines(), {state.colStatus(),
                                              state.dateFrom(),
                                              state.dateTo(),
                                              QChar::fromLatin1(decimalSeparator(state.decSep())),
                                              true,
                                              state.now(),
                                              {}}),
                title);
        }
    }
    // On a failed read the source is followed again and the table is emptied before the error is
    // shown.
    if (!read.ok) {
        followSource();
        m_window->showEmptyTable(emptyTable(state.colStatus()));
        showMessage(read.error);
        return;
    }
    calendarRead(title);
    // A calendar that was read only in part gets a note saying so.
    if (read.cut)
        m_window->setSourceNote(cutFileNote());
}

void App::Preferences(const QString &mode)
{
    // "R" reads and "S" saves; any other mode does nothing.
    const QString path = preferencesFilePath();
    if (mode == u"R") {
        // A missing preferences file is created. Any error is kept in m_lastPreferencesError, and
        // the read values still become the state's settings.
        const PreferencesRead read = readPreferencesFile(path, MissingFile::Create);
        m_lastPreferencesError = read.error;
        // Reading runs once per run; a second reading replaces the settings rather than
        // appending behind values that would stay in effect.
        m_knownPreferences = read.preferences;
        m_state.takeStored(read.preferences);
        m_savePending = false;
    } else if (mode == u"S") {
        const StoredPreferences mine = m_state.stored();
        // The save is given both the last known file contents and the current settings.
        m_lastPreferencesError = savePreferenceChanges(path, m_knownPreferences, mine);
        // After a failure the changes stay unsaved, and the next save tries them again.
        if (m_lastPreferencesError.isEmpty())
            m_knownPreferences = mine;
        // Cleared after success and failure alike, so the next change schedules another save.
        m_savePending = false;
    }
}

void App::preferencesChanged()
{
    // Any number of changes made before the queued call runs lead to a single save.
    if (m_savePending)
        return;
    m_savePending = true;
    // Posted behind the repaint the change asked for, as a zero-time single shot would be.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_savePending)
                return;  // saved meanwhile
            // Changes that return to the known values write nothing.
            if (m_state.stored() == m_knownPreferences)
                m_savePending = false;  // changed and changed back: nothing to write
            else
                Preferences(QStringLiteral("S"));
        },
        Qt::QueuedConnection);
}

void App::takeSavedPreferences()
{
    // Without a readable file on disk, the window works with the settings in memory as they are.
    const std::optional<StoredPreferences> onDisk = preferencesOnDisk(preferencesFilePath());
    if (!onDisk)
        return;
    // The values this run changed since the last known state are laid over the file's. Only the
    // date range and the two MySQL lists are taken from the result; the other settings keep this
    // run's values.
    const StoredPreferences merged = withChangesOver(*onDisk, m_knownPreferences, m_state.stored());
    // The values this window changed differ from the file's still, and stay to be saved.
    m_knownPreferences.dateRange = onDisk->dateRange;
    m_knownPreferences.MySQL = onDisk->MySQL;
    m_knownPreferences.MySQLmatch = onDisk->MySQLmatch;
    m_state.setDateRangePreset(merged.dateRange);
    m_state.setMySQL(merged.MySQL);
    m_state.setMySQLmatch(merged.MySQLmatch);
}

void App::setDateRange()
{
    m_state.setDateRange();
}

void App::ExportDataCSV()
{
    // The shown table is saved under the kind "export"; the dialog opens over the main window.
    saveTableAsCsv(m_window->model().table(), QStringLiteral("export"), m_window);
}

void App::ExportDataExcel()
{
    const EventTable &table = m_window->model().table();
    const QString name =
        m_state.file().isEmpty() ? QString() : calendarTitle(m_state.file(), m_state.calLines());
    // With a file open under a title such as "Work", the suggestion is
    // "yyyy-MM-dd_Work_export.xlsx" in the desktop folder. With no file open the name part is
    // empty.
    const QString suggested =
        QDir(desktopFolder())
            .filePath(m_state.now().date().toString(QStringLiteral("yyyy-MM-dd")) + u'_' + name +
                      QStringLiteral("_export.xlsx"));
    const QString path =
        FileDialogs::saveFile(m_window, QStringLiteral("Export to Excel"), suggested);
    if (path.isEmpty())
        return;
    CsvFileSaved saved;
    {
        const WaitCursor wait;
        // Billing rules are read again before each export. Without rules no billing is built, and
        // the workbook is saved with a null billing pointer.
        loadBilling();
        const QList<BillingRule> &rules = m_state.billing().rules;
        std::optional<TableBilling> billing;
        if (!rules.isEmpty())
            billing.emplace(table, rules);
        saved = saveXlsxFile(table, billing ? &*billing : nullptr, path);
    }
    showMessage(xlsxSavedMessage(saved, path));
}

void App::saveTableAsCsv(const ShownTable &table, const QString &kind, QWidget *parent)
{
    const QDate today = m_state.now().date();
    const QString name =
        m_state.file().isEmpty() ? QString() : calendarTitle(m_state.file(), m_state.calLines());
    // For kind "export" and title "Work", the suggestion is "yyyy-MM-dd_Work_export.csv", the date
    // being the state's current day.
    const QString suggested = QDir(desktopFolder())
                                  .filePath(today.toString(QStringLiteral("yyyy-MM-dd")) + u'_' +
                                            name + u'_' + kind + QStringLiteral(".csv"));
    const QString path =
        FileDialogs::saveFile(parent, QStringLiteral("Export to CSV"), suggested,
                              QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    CsvFileSaved saved;
    {
        const WaitCursor wait;
        saved = saveCsvFile(table, path);
    }
    // Over the window the table came from.
    showInMessageWindow(csvSavedMessage(saved, path), false, parent);
}

void App::ExportDataMySQL()
{
    // A copy: the export reads the table as it was when it started.
    const EventTable table = m_window->model().table();
    QString message;
    {
        const WaitCursor wait;
        std::optional<ExportProgress> progress;
        // Only tables of more than 300 rows get a progress window. Smaller exports cannot be
        // stopped because the callback then always returns true; the total passed to the callback
        // is ignored.
        if (table.rowCount() > kRowsWithoutProgress)
            progress.emplace(QStringLiteral("Export to MySQL"), table.rowCount(), m_window);
        message = exportToMySql(
                      table, m_state.colStatus(), m_state.MySQLmatch(),
                      MySqlSettings::fromList(m_state.MySQL()),
                      [&progress](int done, int) { return !progress || progress->update(done); })
                      .message;
    }
    // Shown only once the wait cursor and any progress window are gone.
    showMessage(message);
}

bool App::showInMessageWindow(const QString &text, bool question, QWidget *over)
{
    // A message that comes while a long operation runs (the update check's answer during an
    // export) is read with the arrow; the wait cursor returns when it is answered.
    std::optional<OverrideCursor> arrow;
    if (QGuiApplication::overrideCursor())
        arrow.emplace(Qt::ArrowCursor);
    // The stored msgOK value is handed to the window, and whatever it holds afterwards is stored
    // back.
    qint64 answer = m_state.msgOK();
    // Deletes itself when closed.
    auto *window = new wMessage(answer, over ? over : static_cast<QWidget *>(m_window));
    window->setQuestion(question);
    window->setText(text);
    // Counts nested open messages; offerNewerVersion waits while this is above zero.
    ++m_messagesUp;
    const bool ok = showModal(*window) == QDialog::Accepted;
    --m_messagesUp;
    m_state.setMsgOK(answer);
    if (m_messagesUp == 0 && m_waitingOffer) {
        // Asked once the code that showed this message has gone on.
        QTimer::singleShot(0, this, [this] {
            // std::exchange clears the waiting offer before it is asked, so each offer is asked
            // once and asking it does not queue it again.
            if (auto version = std::exchange(m_waitingOffer, std::nullopt))
                offerNewerVersion(*version);
        });
    }
    return ok;
}

void App::followState()
{
    // State signals rebuild the table only once it follows the state.
    const auto rebuild = [this] {
        if (m_tableFollowsState)
            ProcessFile();
    };
    connect(&m_state, &AppState::columnsChanged, this, rebuild);
    connect(&m_state, &AppState::decSepChanged, this, rebuild);
    connect(&m_state, &AppState::rangeChanged, this, rebuild);
    connect(&m_state, &AppState::storedSettingsChanged, this, &App::preferencesChanged);
    connect(&m_state, &AppState::billingChanged, this, &App::billingRead);
}

void App::connectMenu()
{
    // The menu's actions belong to the window, so the window must already exist.
    const MenuBar1 &menu = *m_window->menuBar1;
    connect(menu.FileOpen, &QAction::triggered, this, &App::_FileOpen_Action);
    connect(menu.FileOpenURL, &QAction::triggered, this, &App::_FileOpenURL_Action);
    connect(menu.FileOpenRecent, &RecentMenu::chosen, this, &App::openCalendar);
    connect(menu.FileOpenRecent, &RecentMenu::clearRequested, this, &App::clearRecent);
    connect(menu.FileReload, &QAction::triggered, this, &App::_FileReload_Action);
    connect(menu.FileClose, &QAction::triggered, this, &App::_FileClose_Action);
    connect(menu.FileExportTimesheet, &QAction::triggered, this, &App::exportTimesheet);
    connect(menu.FilePrintTimesheet, &QAction::triggered, this, &App::printTimesheet);
    connect(menu.ViewRates, &QAction::triggered, this, &App::showRatesWindow);
    // Queued, so quitting happens after the action's handler has returned.
    connect(menu.FileQuit, &QAction::triggered, this, &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(menu.Preferences, &QAction::triggered, this, &App::_Preferences_Action);
    connect(menu.HelpAboutVelloran, &QAction::triggered, this, &App::_HelpAboutVelloran_Action);
}

void App::showMessage(const QString &text)
{
    showInMessageWindow(text, false);
}

bool App::askQuestion(const QString &text)
{
    return showInMessageWindow(text, true);
}

void App::startUpdateCheck()
{
    // Connected before start, so an answer that comes quickly is not missed.
    connect(m_updateCheck, &UpdateCheck::newerVersionFound, this, &App::offerNewerVersion);
    m_updateCheck->start(versionFileUrl(downloadServer), QStringLiteral(VELLORAN_VERSION));
}

void App::offerNewerVersion(const QString &version)
{
    // While a message is up the offer is kept for later; a second offer in that time replaces the
    // first.
    if (m_messagesUp > 0) {
        m_waitingOffer = version;
        return;
    }
    // Answering yes opens the download page of the same server the version file came from.
    if (askQuestion(QStringLiteral("A new version (v%1) is available. Would like to go to the "
                                   "download page?")
                        .arg(version)))
        openUrl(downloadPageUrl(downloadServer));
}

}  // namespace velloran
