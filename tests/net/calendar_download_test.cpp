// Fetching a calendar from the web: what the address may show, the title, and the download
// itself against small HTTP and HTTPS servers started here on 127.0.0.1.

#include "net/calendar_download.h"
#include "calendar/reading/calendar_lines.h"
#include "calendar/reading/calendar_shape.h"
#include "net/calendar_address.h"
#include "support/event_wait.h"
#include "support/http_test_server.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSslKey>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;
using vtest::answer;
using vtest::httpResponse;
using vtest::TestServer;

namespace {

const QByteArray kCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Client work\\, 2024\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20240312T090000\r\nDTEND:20240312T103000\r\nSUMMARY:Call\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

// Where the secret of a private address sits: in the path and in the query.
const QString kSecretPath = u"/calendar/ical/private-SECRET1234/basic.ics?token=SECRET5678"_s;

// bytes packed as gzip (with its header and trailer) or as HTTP's "deflate" (zlib's header and
// trailer). With copies > 1 they are packed that many times over and the stream never ends, as
// a compression bomb's: each copy after the first costs the same few bytes.
QByteArray packed(QByteArray bytes, bool gzip, int copies = 1)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED,
                           gzip ? 16 + MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    auto pack = [&](int flush) {
        QByteArray out;
        char buffer[16384];
        stream.next_in = reinterpret_cast<Bytef *>(bytes.data());
        stream.avail_in = uInt(bytes.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
        return out;
    };
    QByteArray out = pack(copies == 1 ? Z_FINISH : Z_FULL_FLUSH);
    if (copies > 1) {
        // After a full flush, the same bytes are packed the same way again.
        const QByteArray again = pack(Z_FULL_FLUSH);
        EXPECT_EQ(pack(Z_FULL_FLUSH), again);
        out += again.repeated(copies - 1);
    }
    deflateEnd(&stream);
    return out;
}

TEST(CalendarAddress, ReadsTheSchemesAndShowsOnlyTheHost)
{
    struct Case {
        QString typed;
        QString fetched;  // empty: refused
        QString shown;
    };
    const std::vector<Case> cases{
        {u"https://cal.example.com/private-SECRET/basic.ics"_s,
         u"https://cal.example.com/private-SECRET/basic.ics"_s, u"https://cal.example.com/…"_s},
        {u"  webcal://p01.example.com/published/SECRET?x=1 "_s,
         u"https://p01.example.com/published/SECRET?x=1"_s, u"https://p01.example.com/…"_s},
        {u"WEBCALS://cloud.example/dav/SECRET"_s, u"https://cloud.example/dav/SECRET"_s,
         u"https://cloud.example/…"_s},
        {u"http://127.0.0.1:8080/SECRET.ics"_s, u"http://127.0.0.1:8080/SECRET.ics"_s,
         u"http://127.0.0.1:8080/…"_s},
        {u"https://user:SECRET@cal.example.com:443/x.ics"_s,
         u"https://user:SECRET@cal.example.com:443/x.ics"_s, u"https://cal.example.com/…"_s},
        {u"ftp://cal.example.com/x.ics"_s, {}, {}},
        {u"https:///no-host.ics"_s, {}, {}},
        {u"/home/me/work.ics"_s, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QUrl url = calendarAddress(c.typed);
        EXPECT_EQ(url.toString(), c.fetched);
        if (url.isValid()) {
            EXPECT_EQ(shownAddress(url), c.shown);
        }
    }
    EXPECT_EQ(withoutAddresses(u"Error transferring https://h.example:8443/SECRET?k=SECRET - "
                               u"server replied: Bad, also http://other.example/SECRET."_s),
              u"Error transferring https://h.example:8443/… - server replied: Bad, also "
              u"http://other.example/…"_s);
    EXPECT_TRUE(isWebAddress(u"Webcal://x.example/y"_s));
    EXPECT_FALSE(isWebAddress(u"C:\\calendars\\https.ics"_s));
}

TEST(CalendarAddress, TitleIsTheCalendarsNameElseTheFileNameElseTheHost)
{
    const CalendarLines named = CalendarLines::fromBytes(kCalendar);
    const CalendarLines unnamed = CalendarLines::fromBytes("BEGIN:VCALENDAR\nEND:VCALENDAR\n");
    // A name written inside an event is the event's, not the calendar's.
    const CalendarLines late = CalendarLines::fromBytes(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nX-WR-CALNAME:no\nEND:VEVENT\nEND:VCALENDAR\n");
    EXPECT_EQ(calendarTitle(u"https://h.example/SECRET/basic.ics"_s, named),
              u"Client work, 2024"_s);
    EXPECT_EQ(calendarTitle(u"https://h.example/SECRET/basic.ics"_s, unnamed), u"basic.ics"_s);
    EXPECT_EQ(calendarTitle(u"https://h.example/public/SECRET"_s, late), u"h.example"_s);
    EXPECT_EQ(calendarTitle(u"/home/me/work.ics"_s, named), u"work.ics"_s);
}

TEST(CalendarShape, TellsACalendarFromAPageAndACutOffBody)
{
    const std::vector<std::pair<QByteArray, CalendarShape>> cases{
        {kCalendar, CalendarShape::Whole},
        {"\xEF\xBB\xBF"
         "begin:vcalendar\n  \nend:vcalendar",
         CalendarShape::Whole},
        {"<!DOCTYPE html><html><body>Sign in</body></html>", CalendarShape::WebPage},
        {kCalendar.first(kCalendar.size() - 30), CalendarShape::CutOff},
        {"BEGIN:VCALENDAR\r\n", CalendarShape::CutOff},
        {"{\"error\": \"not found\"}", CalendarShape::NotCalendar},
        {"", CalendarShape::NotCalendar},
        // A stray line before the calendar does not hide it.
        {" orphan\r\nBEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", CalendarShape::Whole},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18), CalendarShape::NotCalendar},
        // UTF-32 is not read: its BEGIN:VCALENDAR is no line the reader knows.
        {QByteArray("B\0\0\0E\0\0\0G\0\0\0", 12), CalendarShape::NotCalendar},
    };
    for (const auto &[body, shape] : cases) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(CalendarLines::fromBytes(body).shape(), shape);
    }
}

