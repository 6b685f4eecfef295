#pragma once

#include "base/countdown.h"
#include "calendar/limits.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace velloran {

// The download page: "/downloads/velloran/" under the server's base URL.
QUrl downloadPageUrl(const QUrl &server);
// The version file: "files/velloran-version.js" under the download page.
QUrl versionFileUrl(const QUrl &server);
// The download server this build was configured with.
QUrl defaultDownloadServer();

// The version written in a version file: the three characters after the first "ite('v" (fewer
// when the body ends sooner); without that marker, characters 6 to 8. Counted in characters of
// the UTF-8 text, not in bytes.
QString versionInFile(const QByteArray &body);

// Whether remote names a newer version than local: the numbers at the start of both (digits with
// an optional decimal point, otherwise 0), each times 10, compared strictly.
bool isNewerVersion(const QString &remote, const QString &local);

// One look at the version file on the download server, without blocking: start() sends the
// request and returns; the answer arrives through the signals. It never shows or logs anything:
// an unreachable server, a time-out or an unreadable file simply find no newer version.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    // The whole request, redirects and body included, ends after this long unless told
    // otherwise; nothing beyond bodyLimit of a body is read.
    static constexpr int defaultTimeLimitMs = kUpdateCheckTimeLimitMs;
    static constexpr qint64 bodyLimit = kUpdateCheckBodyLimit;

    explicit UpdateCheck(QObject *parent = nullptr, int timeLimitMs = defaultTimeLimitMs);
    ~UpdateCheck() override;

    // Fetches versionFile and compares what it names with localVersion. Ignored while a check is
    // still running.
    void start(const QUrl &versionFile, const QString &localVersion);
    // The time limit of the request under way.
    Countdown &timeLimit() { return m_timeLimit; }

Q_SIGNALS:
    // Only when the file names a newer version; version is the three characters as read.
    void newerVersionFound(const QString &version);
    // Exactly once per start(), after newerVersionFound if that came. A receiver that wants to
    // delete the check uses deleteLater().
    void finished();

private:
    enum class Stop { None, TimeLimit, BodyLimit };

    void readBody();
    void onTimeLimit();
    void onReplyFinished();

    QNetworkAccessManager m_manager;
    Countdown m_timeLimit;
    QNetworkReply *m_reply = nullptr;
    QByteArray m_body;
    QString m_localVersion;
    Stop m_stop = Stop::None;
};

}  // namespace velloran
