#pragma once

#include <QString>

class QWidget;

namespace velloran {

class ShownTable;

// What the windows ask of the application beyond changing the shared state: the messages, the
// exports, the MySQL settings check, opening a dropped file and saving the preferences. The
// application implements it; the windows know it by this face only, so none of them depends on
// the application object.
class AppOperations {
public:
    // Each message and question is a window of its own, shown on top of one that is up.
    virtual void showMessage(const QString &text) = 0;
    // Checks the stored connection settings against the server; with discover set, a working
    // table's columns replace MySQLtable. Returns the message for the user, empty when all is well.
    virtual QString chkMySQL(bool discover) = 0;
    // Saves the data window's table as CSV, asking where.
    virtual void ExportDataCSV() = 0;
    // Saves the data window's listed rows as an Excel workbook, asking where; with billing rules
    // in velloran.ini, with what they bill.
    virtual void ExportDataExcel() = 0;
    // Inserts the data window's rows into the MySQL table as the mapping says.
    virtual void ExportDataMySQL() = 0;
    // Asks where to save a table as CSV (suggesting "DATE_FILE_KIND.csv" on the desktop), saves
    // it and reports the outcome.
    virtual void saveTableAsCsv(const ShownTable &table, const QString &kind, QWidget *parent) = 0;
    // Opens the calendar file at path; a file that holds no calendar is refused with a message.
    virtual void openFile(const QString &path) = 0;
    // "R" reads the preferences file, "S" saves it; lastPreferencesError says what went wrong.
    virtual void Preferences(const QString &mode) = 0;
    virtual QString lastPreferencesError() const = 0;

protected:
    ~AppOperations() = default;
};

}  // namespace velloran