struct Fetched {
    std::optional<DownloadedCalendar> result;
    int finishedCount = 0;
};

// Runs one download to its end, then gives what is queued and the time limit a chance to end it
// a second time.
Fetched fetch(const QString &location, const std::function<void(CalendarDownload &)> &setUp = {})
{
    Fetched fetched;
    CalendarDownload download;
    if (setUp)
        setUp(download);
    QObject::connect(&download, &CalendarDownload::finished, [&](const DownloadedCalendar &result) {
        fetched.result = result;
        ++fetched.finishedCount;
    });
    download.start(location);
    EXPECT_TRUE(vtest::waitUntil([&fetched] { return fetched.finishedCount > 0; }));
    QCoreApplication::processEvents();
    download.timeLimit().expire();
    return fetched;
}

struct DownloadCase {
    const char *name;
    TestServer::Responder respond;
    QString error;  // the reason after "cannot be opened: "; empty: the calendar arrives
    std::function<void(CalendarDownload &)> setUp = {};
};

// Each server is given the secret address; no message may show more of it than the host.
TEST(CalendarDownload, FetchesACalendarOrSaysWhyNot)
{
    const std::vector<DownloadCase> cases{
        {"a calendar", answer(httpResponse(200, kCalendar)), {}},
        {"a calendar ended by closing", answer(httpResponse(200, kCalendar, false)), {}},
        {"a calendar sent packed with gzip",
         answer(httpResponse(200, packed(kCalendar, true), true, "Content-Encoding: gzip\r\n")),
         {}},
        {"a calendar sent packed with deflate, no length announced",
         answer(
             httpResponse(200, packed(kCalendar, false), false, "Content-Encoding: deflate\r\n")),
         {}},
        {"a damaged packed body",
         answer(httpResponse(200, packed(kCalendar, true).replace(12, 6, "damage"), true,
                             "Content-Encoding: gzip\r\n")),
         u"what the server sent is damaged: it cannot be unpacked (gzip)."_s},
        {"a calendar in UTF-32",
         answer(httpResponse(
             200, QStringEncoder(QStringConverter::Utf32LE,
                                 QStringConverter::Flag::WriteBom)(QString::fromUtf8(kCalendar)))),
         u"it is written in UTF-32 (little-endian), which Velloran does not read (it reads "
         u"UTF-8)."_s},
        {"a packing that cannot be unpacked",
         answer(httpResponse(200, kCalendar, true, "Content-Encoding: br\r\n")),
         u"the server sent it packed as “br”, which cannot be unpacked here."_s},
        {"not found", answer(httpResponse(404, "<html>Not Found</html>")),
         u"the server has no calendar there (HTTP 404)."_s},
        {"unauthorized", answer(httpResponse(401, "")),
         u"the server refuses access (HTTP 401). A private address stops working when it is "
         u"reset or the calendar is no longer shared; copy it again from the calendar service."_s},
        {"server error", answer(httpResponse(500, "oops")),
         u"the server answered HTTP 500 Whatever."_s},
        {"a sign-in page", answer(httpResponse(200, "\n<!doctype html><title>Sign in</title>")),
         u"the server sent a web page, not a calendar. The address may be the calendar's page "
         u"rather than its private address in iCal format, or ask for signing in."_s},
        {"cut off before its announced length",
         answer(httpResponse(200, kCalendar).chopped(40) /* the length says more */),
         u"the connection ended before the calendar was complete."_s},
        {"cut off where no length was announced",
         answer(httpResponse(200, kCalendar.chopped(40), false)),
         u"the calendar arrived cut off before its end."_s},
        {"announced larger than the limit", answer(httpResponse(200, kCalendar)),
         u"it is larger than 104 bytes."_s,
         [](CalendarDownload &download) { download.setSizeLimit(104); }},
        {"larger than the limit, no length announced",
         answer(httpResponse(200, kCalendar + QByteArray(5000, '\n'), false)),
         u"it is larger than 1048 bytes."_s,
         [](CalendarDownload &download) { download.setSizeLimit(1048); }},
        {"a body too slow for the time limit",
         [](QTcpSocket *socket) {
             socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nBEGIN:VCALENDAR\r\n");
             auto *drip = new QTimer(socket);
             QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("\r\n"); });
             drip->start(50);
         },
         u"the calendar did not arrive within 0.4 seconds."_s,
         [](CalendarDownload &download) { download.timeLimit().setInterval(400); }},
    };
    for (const DownloadCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server(c.respond);
        const Fetched fetched = fetch(server.base().toString() + kSecretPath, c.setUp);
        ASSERT_TRUE(fetched.result);
        EXPECT_EQ(fetched.finishedCount, 1);
        const DownloadedCalendar &result = *fetched.result;
        EXPECT_EQ(result.ok, c.error.isEmpty());
        if (c.error.isEmpty()) {
            EXPECT_EQ(result.lines.name(), u"Client work, 2024"_s);
            EXPECT_EQ(result.lines.events().size(), 1u);
        } else {
            EXPECT_EQ(result.error, u"The calendar at %1/… cannot be opened: %2"_s.arg(
                                        server.base().toString(), c.error));
        }
        EXPECT_FALSE(result.error.contains(u"SECRET"_s));
        ASSERT_FALSE(server.requestLines().isEmpty());
        EXPECT_EQ(server.requestLines().first(), "GET " + kSecretPath.toUtf8() + " HTTP/1.1");
    }
}

