/*
 * Runs one network reply per start() and turns it into a DownloadedCalendar. readBody() hands each
 * arrival to takeBody(), which checks the announced and the held size and sends a packed body
 * through a BodyInflater; the countdown, cancel() and those checks all end the reply through
 * abortWith(), which records the reason before aborting. onReplyFinished() takes the last bytes,
 * lets go of the reply and emits finished() with outcome(), which picks one message in a fixed
 * order: stop reason, HTTP error status, network error, unfollowed redirect, text encoding, then
 * the calendar's shape.
 */
#include "net/calendar_download.h"

#include "base/text_encoding.h"
#include "calendar/reading/calendar_shape.h"
#include "net/calendar_address.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>

#include <new>
#include <utility>

namespace velloran {

namespace {

// How much of the body Qt holds before we take it; the body itself may be much larger.
constexpr qint64 kReadBufferSize = 1024 * 1024;

int statusCode(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QString statusReason(const QNetworkReply &reply)
{
    const int status = statusCode(reply);
    if (status == 401 || status == 403)
        return QStringLiteral(
                   "the server refuses access (HTTP %1). A private address stops working when "
                   "it is reset or the calendar is no longer shared; copy it again from the "
                   "calendar service.")
            .arg(status);
    if (status == 404 || status == 410)
        return QStringLiteral("the server has no calendar there (HTTP %1).").arg(status);
    const QString phrase =
        reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    return QStringLiteral("the server answered HTTP %1%2.")
        .arg(QString::number(status), phrase.isEmpty() ? QString() : u' ' + phrase);
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 mebibyte = 1024 * 1024;
    // Exact mebibytes read better: 10485760 gives "10 MiB", 1000000 gives "1000000 bytes".
    return bytes % mebibyte == 0 ? QStringLiteral("%1 MiB").arg(bytes / mebibyte)
                                 : QStringLiteral("%1 bytes").arg(bytes);
}

QString shapeReason(CalendarShape shape)
{
    switch (shape) {
    case CalendarShape::WebPage:
        return QStringLiteral(
            "the server sent a web page, not a calendar. The address may be the calendar's "
            "page rather than its private address in iCal format, or ask for signing in.");
    case CalendarShape::CutOff:
        return QStringLiteral("the calendar arrived cut off before its end.");
    case CalendarShape::NotCalendar:
        return QStringLiteral("what the server sent is not a calendar.");
    case CalendarShape::Whole:
        break;
    }
    return {};
}

QString unpackableReason(const QByteArray &encoding, bool unpacked)
{
    // The header's value is capped at 40 characters before it is quoted in a message.
    const QString name = QString::fromLatin1(encoding.left(40));
    // unpacked is true when an inflater was made, so the encoding was known and the data was at
    // fault; false when the encoding is one BodyInflater does not take.
    return unpacked ? QStringLiteral("what the server sent is damaged: it cannot be unpacked (%1).")
                          .arg(name)
                    : QStringLiteral(
                          "the server sent it packed as \u201C%1\u201D, which cannot be "
                          "unpacked here.")
                          .arg(name);
}

}  // namespace

CalendarDownload::CalendarDownload(QObject *parent) : QObject(parent)
{
    // abortWith() does nothing when no reply runs or a stop reason is already set, so a late
    // expiry is harmless.
    connect(&m_timeLimit, &Countdown::expired, this, [this] { abortWith(Stop::TimeLimit); });
}

CalendarDownload::~CalendarDownload()
{
    if (m_reply) {
        // Disconnected before the abort, so the finished signal the abort raises cannot reach
        // onReplyFinished() of an object being destroyed; no finished() is emitted then.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void CalendarDownload::start(const QString &location)
{
    if (m_reply)
        return;
    m_address = calendarAddress(location);
    m_fromWebcal = location.trimmed().startsWith(QStringLiteral("webcal://"), Qt::CaseInsensitive);
    // Every per-download field is reset, so nothing of the previous body, encoding, certificate
    // errors or stop reason reaches this one.
    m_body.clear();
    m_bodyStarted = false;
    m_inflater.reset();
    m_encoding.clear();
    m_sslErrors.clear();
    m_stop = Stop::None;
    if (!m_address.isValid()) {
        // A web scheme that failed later checks may still carry a path worth hiding, so only its
        // shown form is quoted; other text is quoted as typed.
        const QString error =
            QStringLiteral(
                "\u201C%1\u201D is not a web address: it starts with https://, "
                "http://, webcal:// or webcals:// and names a server.")
                .arg(isWebAddress(location) ? shownAddress(location) : location.trimmed());
        // Queued, so the caller's slots run after start() has returned, as for a real download.
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                Q_EMIT finished({false, {}, error});
            },
            Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(m_address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // A chain longer than redirectLimit ends as TooManyRedirectsError, reported in
    // transferError().
    request.setMaximumRedirectsAllowed(redirectLimit);
    request.setRawHeader("Accept", "text/calendar, */*;q=0.5");
    // Named here, so Qt passes a packed body on as it is: the unpacked size is counted against
    // the size limit while unpacking (see takeBody), a compression bomb stopped at once.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Velloran/" VELLORAN_VERSION));
    if (!m_extraCaCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_extraCaCertificates);
        request.setSslConfiguration(tls);
    }
    m_reply = m_manager.get(request);
    // Qt holds at most this much unread, so readyRead keeps handing the body over in pieces rather
    // than the whole at the end.
    m_reply->setReadBufferSize(kReadBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &CalendarDownload::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &CalendarDownload::onReplyFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &CalendarDownload::progress);
    // Never ignored: an invalid certificate ends the download with its reason.
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        QStringList reasons;
        for (const QSslError &error : errors)
            reasons.append(error.errorString());
        m_sslErrors = reasons.join(QStringLiteral("; "));
    });
    // Started after the request is sent; onReplyFinished() stops it.
    m_timeLimit.start();
}

void CalendarDownload::cancel()
{
    abortWith(Stop::Cancelled);
}

void CalendarDownload::abortWith(Stop stop)
{
    // The first reason wins: a time limit arriving after a size stop leaves SizeLimit in place.
    if (!m_reply || m_stop != Stop::None)
        return;
    m_stop = stop;
    // Because the reply finishes at once, onReplyFinished() sees m_stop already set and skips
    // taking more of the body.
    m_reply->abort();  // finishes the reply right here
}

void CalendarDownload::readBody()
{
    if (!m_reply || m_stop != Stop::None)
        return;
    if (const Stop stop = takeBody(*m_reply); stop != Stop::None)
        abortWith(stop);
}

CalendarDownload::Stop CalendarDownload::takeBody(QNetworkReply &reply)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    // A declared Content-Length over the limit stops the download before any byte is read; for a
    // packed body this is the packed size.
    if (announced.isValid() && announced.toLongLong() > m_sizeLimit)
        return Stop::SizeLimit;
    // The encoding is decided once, from the headers present with the first bytes; an unknown one
    // other than identity is kept so unpackBody() refuses it.
    if (!m_bodyStarted) {
        m_bodyStarted = true;
        const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
        if (BodyInflater::unpacks(encoding))
            m_inflater = std::make_unique<BodyInflater>();
        else if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0)
            m_encoding = encoding;
    }
    try {
        if (m_inflater || !m_encoding.isEmpty())
            return unpackBody(reply);
        // Checked before reading: with a 10 MiB limit, 9.5 MiB held and 1 MiB waiting, the
        // download stops and the waiting bytes are never copied.
        if (m_body.size() + reply.bytesAvailable() > m_sizeLimit)
            return Stop::SizeLimit;
        m_body += reply.readAll();
    } catch (const std::bad_alloc &) {
        return Stop::SizeLimit;
    }
    return Stop::None;
}

