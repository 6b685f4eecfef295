// The update check: reading the version out of a version file, comparing versions, and the
// request itself against a small HTTP server started here on 127.0.0.1.

#include "net/update_check.h"
#include "support/event_wait.h"
#include "support/http_test_server.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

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

// What a check signalled, in order: "found <version>" and "finished". Its time limit runs out
// only when the test says so.
struct WatchedCheck {
    UpdateCheck check;
    QStringList events;

    WatchedCheck()
    {
        check.timeLimit().holdUntilExpired();
        QObject::connect(&check, &UpdateCheck::newerVersionFound,
                         [this](const QString &v) { events.append(u"found "_s + v); });
        QObject::connect(&check, &UpdateCheck::finished, [this] { events.append(u"finished"_s); });
    }
    qsizetype finishes() const { return events.count(u"finished"_s); }
    // Waits until the check has finished the given number of times in all, then gives what is
    // queued and the time limit a chance to signal again.
    QStringList endAndAfter(qsizetype times = 1)
    {
        EXPECT_TRUE(vtest::waitUntil([&] { return finishes() >= times; }));
        QCoreApplication::processEvents();
        check.timeLimit().expire();
        return events;
    }
};

QStringList runCheck(const QUrl &url)
{
    WatchedCheck watched;
    watched.check.start(url, u"4.5"_s);
    return watched.endAndAfter();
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

// A server that never ends its answer: the check gives up when its time limit runs out,
// however the server stalls, and what came before does not count.
TEST(UpdateCheck, StalledServerEndsAtTheTimeLimit)
{
    auto drips = std::make_shared<int>(0);
    const std::vector<std::pair<const char *, TestServer::Responder>> cases{
        {"accepts and never answers", [](QTcpSocket *) {}},
        {"trickles a byte at a time",
         [drips](QTcpSocket *socket) {
             socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nwrite('v4.6');");
             auto *drip = new QTimer(socket);
             QObject::connect(drip, &QTimer::timeout, socket, [socket, drips] {
                 socket->write(" ");
                 ++*drips;
             });
             drip->start(20);
         }},
    };
    for (const auto &[name, respond] : cases) {
        SCOPED_TRACE(name);
        TestServer server(respond);
        WatchedCheck watched;
        watched.check.start(versionFileUrl(server.base()), u"4.5"_s);
        // Asked, and (for the second server) some of the answer come: still waiting.
        ASSERT_TRUE(vtest::waitUntil([&] { return !server.requestLines().isEmpty(); }));
        if (std::string_view(name).starts_with("trickles")) {
            ASSERT_TRUE(vtest::waitUntil([&] { return *drips >= 3; }));
        }
        EXPECT_TRUE(watched.events.isEmpty());
        watched.check.timeLimit().expire();
        EXPECT_EQ(watched.endAndAfter(), QStringList{u"finished"_s});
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
    WatchedCheck watched;
    watched.check.start(versionFileUrl(server.base()), u"4.5"_s);
    watched.check.start(versionFileUrl(server.base()), u"4.5"_s);
    EXPECT_EQ(watched.endAndAfter(), (QStringList{u"found 4.6"_s, u"finished"_s}));

    watched.check.start(versionFileUrl(server.base()), u"4.5"_s);
    EXPECT_EQ(watched.endAndAfter(2),
              (QStringList{u"found 4.6"_s, u"finished"_s, u"found 4.6"_s, u"finished"_s}));
}

// In the program the time limit runs on the clock.
TEST(UpdateCheck, GivesUpOnTheClockByItself)
{
    TestServer server([](QTcpSocket *) {});
    UpdateCheck check(nullptr, 0);
    QSignalSpy finished(&check, &UpdateCheck::finished);
    check.start(versionFileUrl(server.base()), u"4.5"_s);
    EXPECT_TRUE(vtest::waitUntil([&] { return !finished.isEmpty(); }));
}

}  // namespace