// /hopN redirects to /hopN+1 until N reaches length, which serves the calendar.
TestServer::Responder redirectChain(int length)
{
    return [length](QTcpSocket *socket) {
        const QByteArray line = socket->property("requestLine").toByteArray();
        const int hop = line.mid(line.indexOf("/hop") + 4).split(' ').first().toInt();
        socket->write(hop >= length
                          ? httpResponse(200, kCalendar)
                          : httpResponse(302, {}, true,
                                         "Location: /hop" + QByteArray::number(hop + 1) + "\r\n"));
        socket->disconnectFromHost();
    };
}

// Qt's warnings while it lives: a download must leave none.
class WarningCatcher {
public:
    WarningCatcher() { s_previous = qInstallMessageHandler(&WarningCatcher::handle); }
    ~WarningCatcher() { qInstallMessageHandler(s_previous); }
    static QStringList &warnings()
    {
        static QStringList caught;
        return caught;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings().append(text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// A compression bomb is stopped as soon as what it unpacks to passes the size limit, with that
// reason: not at the time limit, never holding more than the limit, and without a warning from
// Qt. The last one is sent in many pieces.
TEST(CalendarDownload, PackedBodyIsCountedAsItIsUnpacked)
{
    struct Case {
        const char *encoding;
        int mebibytes;  // what the body unpacks to
    };
    constexpr qint64 limit = 3 * 1024 * 1024;
    const QByteArray blankLines(1024 * 1024, '\n');
    for (const Case &c : {Case{"gzip", 24}, Case{"deflate", 24}, Case{"gzip", 3000}}) {
        SCOPED_TRACE(std::string(c.encoding) + " " + std::to_string(c.mebibytes));
        const QByteArray bomb = packed(blankLines, c.encoding == std::string("gzip"), c.mebibytes);
        ASSERT_LT(bomb.size(), c.mebibytes * 2048);
        TestServer server(answer(
            httpResponse(200, bomb, true, "Content-Encoding: " + QByteArray(c.encoding) + "\r\n")));
        WarningCatcher::warnings().clear();
        const WarningCatcher catcher;
        const Fetched fetched =
            fetch(server.base().toString() + kSecretPath,
                  [](CalendarDownload &download) { download.setSizeLimit(limit); });
        ASSERT_TRUE(fetched.result);
        EXPECT_EQ(fetched.finishedCount, 1);
        EXPECT_EQ(fetched.result->error,
                  u"The calendar at %1/… cannot be opened: it is larger than 3 MiB."_s.arg(
                      server.base().toString()));
        EXPECT_EQ(WarningCatcher::warnings(), QStringList());
    }
}

TEST(CalendarDownload, FollowsFiveRedirectsButNotSix)
{
    for (const auto &[length, error] :
         std::vector<std::pair<int, QString>>{{5, {}}, {6, u"it redirects more than 5 times."_s}}) {
        SCOPED_TRACE(length);
        TestServer server(redirectChain(length));
        const Fetched fetched = fetch(server.base().toString() + u"/hop0?SECRET"_s);
        ASSERT_TRUE(fetched.result);
        EXPECT_EQ(fetched.result->ok, error.isEmpty());
        if (error.isEmpty()) {
            // Qt may send a request again when the server hangs up; each hop is asked for.
            const QList<QByteArray> &lines = server.requestLines();
            EXPECT_EQ(QSet<QByteArray>(lines.cbegin(), lines.cend()).size(), 6);
        } else {
            EXPECT_TRUE(fetched.result->error.endsWith(error))
                << fetched.result->error.toStdString();
        }
    }
}

TEST(CalendarDownload, RefusedConnectionAndCancelAreReported)
{
    QString address;
    {
        TestServer closed(answer(httpResponse(200, kCalendar)));
        address = closed.base().toString() + kSecretPath;
    }
    const Fetched refused = fetch(address);
    ASSERT_TRUE(refused.result);
    EXPECT_TRUE(refused.result->error.endsWith(u"the server refuses the connection."_s));

    // Cancelled while the server is silent: no message, and nothing more comes.
    TestServer silent([](QTcpSocket *) {});
    const Fetched cancelled = fetch(silent.base().toString(), [](CalendarDownload &download) {
        QTimer::singleShot(100, &download, &CalendarDownload::cancel);
    });
    ASSERT_TRUE(cancelled.result);
    EXPECT_FALSE(cancelled.result->ok);
    EXPECT_EQ(cancelled.result->error, QString());
    EXPECT_EQ(cancelled.finishedCount, 1);

    const Fetched notAddress = fetch(u"ftp://h.example/SECRET"_s);
    ASSERT_TRUE(notAddress.result);
    EXPECT_EQ(notAddress.result->error,
              u"“ftp://h.example/SECRET” is not a web address: it starts with https://, http://, "
              u"webcal:// or webcals:// and names a server."_s);
}

// A webcal address is fetched over HTTPS: from a server that speaks only plain HTTP, the
// message says so.
TEST(CalendarDownload, WebcalFromAPlainHttpServerGetsAHint)
{
    const QString hint =
        u" A webcal:// address is fetched over HTTPS; if the server offers the calendar only "
        "over plain HTTP, give its address with http:// instead."_s;
    // A plain HTTP server answers the secure connection's first bytes as a bad request.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&plain, &QTcpServer::pendingConnectionAvailable, [&plain] {
        while (QTcpSocket *socket = plain.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write(httpResponse(400, "Bad Request"));
                socket->disconnectFromHost();
            });
        }
    });
    const QString hostAndPath = u"127.0.0.1:%1"_s.arg(plain.serverPort()) + kSecretPath;
    const Fetched webcal = fetch(u"webcal://"_s + hostAndPath);
    ASSERT_TRUE(webcal.result);
    EXPECT_FALSE(webcal.result->ok);
    EXPECT_TRUE(webcal.result->error.endsWith(hint)) << webcal.result->error.toStdString();
    EXPECT_FALSE(webcal.result->error.contains(u"SECRET"_s));

    // Given as https, it gets none.
    const Fetched https = fetch(u"https://"_s + hostAndPath);
    ASSERT_TRUE(https.result);
    EXPECT_FALSE(https.result->error.isEmpty());
    EXPECT_FALSE(https.result->error.contains(u"webcal"_s)) << https.result->error.toStdString();
}

