#pragma once

#include <QtGlobal>

// What a connection waits for while Connector/C's non-blocking calls are pending.
// `status` holds MYSQL_WAIT_READ/WRITE/TIMEOUT; the answer holds the bits that happened
// (MYSQL_WAIT_TIMEOUT when `timeoutMs` ran out).
struct MariaWaitRequest {
    qintptr socket = -1;
    int status = 0;
    int timeoutMs = -1;  // -1: no limit
};

// Blocks the calling thread until the socket is ready or the timeout runs out.
int mariaBlockingWait(const MariaWaitRequest& request);
