#pragma once

#include <QString>

#include <functional>

// How a connection waits for its socket while Connector/C's non-blocking calls are pending.
// `status` holds MYSQL_WAIT_READ/WRITE/TIMEOUT; the answer holds the bits that happened
// (MYSQL_WAIT_TIMEOUT when `timeoutMs` ran out), or -1 when the user gave up waiting.
struct MariaWaitRequest {
    qintptr socket = -1;
    int status = 0;
    int timeoutMs = -1;  // -1: no limit
    QString what;        // what is waited for, for the user
};
using MariaWaiter = std::function<int(const MariaWaitRequest&)>;

// Blocks the calling thread until the socket is ready or the timeout runs out.
int mariaBlockingWait(const MariaWaitRequest& request);
