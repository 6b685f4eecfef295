// The update check: reading the version out of a version file, comparing versions, and the
// request itself against a small HTTP server started here on 127.0.0.1.

#include "net/update_check.h"
#include "support/http_test_server.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

struct VersionCase {
    const char *name;
    QByteArray body;
    QString version;
    bool newer;  // than 4.5
};

TEST(VersionFile, ReadsThreeCharactersAfterTheMarkerAndComparesThem)
{
    const std::vector<VersionCase> cases{
        {"newer", "document.write('v4.6');", u"4.6"_s, true},
        {"equal", "document.write('v4.5');", u"4.5"_s, false},
        {"4.10 reads as 4.1", "document.write('v4.10');", u"4.1"_s, false},
        {"10.0 reads as 10. and is newer", "document.write('v10.0');", u"10."_s, true},
        {"the first marker counts", "write('v4.4'); write('v4.9');", u"4.4"_s, false},
        {"no marker: characters 6 to 8", "var v9.9;", u"9.9"_s, true},
        {"no marker, short body", "abcdef", u"f"_s, false},
        {"no marker, shorter still", "abc", QString(), false},
        {"empty body", "", QString(), false},
        {"marker at the end", "write('v", QString(), false},
        {"body ends after the marker", "write('v5", u"5"_s, true},
        {"multi-byte text before the marker", "Größe: write('v4.6')", u"4.6"_s, true},
        {"no marker, counted in characters, not bytes", "äöüßé9.9x", u"9.9"_s, true},
        {"no marker, a character beyond 16 bits counts once", "😀😀😀😀😀4.7", u"4.7"_s, true},
        {"a character beyond 16 bits is not split", "write('v😀.5", u"😀.5"_s, false},
        {"a sign is not part of a version", "write('v+5.", u"+5."_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString version = versionInFile(c.body);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(isNewerVersion(version, u"4.5"_s), c.newer);
    }
}

TEST(UpdateCheckUrls, PageAndFileLieUnderTheServer)
{
    const QUrl server(u"http://downloads.example.org:8080"_s);
    EXPECT_EQ(downloadPageUrl(server).toString(),
              u"http://downloads.example.org:8080/downloads/velloran/"_s);
    EXPECT_EQ(downloadPageUrl(QUrl(u"http://h.example/"_s)).toString(),
              u"http://h.example/downloads/velloran/"_s);
    EXPECT_EQ(versionFileUrl(QUrl(u"http://h.example/mirror/"_s)).toString(),
              u"http://h.example/mirror/downloads/velloran/files/velloran-version.js"_s);
    EXPECT_EQ(defaultDownloadServer().scheme(), u"http"_s);
}

// --- against a small HTTP server ------------------------------------------------------------

using vtest::answer;
using vtest::TestServer;

QByteArray response(int status, const QByteArray &body, bool withLength = true)
{
    return vtest::httpResponse(status, body, withLength);
}

// Runs one check and returns what it signalled, in order: "found <version>" and "finished".
// Waits for finished() at most safetyMs, then a moment longer to catch a second one.
QStringList runCheck(const QUrl &url, int safetyMs = 20000, qint64 *elapsedMs = nullptr,
                     int timeLimitMs = UpdateCheck::defaultTimeLimitMs)
{
    QStringList events;
    UpdateCheck check(nullptr, timeLimitMs);
    QEventLoop loop;
    QObject::connect(&check, &UpdateCheck::newerVersionFound,
                     [&events](const QString &v) { events.append(u"found "_s + v); });
    QObject::connect(&check, &UpdateCheck::finished, [&] {
        events.append(u"finished"_s);
        loop.quit();
    });
    QTimer::singleShot(safetyMs, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    check.start(url, u"4.5"_s);
    loop.exec();
    if (elapsedMs)
        *elapsedMs = clock.elapsed();
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    return events;
}

struct ServerCase {
    const char *name;
    QByteArray response;
    QStringList events;
};

TEST(UpdateCheck, JudgesWhatTheServerSends)
{
    const QStringList newer{u"found 4.6"_s, u"finished"_s};
    const QStringList nothing{u"finished"_s};
    const std::vector<ServerCase> cases{
        {"newer version", response(200, "document.write('v4.6');\n"), newer},
        {"newer version, body ended by closing", response(200, "write('v4.6');", false), newer},
        {"same version", response(200, "document.write('v4.5');\n"), nothing},
        {"no marker, 9.9 at characters 6 to 8",
         response(200, "var v9.9;"),
         {u"found 9.9"_s, u"finished"_s}},
        {"no marker, a page", response(200, "<html><body>4.6</body></html>"), nothing},
        {"error status: its body is read all the same",
         response(404, "<p>Not here; write('v4.6')</p>"), newer},
        {"closed in the middle of the body is a failed transfer",
         "HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\ndocument.write('v4.6');", nothing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server(answer(c.response));
        EXPECT_EQ(runCheck(versionFileUrl(server.base())), c.events);
        // Qt may send a GET again when the server hangs up early; each one asks for the file.
        EXPECT_FALSE(server.requestLines().isEmpty());
        for (const QByteArray &line : server.requestLines())
            EXPECT_EQ(line, "GET /downloads/velloran/files/velloran-version.js HTTP/1.1");
    }
}

TEST(UpdateCheck, RefusedConnectionFindsNothing)
{
    QUrl url;
    {
        TestServer closed(answer(response(200, "write('v4.6')")));
        url = versionFileUrl(closed.base());
    }
    EXPECT_EQ(runCheck(url), QStringList{u"finished"_s});
}

// A server that never ends its answer: the check gives up after its time limit, however the
// server stalls, and what came before does not count.
TEST(UpdateCheck, StalledServerEndsAtTheTimeLimit)
{
    const std::vector<std::pair<const char *, TestServer::Responder>> cases{
        {"accepts and never answers", [](QTcpSocket *) {}},
        {"trickles a byte at a time",
         [](QTcpSocket *socket) {
             socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nwrite('v4.6');");
             auto *drip = new QTimer(socket);
             QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
             drip->start(200);
         }},
    };
    for (const auto &[name, respond] : cases) {
        SCOPED_TRACE(name);
        TestServer server(respond);
        qint64 elapsed = 0;
        // A short limit: the same ending as the five seconds of the program.
        const int limit = 300;
        const QStringList events =
            runCheck(versionFileUrl(server.base()), limit + 3000, &elapsed, limit);
        EXPECT_EQ(events, QStringList{u"finished"_s});
        EXPECT_GE(elapsed, limit - 100);
    }
}

// 100 MB after a valid start: the check reads only up to its limit, judges that, and hangs up,
// so the server gets rid of only a small part of it.
TEST(UpdateCheck, StopsReadingAnOversizedBody)
{
    constexpr qint64 total = 100 * 1024 * 1024;
    auto sent = std::make_shared<qint64>(0);
    TestServer server([sent](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(total) +
                      "\r\n\r\nwrite('v4.6');");
        const QByteArray chunk(64 * 1024, 'x');
        auto refill = [socket, sent, chunk] {
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * chunk.size() && *sent < total)
                *sent += socket->write(chunk);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, refill);
        refill();
    });
    EXPECT_EQ(runCheck(versionFileUrl(server.base())),
              (QStringList{u"found 4.6"_s, u"finished"_s}));
    EXPECT_LT(*sent, total / 4);
}

// A second start() while the first runs is ignored; once finished, the check can run again.
TEST(UpdateCheck, OneFinishPerStartAndReusable)
{
    TestServer server(answer(response(200, "write('v4.6');")));
    UpdateCheck check;
    QEventLoop loop;
    int finished = 0;
    QObject::connect(&check, &UpdateCheck::finished, [&] {
        ++finished;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    check.start(versionFileUrl(server.base()), u"4.5"_s);
    check.start(versionFileUrl(server.base()), u"4.5"_s);
    loop.exec();
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(finished, 1);

    check.start(versionFileUrl(server.base()), u"4.5"_s);
    loop.exec();
    EXPECT_EQ(finished, 2);
}

}  // namespace
