#include "export/mysql_wait.h"

#include <QDeadlineTimer>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace velloran {

namespace {

// How long one look at the socket lasts before the caller is asked again whether to go on:
// short enough for "Stop" to feel immediate, long enough to cost nothing.
constexpr qint64 kSliceMs = 50;

constexpr int kWaitEvents = MYSQL_WAIT_READ | MYSQL_WAIT_WRITE | MYSQL_WAIT_EXCEPT;

// What the library waits for and what poll() reports for it.
constexpr struct {
    int wait;
    short poll;
} kEventPairs[] = {
    {MYSQL_WAIT_READ, POLLIN}, {MYSQL_WAIT_WRITE, POLLOUT}, {MYSQL_WAIT_EXCEPT, POLLPRI}};

short pollEvents(int status)
{
    short events = 0;
    for (const auto &pair : kEventPairs) {
        if (status & pair.wait)
            events |= pair.poll;
    }
    return events;
}

int readyEvents(int status, short revents)
{
    int ready = 0;
    for (const auto &pair : kEventPairs) {
        if (revents & pair.poll)
            ready |= pair.wait;
    }
    // A closed or failed socket: the library learns why by trying what it waited for.
    return ready != 0 ? ready : status & kWaitEvents;
}

// What came for a call that waits as `status` says: the events, MYSQL_WAIT_TIMEOUT when the
// call's own time ran out first, or nothing when keepWaiting said no.
std::optional<int> waitFor(MYSQL *mysql, int status, const MySqlWaitCheck &keepWaiting)
{
    QDeadlineTimer deadline(QDeadlineTimer::Forever);
    if (status & MYSQL_WAIT_TIMEOUT)
        deadline.setRemainingTime(qint64(mysql_get_timeout_value_ms(mysql)));
    pollfd socket{mysql_get_socket(mysql), pollEvents(status), 0};
    for (;;) {
        if (keepWaiting && !keepWaiting())
            return std::nullopt;
        const qint64 remaining = deadline.remainingTime();
        const int slice = int(remaining < 0 ? kSliceMs : std::min(remaining, kSliceMs));
        const int count = ::poll(&socket, 1, slice);
        if (count > 0)
            return readyEvents(status, socket.revents);
        if (count < 0 && errno != EINTR)
            return status & kWaitEvents;
        if (deadline.hasExpired())
            return MYSQL_WAIT_TIMEOUT;
    }
}

}  // namespace

bool awaitCall(MYSQL *mysql, int status, const std::function<int(int ready)> &resume,
               const MySqlWaitCheck &keepWaiting)
{
    while (status != 0) {
        const std::optional<int> ready = waitFor(mysql, status, keepWaiting);
        if (!ready)
            return false;
        status = resume(*ready);
    }
    return true;
}

void abandonSocket(MYSQL *mysql)
{
    const my_socket socket = mysql_get_socket(mysql);
    if (socket != MARIADB_INVALID_SOCKET)
        ::shutdown(socket, SHUT_RDWR);
}

}  // namespace velloran
