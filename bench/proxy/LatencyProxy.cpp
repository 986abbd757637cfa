#include "LatencyProxy.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQueue>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
constexpr int kHeader = 4;                  // 3 bytes of length, 1 of sequence number
constexpr quint16 kClientSsl = 0x0800;      // capability bit of the server's greeting

// What hold(), holdOn() and release() set, for every connection of the proxy.
struct Pausa {
    bool held = false;
    QByteArray trigger;
};

// Forwards what `from` receives to `to`, each chunk `delayMs` after it arrived, in order.
// `filter` may change a chunk, or return false to hold it and everything after it for good.
// While `pausa` holds, chunks wait in the queue.
class DelayedPipe : public QObject {
public:
    using Filter = std::function<bool(QByteArray&)>;

    DelayedPipe(QTcpSocket* from, QTcpSocket* to, int delayMs, Pausa& pausa, bool fromClient, Filter filter = {})
        : QObject(from), m_to(to), m_delay(delayMs), m_pausa(pausa)
    {
        m_clock.start();
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { flush(); });
        connect(from, &QTcpSocket::readyRead, this, [this, from, filter, fromClient] {
            QByteArray chunk = from->readAll();
            if (m_held || (filter && !filter(chunk))) {
                m_held = true;
                return;
            }
            if (fromClient && !m_pausa.trigger.isEmpty() && chunk.contains(m_pausa.trigger)) {
                m_pausa.trigger.clear();
                m_pausa.held = true;
            }
            m_queue.enqueue({m_clock.elapsed() + m_delay, chunk});
            if (!m_timer.isActive())
                m_timer.start(m_delay);
        });
    }

    void flush()
    {
        if (m_pausa.held)
            return;
        const qint64 now = m_clock.elapsed();
        while (!m_queue.isEmpty() && m_queue.head().first <= now)
            m_to->write(m_queue.dequeue().second);
        if (!m_queue.isEmpty())
            m_timer.start(int(m_queue.head().first - now));
    }

private:
    QTcpSocket* m_to;
    int m_delay;
    Pausa& m_pausa;
    bool m_held = false;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QQueue<QPair<qint64, QByteArray>> m_queue;
};

// Walks the client's packets: the first one numbered 0 is its first command, after the
// handshake; from there on nothing passes.
class HoldAfterHandshake {
public:
    bool operator()(QByteArray& chunk)
    {
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            const auto byte = quint8(chunk[i]);
            if (m_skip > 0) {
                --m_skip;
                continue;
            }
            m_header[m_have++] = byte;
            if (m_have < kHeader)
                continue;
            m_have = 0;
            if (m_header[3] == 0)
                return false;
            m_skip = m_header[0] | (m_header[1] << 8) | (m_header[2] << 16);
        }
        return true;
    }

private:
    quint8 m_header[kHeader] = {};
    int m_have = 0;
    qint64 m_skip = 0;
};

// Clears CLIENT_SSL in the server's greeting: protocol version, server version (NUL ended),
// connection id (4), scramble (8), filler (1), then the capabilities' low 2 bytes.
bool stripTls(QByteArray& chunk, bool& done)
{
    if (done)
        return true;
    done = true;
    const qsizetype versionEnd = chunk.indexOf('\0', kHeader + 1);
    const qsizetype at = versionEnd + 1 + 4 + 8 + 1;
    if (versionEnd < 0 || at + 1 >= chunk.size())
        return true;
    chunk[at + 1] = char(quint8(chunk[at + 1]) & ~(kClientSsl >> 8));
    return true;
}
}  // namespace

struct LatencyProxy::Server : QTcpServer {
    QString host;
    quint16 targetPort = 0;
    int delay = 0;
    Mode mode = Mode::Delay;
    Pausa pausa;
    QList<QPointer<DelayedPipe>> pipes;

    void release()
    {
        pausa.held = false;
        pausa.trigger.clear();
        for (const QPointer<DelayedPipe>& pipe : std::as_const(pipes))
            if (pipe)
                pipe->flush();
    }

    void incomingConnection(qintptr descriptor) override
    {
        auto* client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        auto* upstream = new QTcpSocket(this);
        upstream->connectToHost(host, targetPort);
        upstream->waitForConnected(5000);
        DelayedPipe::Filter toServer;
        DelayedPipe::Filter toClient;
        if (mode == Mode::Stall) {
            toServer = HoldAfterHandshake();
        } else if (mode == Mode::StripTls) {
            toClient = [done = false](QByteArray& chunk) mutable { return stripTls(chunk, done); };
        } else if (mode == Mode::LoseCommitAnswer) {
            auto commit = std::make_shared<bool>(false);
            toServer = [commit](QByteArray& chunk) {
                // COM_QUERY (3) with the text COMMIT, in the plain protocol.
                if (chunk.contains(QByteArray("\x03" "COMMIT", 7)))
                    *commit = true;
                return true;
            };
            toClient = [commit, client](QByteArray&) {
                if (!*commit)
                    return true;
                QMetaObject::invokeMethod(client, [client] { client->abort(); }, Qt::QueuedConnection);
                return false;
            };
        }
        pipes << new DelayedPipe(client, upstream, delay, pausa, true, toServer)
              << new DelayedPipe(upstream, client, delay, pausa, false, toClient);
        connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
        connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    }
};

LatencyProxy::LatencyProxy(QString targetHost, quint16 targetPort, int delayMs, Mode mode)
{
    QSemaphore ready;
    m_thread.start();
    auto* server = new Server;
    server->host = std::move(targetHost);
    server->targetPort = targetPort;
    // VORTAN_BENCH_LATENCY_MS replaces the delay every benchmark chose for itself, so that one run
    // measures them all at the same latency (scripts/bench-scale.sh: 0 ms, the server's own time).
    if (mode == Mode::Delay && qEnvironmentVariableIsSet("VORTAN_BENCH_LATENCY_MS"))
        delayMs = qEnvironmentVariableIntValue("VORTAN_BENCH_LATENCY_MS");
    server->delay = delayMs;
    server->mode = mode;
    server->moveToThread(&m_thread);
    QMetaObject::invokeMethod(server, [this, server, &ready] {
        server->listen(QHostAddress::LocalHost, 0);
        m_port = server->serverPort();
        ready.release();
    });
    ready.acquire();
    m_server = server;
}

void LatencyProxy::hold()
{
    QMetaObject::invokeMethod(m_server, [this] { m_server->pausa.held = true; }, Qt::BlockingQueuedConnection);
}

void LatencyProxy::holdOn(const QByteArray& text)
{
    QMetaObject::invokeMethod(m_server, [this, text] { m_server->pausa.trigger = text; }, Qt::BlockingQueuedConnection);
}

void LatencyProxy::release()
{
    QMetaObject::invokeMethod(m_server, [this] { m_server->release(); }, Qt::BlockingQueuedConnection);
}

LatencyProxy::~LatencyProxy()
{
    QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}
