#include "LatencyProxy.h"

#include <QElapsedTimer>
#include <QQueue>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// Forwards what `from` receives to `to`, each chunk `delayMs` after it arrived, in order.
class DelayedPipe : public QObject {
public:
    DelayedPipe(QTcpSocket* from, QTcpSocket* to, int delayMs) : QObject(from), m_to(to), m_delay(delayMs)
    {
        m_clock.start();
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { flush(); });
        connect(from, &QTcpSocket::readyRead, this, [this, from] {
            m_queue.enqueue({m_clock.elapsed() + m_delay, from->readAll()});
            if (!m_timer.isActive())
                m_timer.start(m_delay);
        });
    }

private:
    void flush()
    {
        const qint64 now = m_clock.elapsed();
        while (!m_queue.isEmpty() && m_queue.head().first <= now)
            m_to->write(m_queue.dequeue().second);
        if (!m_queue.isEmpty())
            m_timer.start(int(m_queue.head().first - now));
    }

    QTcpSocket* m_to;
    int m_delay;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QQueue<QPair<qint64, QByteArray>> m_queue;
};
}  // namespace

struct LatencyProxy::Server : QTcpServer {
    QString host;
    quint16 targetPort = 0;
    int delay = 0;

    void incomingConnection(qintptr descriptor) override
    {
        auto* client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        auto* upstream = new QTcpSocket(this);
        upstream->connectToHost(host, targetPort);
        upstream->waitForConnected(5000);
        new DelayedPipe(client, upstream, delay);
        new DelayedPipe(upstream, client, delay);
        connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
        connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    }
};

LatencyProxy::LatencyProxy(QString targetHost, quint16 targetPort, int delayMs)
{
    QSemaphore ready;
    m_thread.start();
    auto* server = new Server;
    server->host = std::move(targetHost);
    server->targetPort = targetPort;
    server->delay = delayMs;
    server->moveToThread(&m_thread);
    QMetaObject::invokeMethod(server, [this, server, &ready] {
        server->listen(QHostAddress::LocalHost, 0);
        m_port = server->serverPort();
        ready.release();
    });
    ready.acquire();
    m_server = server;
}

LatencyProxy::~LatencyProxy()
{
    QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}
