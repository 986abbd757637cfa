#pragma once

#include <QString>
#include <QThread>

#include <memory>

// A TCP proxy on 127.0.0.1 that holds every chunk it forwards, in both directions, for a
// fixed delay: a representative's slow link, for benchmarks. Runs on a thread of its own.
class LatencyProxy {
public:
    LatencyProxy(QString targetHost, quint16 targetPort, int delayMs);
    ~LatencyProxy();
    quint16 port() const { return m_port; }

private:
    QThread m_thread;
    quint16 m_port = 0;
    struct Server;
    Server* m_server = nullptr;
};
