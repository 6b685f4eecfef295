#pragma once

// A small HTTP server on 127.0.0.1 for the tests of what the program fetches from the web: each
// request, once its head has arrived, is answered by whatever the responder does to the socket.
// Given a certificate and key, it speaks HTTPS.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vtest {

// The responder finds the request's first line in the socket's property "requestLine".
class TestServer {
public:
    using Responder = std::function<void(QTcpSocket *)>;

    explicit TestServer(Responder respond, const QSslCertificate &certificate = QSslCertificate(),
                        const QSslKey &key = QSslKey())
        : m_respond(std::move(respond))
    {
        if (certificate.isNull()) {
            m_server = std::make_unique<QTcpServer>();
        } else {
            auto tls = std::make_unique<QSslServer>();
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(certificate);
            configuration.setPrivateKey(key);
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(configuration);
            m_server = std::move(tls);
            m_scheme = "https";
        }
        EXPECT_TRUE(m_server->listen(QHostAddress::LocalHost, 0));
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable,
                         [this] { accept(); });
    }

    QUrl base() const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                        .arg(QLatin1StringView(m_scheme), QString::number(m_server->serverPort())));
    }
    // The first line of each request: "GET /path HTTP/1.1".
    const QList<QByteArray> &requestLines() const { return m_requestLines; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                const bool answered = head->contains("\r\n\r\n");
                *head += socket->readAll();
                if (answered || !head->contains("\r\n\r\n"))
                    return;
                m_requestLines.append(head->left(head->indexOf("\r\n")));
                socket->setProperty("requestLine", m_requestLines.last());
                m_respond(socket);
            });
        }
    }

    std::unique_ptr<QTcpServer> m_server;
    const char *m_scheme = "http";
    Responder m_respond;
    QList<QByteArray> m_requestLines;
};

// An HTTP/1.1 answer with this status and body, the connection closed after it; without a
// length, the body ends where the connection does.
inline QByteArray httpResponse(int status, const QByteArray &body, bool withLength = true,
                               const QByteArray &moreHeaders = {})
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Whatever\r\n" +
                      "Content-Type: text/plain\r\nConnection: close\r\n" + moreHeaders;
    if (withLength)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

// Writes bytes and hangs up once they are out.
inline TestServer::Responder answer(const QByteArray &bytes)
{
    return [bytes](QTcpSocket *socket) {
        socket->write(bytes);
        socket->disconnectFromHost();
    };
}

}  // namespace vtest
