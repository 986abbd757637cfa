/*
 * Serves canned HTTP responses on the loopback address. Each connection gathers bytes until the
 * header and any announced body have arrived, then records the request and passes it to the
 * handler. The handler's Response then controls the delay, truncation and filler streaming of the
 * reply, and every reply announces Connection: close.
 */
#include "StubHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

StubHttpServer::StubHttpServer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
    connect(&m_server, &QTcpServer::newConnection, this, &StubHttpServer::onConnection);
    // Port 0 lets the system pick a free port, which port() and baseUrl() then report.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString StubHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

StubHttpServer::Response StubHttpServer::json(const QByteArray& body, int status)
{
    Response r;
    r.status = status;
    r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    r.body = body;
    return r;
}

StubHttpServer::Response StubHttpServer::redirect(const QString& location, int status)
{
    Response r;
    r.status = status;
    r.headers = {{"Location", location.toUtf8()}};
    return r;
}

void StubHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // One buffer per socket, shared with its read handler, so a request split over several
        // reads is assembled.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Request request;
            // Lines are split on LF and trimmed, so CRLF endings parse as well.
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // Without Content-Length there is no body. Otherwise it waits: a 100-byte header block
            // with length 10 needs 114 buffered bytes.
            const qint64 length = request.headers.value("content-length", "0").toLongLong();
            if (buffer->size() - headerEnd - 4 < length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            // Consumed bytes are dropped so a further request on the same socket parses from its
            // own start.
            buffer->remove(0, headerEnd + 4 + length);
            requests.append(request);
            answer(socket, request);
        });
    }
}

void StubHttpServer::answer(QTcpSocket* socket, const Request& request)
{
    const Response r = m_handler(request);
    // A HEAD reply carries the headers, including the Content-Length of the full body, but no body
    // bytes.
    auto send = [this, socket, r, head = request.method == "HEAD"] {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " Stub\r\n";
        for (const auto& [name, value] : r.headers)
            out += name + ": " + value + "\r\n";
        if (r.announceLength)
            out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        // cutAfter sends only a prefix while Content-Length still announces the whole body, so the
        // client sees a short read.
        const QByteArray body = head ? QByteArray() : r.cutAfter >= 0 ? r.body.left(r.cutAfter) : r.body;
        socket->write(out + body);
        m_bodyBytesSent += body.size();
        // Worked: a 100-byte body with streamTo 200000 leaves 199900 filler bytes, while the
        // default -1 leaves none.
        const qint64 rest = head ? 0 : r.streamTo - body.size();
        if (rest <= 0) {
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        // one chunk more each time the last one left, so a client that stops reading stops the stream
        auto left = std::make_shared<qint64>(rest);
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, left] {
            // Waits until the socket's buffer is empty, then writes at most 64 KiB more.
            if (socket->bytesToWrite() > 0)
                return;
            if (*left <= 0) {
                socket->disconnectFromHost();
                return;
            }
            const QByteArray chunk(int(qMin<qint64>(*left, 64 * 1024)), 'x');
            *left -= chunk.size();
            m_bodyBytesSent += chunk.size();
            socket->write(chunk);
        });
    };
    // With a delay, the timer is tied to the socket, so the answer is dropped if the socket is
    // deleted first.
    if (r.delayMs > 0)
        QTimer::singleShot(r.delayMs, socket, send);
    else
        send();
}
