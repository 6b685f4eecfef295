#pragma once

#include "app/app_operations.h"
#include "app/app_state.h"
#include "billing/timesheet.h"
#include "calendar/reading/calendar_lines.h"
#include "settings/stored_preferences.h"
#include "watch/calendar_file_watch.h"

#include <QApplication>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace velloran {

class OpenUrlWindow;
class UpdateCheck;
class Window1;

// The application object: owns the shared state and the data window, and runs the program's
// main operations. The windows follow the state's signals and ask it to change; when what the
// table is built from changes, the table is built again, and a changed setting is saved.
class App : public QApplication, public AppOperations {
    Q_OBJECT

public:
    App(int &argc, char **argv, Clock clock = systemClock());
    ~App() override;

    AppState &state() { return m_state; }
    QString lastPreferencesError() const override { return m_lastPreferencesError; }

    // Where the outside world is reached; tests point these elsewhere.
    QUrl downloadServer;
    // How long the update check at start-up may take.
    int updateCheckTimeLimitMs;
    std::function<void(const QUrl &)> openUrl;

    Window1 *window() const;
    // Follows the open calendar file on disk.
    CalendarFileWatch &fileWatch() { return m_watch; }

    // --- operations ------------------------------------------------------------------------
    // "aevt"/"odoc" with the list of files it carries (nothing when it has no list).
    bool Event_HandleAppleEvent(const std::optional<QStringList> &files, const QString &eventClass,
                                const QString &eventId);
    void Event_OpenDocument(const QString &path);
    void Event_Open();
    void Event_Close();

    bool _FileOpen_Action();
    bool _HelpAboutVelloran_Action();
    bool _FileClose_Action();
    bool _Preferences_Action();
    bool _FileOpenURL_Action();
    bool _FileReload_Action();

    void GetFile();
    // Reads the open file, or fetches the open address, again and rebuilds the table; the range,
    // columns, sort, filter and the selected events that are still there stay.
    void Reload();
    // Opens a file or fetches an address (Open Recent, a document handed over, a file dropped).
    void openCalendar(const QString &location);
    // Opens the calendar file at path; a file that holds no calendar is refused with a message,
    // and the calendar open before stays.
    void openFile(const QString &path) override;
    void clearRecent();
    void ProcessFile();
    // "R" reads the preferences file (creating it on a first start), "S" saves it. What went
    // wrong is left in lastPreferencesError (empty after success): the preferences window shows
    // it, start-up and shut-down carry on with the settings in memory.
    void Preferences(const QString &mode) override;
    // Takes the preset, the connection settings and the mapping as the file holds them now,
    // where this window has not changed them itself: what another running window saved.
    void takeSavedPreferences();
    void ExportDataCSV() override;
    void ExportDataExcel() override;
    // Asks where to save the timesheet of the listed rows (suggesting "DATE_FILE_timesheet.pdf"
    // on the desktop), billed by the rules of velloran.ini, writes it as a PDF and reports the
    // outcome.
    void exportTimesheet();
    // Shows the timesheet of the listed rows in Qt's print preview, which prints it.
    void printTimesheet();
    // View > Clients and Rates...: the billing rules of velloran.ini, as it holds them now, in
    // their window, which saves them there.
    void showRatesWindow();
    // Asks where to save a table as CSV (suggesting "DATE_FILE_KIND.csv" on the desktop), saves
    // it and reports the outcome.
    void saveTableAsCsv(const ShownTable &table, const QString &kind, QWidget *parent) override;
    // Checks the stored connection settings against the server; with discover set, a working
    // table's columns replace MySQLtable. Returns the message for the user, empty when all is well.
    QString chkMySQL(bool discover) override;
    // Inserts the shown rows into the MySQL table as the mapping says and reports the outcome.
    void ExportDataMySQL() override;
    // Each message and question is a window of its own, shown on top of one that is up, so
    // none is ever shown twice or changed while it waits for its answer.
    void showMessage(const QString &text) override;
    // The one question the program asks: true when its own window was answered with "OK". The
    // answer is also left in msgOK, which the code that asked never reads: a message answered
    // before must not answer the question.
    bool askQuestion(const QString &text);
    // The range of the stored preset, as the clock reads now.
    void setDateRange();

protected:
    bool event(QEvent *event) override;

private:
    // A stored setting changed: it is saved once the event loop has turned, so the window that
    // changed it answers first and the changes of one turn make one save.
    void preferencesChanged();
    // The message window over the given window (the data window when none).
    bool showInMessageWindow(const QString &text, bool question, QWidget *over = nullptr);
    void startUpdateCheck();
    // Asks whether to open the download page; an offer that comes while a message is up waits
    // until no message is.
    void offerNewerVersion(const QString &version);
    // Where calendars come from (app_sources.cpp).
    ReadOutcome readSource();
    void calendarRead(const QString &title);
    void followSource();
    void loadRecentCalendars();
    void storeRecentCalendars();
    // Reads the billing rules and name from the program's own settings into the state.
    void loadBilling();
    // Rules read from velloran.ini that cannot be used are said once, when the event loop has
    // turned, unless a window that names them is shown first.
    void billingRead();
    bool fetchCalendar(const QString &location);
    bool openFetched(OpenUrlWindow &window);
    // Why the calendar is read again: File > Reload, or the followed file changed on disk, or
    // it stayed cut off before its end for the watch's rest wait.
    enum class Reread { Asked, FileChanged, StayedCut };
    bool rereadFile(Reread why);
    void reloadCalendar(Reread why);
    void fileDisappeared();
    // What the line under the table says of a calendar file that ends before its calendar does.
    QString cutFileNote() const;
    void connectMenu();
    void followState();
    // The timesheet of the listed rows (app_timesheet.cpp); nothing, after a message saying
    // why, when the rules of velloran.ini cannot be used.
    std::optional<Timesheet> listedTimesheet();

    AppState m_state;
    QString m_lastPreferencesError;  // why the last Preferences() failed; empty: it worked
    // The table follows the columns, the separator and the range once start-up has set them.
    bool m_tableFollowsState = false;
    // The stored settings as this window last read or saved them: a save writes only what
    // differs from these over the file as it is then.
    StoredPreferences m_knownPreferences;
    bool m_savePending = false;
    QPointer<Window1> m_window;
    int m_messagesUp = 0;                   // message windows waiting for their answer
    std::optional<QString> m_waitingOffer;  // the newer version, while a message is up
    UpdateCheck *m_updateCheck = nullptr;
    CalendarFileWatch m_watch;
    QStringList m_saidBillingProblems;  // the unusable rules the user was last told of
    bool m_billingProblemsToSay = false;
};

}  // namespace velloran
