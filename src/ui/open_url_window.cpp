/*
 * Builds the Open URL window and runs one download at a time through CalendarDownload. Open checks
 * the address, locks the field and the button, shows the wait cursor and starts the download, and
 * progress fills the line under the field. When the download ends, the window closes with Accepted
 * or Rejected. The exception is a typed address that failed while a report is set: the error is
 * reported and the field is unlocked instead. Cancel and Escape cancel a running download rather
 * than closing the window at once.
 */
#include "ui/open_url_window.h"

#include "net/calendar_address.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace velloran {

OpenUrlWindow::OpenUrlWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OpenUrlWindow"));
    setWindowTitle(QStringLiteral("Open URL"));
    setMinimumWidth(520);

    auto *label = new QLabel(QStringLiteral("Address of the calendar (https, http or webcal):"));
    editAddress = new QLineEdit;
    editAddress->setObjectName(QStringLiteral("editAddress"));
    editAddress->setPlaceholderText(QStringLiteral("https://calendar.example.com/…/basic.ics"));
    label->setBuddy(editAddress);
    progressLine = new QLabel;
    progressLine->setObjectName(QStringLiteral("progressLine"));
    progressLine->setWordWrap(true);

    auto *buttons = new QDialogButtonBox;
    btnOpen = buttons->addButton(QStringLiteral("Open"), QDialogButtonBox::AcceptRole);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOpen, &QPushButton::clicked, this, &OpenUrlWindow::btnOpen_Action);
    connect(btnCancel, &QPushButton::clicked, this, &OpenUrlWindow::btnCancel_Action);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(editAddress);
    layout->addWidget(progressLine);
    layout->addWidget(buttons);

    connect(&m_download, &CalendarDownload::progress, this, &OpenUrlWindow::showProgress);
    connect(&m_download, &CalendarDownload::finished, this, &OpenUrlWindow::downloadFinished);
}

QString OpenUrlWindow::location() const
{
    // An address given to fetch() wins over the field, because the field then holds only the shown
    // form of that address.
    return m_known.isEmpty() ? editAddress->text().trimmed() : m_known;
}

void OpenUrlWindow::fetch(const QString &location)
{
    // Set before the field, so that location() and downloadFinished treat this as a known address,
    // not a typed one.
    m_known = location.trimmed();
    editAddress->setText(shownAddress(m_known));
    btnOpen_Action();
}

void OpenUrlWindow::btnOpen_Action()
{
    // A press while a download runs is ignored, so a running download is never started again.
    if (isFetching())
        return;
    const QUrl address = calendarAddress(location());
    // A mistyped address is corrected here; only a download that failed ends in a message.
    if (!address.isValid()) {
        say(
            QStringLiteral("Give the calendar's address: it starts with https://, http://, "
                           "webcal:// or webcals:// and names a server."));
        editAddress->setFocus();
        return;
    }
    // The outcome of an earlier attempt is cleared, so that result() reflects only this download.
    m_result = {};
    editAddress->setEnabled(false);
    btnOpen->setEnabled(false);
    say(QStringLiteral("Connecting to %1\u2026").arg(address.host()));
    // The wait cursor lasts until downloadFinished resets it.
    m_wait.emplace();
    m_download.start(location());
}

void OpenUrlWindow::btnCancel_Action()
{
    reject();
}

void OpenUrlWindow::reject()
{
    // The cancelled download finishes at once and closes the window through downloadFinished.
    if (isFetching())
        m_download.cancel();
    else
        QDialog::reject();
}

void OpenUrlWindow::showProgress(qint64 received, qint64 total)
{
    const QLocale locale;
    // One short line: the window need not grow for it.
    progressLine->setText(
        total > 0 ? QStringLiteral("Received %1 of %2")
                        .arg(locale.formattedDataSize(received), locale.formattedDataSize(total))
                  : QStringLiteral("Received %1").arg(locale.formattedDataSize(received)));
}

void OpenUrlWindow::downloadFinished(const DownloadedCalendar &result)
{
    m_wait.reset();
    m_result = result;
    const bool typed = m_known.isEmpty();
    // The window closes on success, on an end with no error text, for an address from fetch(), or
    // when no report is set. Every outcome but ok closes it as Rejected.
    if (result.ok || result.error.isEmpty() || !typed || !m_reportFailure) {
        done(result.ok ? Accepted : Rejected);
        return;
    }
    m_reportFailure(result.error);
    // After a reported failure, result() stays empty, so a later close without another download
    // reads as no download having ended.
    m_result = {};
    say({});
    editAddress->setEnabled(true);
    btnOpen->setEnabled(true);
    editAddress->setFocus();
    editAddress->selectAll();
}

// The line under the field, the window growing so that a long text shows whole.
void OpenUrlWindow::say(const QString &text)
{
    progressLine->setText(text);
    layout()->activate();
    // If text that wraps to three lines at the current width needs more height than the window
    // has, the window grows to fit; it is never shrunk here.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

}  // namespace velloran
