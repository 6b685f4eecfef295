// At start-up the program asks the download server for the newest version and, when it is
// newer, offers the download page. A small server on 127.0.0.1 plays the download server.

#include "app_fixture.h"

#include "net/update_check.h"
#include "support/event_wait.h"
#include "ui/modal.h"
#include "ui/wmessage.h"

#include <QLabel>
#include <QPushButton>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using vtest::AppTest;

namespace {

// The check the last start-up began, its time limit held: it runs out only when the test says.
velloran::UpdateCheck &heldCheck(velloran::App &app)
{
    // Every Event_Open begins a check, and the last UpdateCheck among the app's children is taken
    // as the newest. Holding its time limit keeps it from running out unless a test expires it.
    velloran::UpdateCheck &check = *app.findChildren<velloran::UpdateCheck *>().last();
    check.timeLimit().holdUntilExpired();
    return check;
}

// Until the check has ended: its time limit runs exactly as long as its request.
void waitForTheEnd(velloran::UpdateCheck &check)
{
    // The check has ended once its time limit is no longer active.
    EXPECT_TRUE(vtest::waitUntil([&check] { return !check.timeLimit().isActive(); }));
}

// Answers every request with the given version file.
class VersionServer : public QTcpServer {
public:
    explicit VersionServer(QByteArray body) : m_body(std::move(body))
    {
        // Listens on a free local port, which url() reports. On each readable request the request
        // is discarded, a 200 reply carrying the body is written, and the connection is closed, so
        // the body ends where the connection does.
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

// One start-up case: the body the server returns, the fixture's answer to a question, the question
// expected (if any), and whether the download page opens.
struct Offer {
    QByteArray body;
    qint64 answer;
    QString question;  // empty: nothing asked
    bool opensPage;
};

TEST_F(AppTest, NewerVersionIsOfferedAndTheAnswerDecides)
{
    // v4.6 is offered; v4.5, v4.10 and a page without a version ask nothing. Answer 1 takes the
    // offer and opens /downloads/velloran/ on the server, while 0 declines it.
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
        // Pages are recorded instead of opened, so the test can check which URL the accepted offer
        // opens.
        app().openUrl = [&opened](const QUrl &url) { opened.append(url); };
        app().downloadServer = server.url();
        app().Event_Open();
        waitForTheEnd(heldCheck(app()));
        EXPECT_EQ(messages, offer.question.isEmpty() ? QStringList{} : QStringList{offer.question})
            << offer.body.data();
        EXPECT_EQ(opened, offer.opensPage
                              ? QList<QUrl>{QUrl(server.url().toString() +
                                                 QStringLiteral("/downloads/velloran/"))}
                              : QList<QUrl>{})
            << offer.body.data();
    }
}

// The offer arrives while a plain message is up, answered "OK": the message keeps its text, the
// offer is asked only once it is closed, and only its own answer opens the download page.
TEST_F(AppTest, AnOfferWaitsForTheMessageThatIsUpAndTakesOnlyItsOwnAnswer)
{
    auto *check = app().findChild<velloran::UpdateCheck *>();
    ASSERT_NE(check, nullptr);
    const QString question =
        QStringLiteral("A new version (v4.6) is available. Would like to go to the download page?");
    enum class Answer { CloseBox, Cancel, Ok };
    for (const Answer questionAnswer : {Answer::CloseBox, Answer::Cancel, Answer::Ok}) {
        QStringList shown;
        int up = 0;
        int mostUp = 0;
        // Counts how many messages are up at once. Inside the first message, newerVersionFound is
        // emitted, so the offer arrives while that message is still up. The shown text must stay
        // the same before the message is answered.
        velloran::modalRunner() = [&](QDialog &dialog) {
            auto &message = dynamic_cast<velloran::wMessage &>(dialog);
            mostUp = std::max(mostUp, ++up);
            const QString text = message.StaticText1->text();
            shown.append(text);
            if (shown.size() == 1)
                Q_EMIT check->newerVersionFound(QStringLiteral("4.6"));
            EXPECT_EQ(message.StaticText1->text(), text);
            // A message whose second button is hidden offers only OK. The question is answered
            // with button 1, button 2 or the close box.
            if (message.PushButton2->isHidden() || questionAnswer == Answer::Ok)
                message.PushButton1_Action();
            else if (questionAnswer == Answer::Cancel)
                message.PushButton2_Action();
            else
                message.close();
            --up;
            return message.result();
        };
        QList<QUrl> opened;
        app().openUrl = [&opened](const QUrl &url) { opened.append(url); };

        app().showMessage(QStringLiteral("Export to CSV successful!"));
        EXPECT_EQ(shown, QStringList{QStringLiteral("Export to CSV successful!")});
        ASSERT_TRUE(vtest::waitUntil([&shown] { return shown.size() == 2; }));
        EXPECT_EQ(shown.last(), question);
        // The offer never stacks on the message: at most one dialog is up at any time.
        EXPECT_EQ(mostUp, 1);
        EXPECT_EQ(opened.size(), questionAnswer == Answer::Ok ? 1 : 0) << int(questionAnswer);
        // msgOK reads 0 only after Cancel; the close box leaves it at 1, as OK does.
        EXPECT_EQ(app().state().msgOK(), questionAnswer == Answer::Cancel ? 0 : 1);
    }
}

// A download server that misbehaves in the given way.
class BadServer : public QTcpServer {
public:
    enum Kind { Silent, Huge, ClosesMidBody, ErrorPage };

    explicit BadServer(Kind kind)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, kind] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, kind] {
                socket->readAll();
                ++requests;
                switch (kind) {
                case Silent:
                    return;
                case Huge:
                    // Huge announces and sends 100 × 1024 × 1024 = 104857600 bytes.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\n");
                    socket->write(QByteArray(100 * 1024 * 1024, 'x'));
                    return;
                case ClosesMidBody:
                    // ClosesMidBody promises 500 bytes but closes after the start of a version
                    // string.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\nwrite('v4.6");
                    socket->disconnectFromHost();
                    return;
                case ErrorPage:
                    // ErrorPage answers 502 with a body of exactly the 38 bytes it announces.
                    socket->write(
                        "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 38\r\n\r\n"
                        "<html><h1>502 Bad Gateway</h1></html>\n");
                    return;
                }
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }

    // Counts the readyRead events that brought data, so a test can wait until the request has
    // reached the server.
    int requests = 0;
};

TEST_F(AppTest, MisbehavingServersNeitherDelayStartUpNorShowAnything)
{
    for (const BadServer::Kind kind :
         {BadServer::Silent, BadServer::Huge, BadServer::ClosesMidBody, BadServer::ErrorPage}) {
        BadServer server(kind);
        messages.clear();
        app().downloadServer = server.url();
        app().Event_Open();
        velloran::UpdateCheck &check = heldCheck(app());
        // The window is up while the request is still under way.
        EXPECT_TRUE(check.timeLimit().isActive()) << kind;
        EXPECT_TRUE(window().isVisible());
        ASSERT_TRUE(vtest::waitUntil([&server] { return server.requests > 0; }));
        // A server that never answers is left when the time limit runs out.
        if (kind == BadServer::Silent)
            check.timeLimit().expire();
        waitForTheEnd(check);
        EXPECT_TRUE(messages.isEmpty()) << kind << ": " << messages.join(u'\n').toStdString();
    }
}

TEST_F(AppTest, UnreachableServerShowsNothing)
{
    QTcpServer closed;
    // The port is bound and then released, so the check's request goes to a port where nothing
    // listens.
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    app().downloadServer = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    app().Event_Open();
    waitForTheEnd(heldCheck(app()));
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
