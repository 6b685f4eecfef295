#pragma once

#include "net/calendar_download.h"
#include "ui/wait_cursor.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velloran {

// File > Open URL...: one field for a calendar's address, "Open" and "Cancel". "Open" fetches
// the calendar in the background, with the wait cursor and a progress line; the window closes
// when the download has ended, and result() tells how. "Cancel" ends a running download. With
// a failure report set, a typed address that fails is reported through it and the window stays,
// the address in the field to be mended.
class OpenUrlWindow : public QDialog {
    Q_OBJECT

public:
    explicit OpenUrlWindow(QWidget *parent = nullptr);

    QLineEdit *editAddress;
    QLabel *progressLine;
    QPushButton *btnOpen;
    QPushButton *btnCancel;

    // Where the window fetches from; tests trust their own certificate through it.
    CalendarDownload &download() { return m_download; }
    bool isFetching() const { return m_download.isRunning(); }
    // Fetches a known address at once (a reload, Open Recent); the field shows only its host,
    // since the address may hold a secret token.
    void fetch(const QString &location);
    // The address as the user gave it (what Open Recent keeps), once the window has closed.
    QString location() const;
    // What the download gave; not ok with an empty error when none ran to its end, or when a
    // failure was reported and the window then closed.
    const DownloadedCalendar &result() const { return m_result; }
    void setFailureReport(std::function<void(const QString &)> report)
    {
        m_reportFailure = std::move(report);
    }

public Q_SLOTS:
    void btnOpen_Action();
    void btnCancel_Action();

protected:
    void reject() override;

private:
    void showProgress(qint64 received, qint64 total);
    void downloadFinished(const DownloadedCalendar &result);
    void say(const QString &text);

    CalendarDownload m_download;
    DownloadedCalendar m_result;
    QString m_known;  // the address fetch() was given
    std::optional<WaitCursor> m_wait;
    std::function<void(const QString &)> m_reportFailure;
};

}  // namespace velloran
