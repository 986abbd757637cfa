#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 for tests of web clients. It runs on the test's
// own event loop; each request is answered by the handler.
class StubHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool announceLength = true;  // send Content-Length
        qint64 cutAfter = -1;         // close the connection after this many body bytes
        int delayMs = 0;              // wait before answering
        // After the body, keep sending filler until this many body bytes went out in all
        // (whatever the announced length) or the client leaves.
        qint64 streamTo = -1;
    };
    using Handler = std::function<Response(const Request&)>;

    explicit StubHttpServer(Handler handler, QObject* parent = nullptr);
    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const;
    QList<Request> requests;

    static Response json(const QByteArray& body, int status = 200);
    static Response redirect(const QString& location, int status = 302);

    // Body bytes written to the clients so far.
    qint64 bodyBytesSent() const { return m_bodyBytesSent; }

private:
    void onConnection();
    void answer(class QTcpSocket* socket, const Request& request);

    QTcpServer m_server;
    Handler m_handler;
    qint64 m_bodyBytesSent = 0;
};
