#include "net/update_check.h"

#include "base/leading_number.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace velloran {

namespace {

// Index just past count characters from index from; a surrogate pair is one character.
qsizetype skipCharacters(QStringView text, qsizetype from, qsizetype count)
{
    qsizetype i = from;
    for (; count > 0 && i < text.size(); --count) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
    }
    return i;
}

// A version is digits with an optional point. leadingNumber also takes a sign, which would read
// "+5." as 5 and report it as newer; a "-" could only lower the value, but is no number either.
double versionValue(const QString &text)
{
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        return 0;
    return leadingNumber(text);
}

// Failures below the HTTP layer (refused, unresolvable, closed early, cancelled, proxy) leave no
// body worth reading; an HTTP error status still comes with a complete body.
bool transferFailed(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

}  // namespace

QUrl downloadPageUrl(const QUrl &server)
{
    QUrl url = server.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    // A base given with a trailing slash ("http://host/") must not give "//downloads".
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/downloads/velloran/"));
    return url;
}

QUrl versionFileUrl(const QUrl &server)
{
    return downloadPageUrl(server).resolved(QUrl(QStringLiteral("files/velloran-version.js")));
}

QUrl defaultDownloadServer()
{
    return QUrl(QStringLiteral(VELLORAN_DOWNLOAD_SERVER));
}

QString versionInFile(const QByteArray &body)
{
    static constexpr QStringView marker = u"ite('v";
    const QString text = QString::fromUtf8(body);
    const qsizetype found = text.indexOf(marker);
    const qsizetype from = found >= 0 ? found + marker.size() : skipCharacters(text, 0, 5);
    return text.sliced(from, skipCharacters(text, from, 3) - from);
}

bool isNewerVersion(const QString &remote, const QString &local)
{
    return versionValue(remote) * 10 > versionValue(local) * 10;
}

UpdateCheck::UpdateCheck(QObject *parent, int timeLimitMs)
    : QObject(parent), m_timeLimit(timeLimitMs)
{
    connect(&m_timeLimit, &Countdown::expired, this, &UpdateCheck::onTimeLimit);
}

UpdateCheck::~UpdateCheck()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateCheck::start(const QUrl &versionFile, const QString &localVersion)
{
    if (m_reply)
        return;
    m_body.clear();
    m_stop = Stop::None;
    m_localVersion = localVersion;

    QNetworkRequest request(versionFile);
    // One request per start: no idle connection is kept open after it.
    request.setRawHeader("Connection", "close");
    m_reply = m_manager.get(request);
    // Qt's own buffer stops filling at the limit, so an endless body never piles up in memory.
    m_reply->setReadBufferSize(bodyLimit);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateCheck::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::onReplyFinished);
    m_timeLimit.start();
}

void UpdateCheck::readBody()
{
    if (!m_reply || m_stop != Stop::None)
        return;
    const qint64 room = bodyLimit - m_body.size();
    m_body += m_reply->read(std::min(room, m_reply->bytesAvailable()));
    if (m_reply->bytesAvailable() > 0) {
        // The marker rule looks only at the first occurrence, so the part read so far decides
        // just as the whole body would whenever the marker lies in it.
        m_stop = Stop::BodyLimit;
        m_reply->abort();  // finishes the reply right here
    }
}

void UpdateCheck::onTimeLimit()
{
    if (!m_reply)
        return;
    m_stop = Stop::TimeLimit;
    m_reply->abort();
}

void UpdateCheck::onReplyFinished()
{
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    if (!reply)
        return;
    m_timeLimit.stop();
    reply->disconnect(this);
    reply->deleteLater();
    // What arrived after the last readyRead; anything past the limit is left unread.
    if (m_stop == Stop::None)
        m_body += reply->read(bodyLimit - m_body.size());

    const bool failed =
        m_stop == Stop::TimeLimit || (m_stop == Stop::None && transferFailed(reply->error()));
    const QByteArray body = std::exchange(m_body, {});
    const QString version = failed ? QString() : versionInFile(body);
    if (isNewerVersion(version, m_localVersion))
        Q_EMIT newerVersionFound(version);
    Q_EMIT finished();
}

}  // namespace velloran
