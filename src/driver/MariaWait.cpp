#include "MariaWait.h"

#include <mysql.h>

static_assert(kMariaWaitRead == MYSQL_WAIT_READ && kMariaWaitWrite == MYSQL_WAIT_WRITE
              && kMariaWaitExcept == MYSQL_WAIT_EXCEPT && kMariaWaitTimeout == MYSQL_WAIT_TIMEOUT);

#ifdef _WIN32
#include <winsock2.h>
#define poll WSAPoll
#else
#include <cerrno>
#include <poll.h>
#endif

int mariaBlockingWait(const MariaWaitRequest& request)
{
    pollfd p{};
    p.fd = decltype(p.fd)(request.socket);
    if (request.status & MYSQL_WAIT_READ)
        p.events |= POLLIN;
    if (request.status & MYSQL_WAIT_WRITE)
        p.events |= POLLOUT;
    if (request.status & MYSQL_WAIT_EXCEPT)
        p.events |= POLLPRI;
    const int timeout = (request.status & MYSQL_WAIT_TIMEOUT) ? request.timeoutMs : -1;
    int n;
    do {
        n = poll(&p, 1, timeout);
#ifdef _WIN32
    } while (false);
#else
    } while (n < 0 && errno == EINTR);
#endif
    if (n == 0)
        return MYSQL_WAIT_TIMEOUT;
    int ready = 0;
    if (p.revents & (POLLIN | POLLHUP | POLLERR))
        ready |= MYSQL_WAIT_READ;
    if (p.revents & (POLLOUT | POLLERR))
        ready |= MYSQL_WAIT_WRITE;
    if (p.revents & POLLPRI)
        ready |= MYSQL_WAIT_EXCEPT;
    // An error of poll itself: let the library find the broken socket.
    return ready ? ready : request.status & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
}