// --- HTTPS with a certificate made for this test ------------------------------------------------

struct SelfSigned {
    QSslCertificate certificate = QSslCertificate();
    QSslKey key = QSslKey();
};

// A self-signed certificate for 127.0.0.1, made by openssl in a temporary folder.
SelfSigned makeSelfSigned()
{
    QTemporaryDir folder;
    QProcess openssl;
    openssl.start(
        u"openssl"_s,
        {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s,
         u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s,
         u"-keyout"_s, folder.filePath(u"key.pem"_s), u"-out"_s, folder.filePath(u"cert.pem"_s)});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        ADD_FAILURE() << "openssl: " << openssl.readAllStandardError().toStdString();
        return SelfSigned();
    }
    QFile certificate(folder.filePath(u"cert.pem"_s));
    QFile key(folder.filePath(u"key.pem"_s));
    EXPECT_TRUE(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
    return {QSslCertificate(certificate.readAll()), QSslKey(key.readAll(), QSsl::Rsa)};
}

TEST(CalendarDownload, SelfSignedCertificateIsRefusedUnlessTrusted)
{
    const SelfSigned own = makeSelfSigned();
    ASSERT_FALSE(own.certificate.isNull());
    ASSERT_FALSE(own.key.isNull());
    TestServer server(answer(httpResponse(200, kCalendar)), own.certificate, own.key);
    const QString address = server.base().toString() + kSecretPath;
    ASSERT_TRUE(address.startsWith(u"https://"_s));

    const Fetched refused = fetch(address);
    ASSERT_TRUE(refused.result);
    EXPECT_FALSE(refused.result->ok);
    EXPECT_TRUE(refused.result->error.startsWith(
        u"The calendar at %1/… cannot be opened: its certificate is not valid: "_s.arg(
            server.base().toString())))
        << refused.result->error.toStdString();
    EXPECT_TRUE(refused.result->error.contains(u"self signed"_s, Qt::CaseInsensitive) ||
                refused.result->error.contains(u"self-signed"_s, Qt::CaseInsensitive))
        << refused.result->error.toStdString();
    EXPECT_FALSE(refused.result->error.contains(u"SECRET"_s));

    const Fetched trusted = fetch(address, [&own](CalendarDownload &download) {
        download.setExtraCaCertificates({own.certificate});
    });
    ASSERT_TRUE(trusted.result);
    EXPECT_TRUE(trusted.result->ok) << trusted.result->error.toStdString();
    EXPECT_EQ(trusted.result->lines.name(), u"Client work, 2024"_s);
}

TEST(CalendarDownload, NeverFollowsHttpsToHttp)
{
    const SelfSigned own = makeSelfSigned();
    TestServer plain(answer(httpResponse(200, kCalendar)));
    TestServer secure(
        answer(httpResponse(301, {}, true, "Location: " + plain.base().toEncoded() + "/x.ics\r\n")),
        own.certificate, own.key);
    const Fetched fetched = fetch(
        secure.base().toString() + kSecretPath,
        [&own](CalendarDownload &download) { download.setExtraCaCertificates({own.certificate}); });
    ASSERT_TRUE(fetched.result);
    EXPECT_TRUE(fetched.result->error.endsWith(
        u"it redirects from https to plain http, which is not followed."_s))
        << fetched.result->error.toStdString();
    EXPECT_TRUE(plain.requestLines().isEmpty());
}

}  // namespace
