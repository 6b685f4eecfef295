// The timesheet of the listed rows, billed by the rules of velloran.ini: File > Export Timesheet
// (PDF)... and File > Print Timesheet....

#include "app/app.h"

#include "app/window1.h"
#include "billing/billing_settings.h"
#include "billing/table_billing.h"
#include "calendar/table/date_range.h"
#include "calendar/table/decimal_separator.h"
#include "net/calendar_address.h"
#include "print/timesheet_pdf.h"
#include "settings/recent_calendars.h"
#include "ui/event_table_model.h"
#include "ui/file_dialogs.h"
#include "ui/modal.h"
#include "ui/wait_cursor.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace velloran {

namespace {

// The desktop when it is an existing folder, otherwise the home folder.
QString saveFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

}  // namespace

// Reads velloran.ini anew each time, so rules saved since start-up or by the rates window are the
// ones billed.
std::optional<Timesheet> App::listedTimesheet()
{
    loadBilling();
    const BillingSettings &billing = m_state.billing();
    if (!m_state.billingProblems().isEmpty()) {
        m_billingProblemsToSay = false;  // said here
        showMessage(QStringLiteral("No timesheet: rules in %1 cannot be used.\n%2")
                        .arg(QDir::toNativeSeparators(programSettingsPath()),
                             m_state.billingProblems().join(u'\n')));
        return std::nullopt;
    }
    // The wait cursor stays until the function returns, covering billing and building the sheet.
    const WaitCursor wait;
    const EventTable &table = m_window->model().table();
    // Bills the rows of the table the data window's model holds, which is what is listed now.
    const TableBilling billed(table, billing.rules);
    const TimesheetForm form{billing.yourName, decimalSeparator(m_state.decSep()), true};
    // The sheet covers the listed range, dateFrom to dateTo, both inclusive.
    return makeTimesheet(table, billed, {m_state.dateFrom(), m_state.dateTo()}, form);
}

void App::exportTimesheet()
{
    // With no calendar open the name is empty, giving "DATE__timesheet.pdf" with two underscores.
    const QString name =
        m_state.file().isEmpty() ? QString() : calendarTitle(m_state.file(), m_state.calLines());
    const QString suggested =
        QDir(saveFolder())
            .filePath(m_state.now().date().toString(QStringLiteral("yyyy-MM-dd")) + u'_' + name +
                      QStringLiteral("_timesheet.pdf"));
    // An empty path means the dialog was cancelled, and nothing is written or said.
    const QString path =
        FileDialogs::saveFile(m_window, QStringLiteral("Export Timesheet (PDF)"), suggested);
    if (path.isEmpty())
        return;
    // The path is asked for before the rules are read, so unusable rules end the export after the
    // dialog, with their message and no file.
    const std::optional<Timesheet> sheet = listedTimesheet();
    if (!sheet)
        return;
    QString error;
    {
        const WaitCursor wait;
        // The writer returns an error text, empty on success, and that decides which message
        // follows.
        error = writeTimesheetPdf(*sheet, path);
    }
    showMessage(
        error.isEmpty()
            ? QStringLiteral("The timesheet was written to %1.").arg(QDir::toNativeSeparators(path))
            : error);
}

void App::printTimesheet()
{
    const std::optional<Timesheet> sheet = listedTimesheet();
    if (!sheet)
        return;
    // High resolution, the paper size chosen for the current locale and 15 mm margins on each
    // side.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(paperSizeFor(QLocale()));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("Timesheet"));
    QPrintPreviewDialog preview(&printer, m_window);
    preview.setObjectName(QStringLiteral("PrintTimesheet"));
    preview.setWindowTitle(QStringLiteral("Print Timesheet"));
    // The preview may ask for painting more than once, for example after a page setup change; each
    // time it paints from the same sheet, captured by reference, which lives until this function
    // returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&sheet](QPrinter *target) { paintTimesheet(*sheet, *target); });
    showModal(preview);
}

}  // namespace velloran