CalendarDownload::Stop CalendarDownload::unpackBody(QNetworkReply &reply)
{
    if (!m_inflater)
        return Stop::Unpackable;
    while (reply.bytesAvailable() > 0) {
        // The inflater appends onto m_body and itself stops once the unpacked body would pass
        // m_sizeLimit.
        switch (m_inflater->inflate(reply.read(kReadBufferSize), m_body, m_sizeLimit)) {
        case BodyInflater::Result::Fine:
            break;
        case BodyInflater::Result::TooLarge:
            return Stop::SizeLimit;
        case BodyInflater::Result::Damaged:
            // Recorded here too, so outcome() quotes the header; m_inflater being set makes the
            // message say the data is damaged.
            m_encoding = reply.rawHeader("Content-Encoding").trimmed();
            return Stop::Unpackable;
        }
    }
    return Stop::None;
}

void CalendarDownload::onReplyFinished()
{
    if (!m_reply)
        return;
    // What arrived after the last readyRead.
    if (m_stop == Stop::None)
        m_stop = takeBody(*m_reply);
    // m_reply is cleared before finished() is emitted, so isRunning() is false and a slot may call
    // start() again; deleteLater keeps the reply alive for outcome() below.
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    m_timeLimit.stop();
    reply->disconnect(this);
    reply->deleteLater();
    Q_EMIT finished(outcome(*reply));
}

