// At start-up the program asks the download server for the newest version and, when it is
// newer, offers the download page. A small server on 127.0.0.1 plays the download server.

#include "app_fixture.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using vtest::AppTest;

namespace {

// Answers every request with the given version file.
class VersionServer : public QTcpServer {
public:
    explicit VersionServer(QByteArray body) : m_body(std::move(body))
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/javascript\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }

private:
    QByteArray m_body;
};

struct Offer {
    QByteArray body;
    qint64 answer;
    QString question;  // empty: nothing asked
    bool opensPage;
};

TEST_F(AppTest, NewerVersionIsOfferedAndTheAnswerDecides)
{
    const Offer offers[] = {
        {"document.write('v4.6');", 1,
         QStringLiteral("A new version (v4.6) is available. Would like to go to the download "
                        "page?"),
         true},
        {"document.write('v4.6');", 0,
         QStringLiteral("A new version (v4.6) is available. Would "
                        "like to go to the download page?"),
         false},
        {"document.write('v4.5');", 1, {}, false},
        {"document.write('v4.10');", 1, {}, false},
        {"<html>no version here</html>", 1, {}, false},
    };
    for (const Offer &offer : offers) {
        VersionServer server(offer.body);
        messages.clear();
        answer = offer.answer;
        QList<QUrl> opened;
        app().openUrl = [&opened](const QUrl &url) { opened.append(url); };
        app().downloadServer = server.url();
        app().Event_Open();
        if (offer.question.isEmpty()) {
            QTest::qWait(1500);
            EXPECT_TRUE(messages.isEmpty()) << offer.body.data();
        } else {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty(); }, 10000));
            EXPECT_EQ(messages, QStringList{offer.question});
        }
        EXPECT_EQ(opened, offer.opensPage
                              ? QList<QUrl>{QUrl(server.url().toString() +
                                                 QStringLiteral("/downloads/velloran/"))}
                              : QList<QUrl>{})
            << offer.body.data();
    }
}

TEST_F(AppTest, UnreachableServerShowsNothing)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    app().downloadServer = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    app().Event_Open();
    QTest::qWait(500);
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
