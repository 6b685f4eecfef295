#pragma once

#include "base/countdown.h"
#include "calendar/limits.h"
#include "calendar/reading/calendar_lines.h"
#include "net/body_inflater.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkReply;

namespace velloran {

// What a download gave: the calendar read from the body, or the message for the user, which
// names the address only by its scheme and host.
struct DownloadedCalendar {
    bool ok = false;
    CalendarLines lines;
    QString error;
};

// Fetches one calendar from the web without blocking: start() sends the request and returns;
// progress() reports what has arrived, finished() the outcome, exactly once per start(). Up to
// five redirects are followed, never from https to http; certificates are checked against the
// system's (and the extra ones a test adds); the body must be a whole calendar. A body sent
// packed (gzip, deflate) is unpacked here, its unpacked size counted against the size limit.
class CalendarDownload : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultTimeLimitMs = kDownloadTimeLimitMs;
    static constexpr qint64 defaultSizeLimit = kDownloadSizeLimit;
    static constexpr int redirectLimit = kRedirectLimit;

    explicit CalendarDownload(QObject *parent = nullptr);
    ~CalendarDownload() override;

    // The whole request, redirects and body included, ends when this runs out.
    Countdown &timeLimit() { return m_timeLimit; }
    // A body larger than this, as sent or as unpacked, is refused.
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }
    // Trusted besides the system's certificates, for a test's own server.
    void setExtraCaCertificates(const QList<QSslCertificate> &certificates)
    {
        m_extraCaCertificates = certificates;
    }

    // Fetches the calendar at location (as calendarAddress() reads it). Ignored while a
    // download runs; finished() comes after start() has returned, also for an address refused
    // at once.
    void start(const QString &location);
    // Ends a running download; finished() reports it as cancelled, with an empty error.
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

Q_SIGNALS:
    // received bytes of total; total is -1 while unknown.
    void progress(qint64 received, qint64 total);
    void finished(const velloran::DownloadedCalendar &result);

private:
    enum class Stop { None, TimeLimit, SizeLimit, Unpackable, Cancelled };

    void readBody();
    // Takes what has arrived, unpacked; why the download must stop, or Stop::None.
    Stop takeBody(QNetworkReply &reply);
    Stop unpackBody(QNetworkReply &reply);
    void onReplyFinished();
    void abortWith(Stop stop);
    QString failure(const QString &reason) const;
    QString transferError(QNetworkReply &reply) const;
    QString webcalHint(QNetworkReply::NetworkError error) const;
    DownloadedCalendar outcome(QNetworkReply &reply);

    QNetworkAccessManager m_manager;
    Countdown m_timeLimit{defaultTimeLimitMs};
    QNetworkReply *m_reply = nullptr;
    QUrl m_address;
    bool m_fromWebcal = false;  // given as webcal://, fetched over HTTPS
    QByteArray m_body;
    bool m_bodyStarted = false;
    std::unique_ptr<BodyInflater> m_inflater;  // for a packed body
    QByteArray m_encoding;                     // a Content-Encoding that cannot be unpacked
    qint64 m_sizeLimit = defaultSizeLimit;
    QList<QSslCertificate> m_extraCaCertificates;
    QString m_sslErrors;
    Stop m_stop = Stop::None;
};

}  // namespace velloran