QString CalendarDownload::failure(const QString &reason) const
{
    // Only shownAddress() of the address appears, never its path or query.
    return QStringLiteral("The calendar at %1 cannot be opened: %2")
        .arg(shownAddress(m_address), reason);
}

// A server that speaks only plain HTTP fails a webcal address at the secure connection.
QString CalendarDownload::webcalHint(QNetworkReply::NetworkError error) const
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::UnknownNetworkError:
        break;
    default:
        return {};
    }
    if (!m_fromWebcal)
        return {};
    return QStringLiteral(
        " A webcal:// address is fetched over HTTPS; if the server offers the calendar only over "
        "plain HTTP, give its address with http:// instead.");
}

QString CalendarDownload::transferError(QNetworkReply &reply) const
{
    switch (reply.error()) {
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the server's name is not known (is the network down?).");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the server refuses the connection.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the connection ended before the calendar was complete.");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("the server does not answer.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("there is no network.");
    case QNetworkReply::SslHandshakeFailedError:
        return m_sslErrors.isEmpty()
                   ? QStringLiteral("the secure connection failed.")
                   : QStringLiteral("its certificate is not valid: %1.").arg(m_sslErrors);
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("it redirects more than %1 times.").arg(redirectLimit);
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("it redirects from https to plain http, which is not followed.");
    default:
        // Qt's own texts may quote the whole address.
        return withoutAddresses(reply.errorString()) + u'.';
    }
}

DownloadedCalendar CalendarDownload::outcome(QNetworkReply &reply)
{
    switch (m_stop) {
    case Stop::Cancelled:
        // A cancelled download gives the default result: not ok, with an empty error.
        return {};
    case Stop::TimeLimit:
        return {false,
                {},
                failure(QStringLiteral("the calendar did not arrive within %1 seconds.")
                            .arg(m_timeLimit.interval() / 1000.0))};
    case Stop::SizeLimit:
        return {
            false, {}, failure(QStringLiteral("it is larger than %1.").arg(sizeText(m_sizeLimit)))};
    case Stop::Unpackable:
        // With an error status the status message is used instead, since the packing of an error
        // page is beside the point.
        if (statusCode(reply) < 400)
            return {false, {}, failure(unpackableReason(m_encoding, m_inflater != nullptr))};
        break;
    case Stop::None:
        break;
    }
    // An error status first: Qt reports it as an error of its own, without the status.
    const int status = statusCode(reply);
    if (status >= 400)
        return {false, {}, failure(statusReason(reply))};
    if (reply.error() != QNetworkReply::NoError)
        return {false, {}, failure(transferError(reply)) + webcalHint(reply.error())};
    if (status >= 300)  // a redirect that could not be followed
        return {false, {}, failure(statusReason(reply))};
    // The text encoding is checked before parsing, so a body that is not in a calendar encoding is
    // not split into lines.
    if (const TextEncoding encoding = textEncoding(m_body); !isCalendarEncoding(encoding))
        return {false, {}, failure(unreadEncodingReason(encoding))};
    DownloadedCalendar result;
    try {
        // The body is moved out, leaving m_body empty; a failed allocation while reading lines
        // gives the memory message rather than an exception through finished().
        result.lines = CalendarLines::fromBytes(std::exchange(m_body, {}));
    } catch (const std::bad_alloc &) {
        return {false, {}, failure(QStringLiteral("it is too large for the memory available."))};
    }
    if (const CalendarShape shape = result.lines.shape(); shape != CalendarShape::Whole)
        return {false, {}, failure(shapeReason(shape))};
    result.ok = true;
    return result;
}

}  // namespace velloran
