#pragma once

#include <QString>
#include <QThread>

#include <memory>

// A TCP proxy on 127.0.0.1 that holds every chunk it forwards, in both directions, for a
// fixed delay: a representative's slow link, for benchmarks. Runs on a thread of its own.
// Its other modes stand for faulty links between client and server (plain MySQL sessions):
//   Stall     passes the handshake, then holds every packet for good, as a router or VPN
//             that stops answering;
//   StripTls  clears the TLS capability from the server's greeting, as someone in the middle
//             who wants the session in the clear;
//   LoseCommitAnswer  passes a COMMIT to the server, then drops the link instead of its
//             answer: the client cannot know whether the transaction was kept.
class LatencyProxy {
public:
    enum class Mode { Delay, Stall, StripTls, LoseCommitAnswer };

    LatencyProxy(QString targetHost, quint16 targetPort, int delayMs, Mode mode = Mode::Delay);
    ~LatencyProxy();
    quint16 port() const { return m_port; }

    // A server that stops answering and comes back: from now on nothing passes, either way,
    // until release(); then what was held passes in order.
    void hold();
    // The same, from the first packet of the client that holds `text` (that one held too):
    // a stall in the middle of an action.
    void holdOn(const QByteArray& text);
    void release();

private:
    QThread m_thread;
    quint16 m_port = 0;
    struct Server;
    Server* m_server = nullptr;
};
