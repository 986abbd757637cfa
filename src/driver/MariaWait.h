#pragma once

#include <QString>

#include <functional>

// Connector/C's MYSQL_WAIT_* bits, for waiters that do not include its headers.
enum MariaWaitBits { kMariaWaitRead = 1, kMariaWaitWrite = 2, kMariaWaitExcept = 4, kMariaWaitTimeout = 8 };

// What a connection waits for while Connector/C's non-blocking calls are pending.
// `status` holds MariaWaitBits; the answer holds the bits that happened (kMariaWaitTimeout
// when `timeoutMs` ran out), or kMariaWaitCancelled.
struct MariaWaitRequest {
    qintptr socket = -1;
    int status = 0;
    int timeoutMs = -1;  // -1: no limit
    QString what;        // what the connection is doing, in the user's words
};

// The user gave up waiting: the call ends as a lost connection.
constexpr int kMariaWaitCancelled = -1;

// Waits in a way of its own, e.g. with the event loop running.
using MariaWaiter = std::function<int(const MariaWaitRequest&)>;

// Blocks the calling thread until the socket is ready or the timeout runs out.
int mariaBlockingWait(const MariaWaitRequest& request);
