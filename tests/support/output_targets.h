#pragma once

// What the tests of the exports write to besides files: a FIFO read while the program writes,
// and character devices a test may write to without putting the system's at risk.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace vtest {

// A FIFO made for a test and read by a thread of its own while the program writes to it, so a
// writer of more than the pipe holds never blocks. A writer that never comes (a FIFO replaced
// by a file) leaves the reader with nothing rather than waiting: stop() ends the reading. A
// reader that wants only readAtMost bytes closes its end once it has them, as `head -c` does.
class FifoReader {
public:
    explicit FifoReader(const QString &path, qsizetype readAtMost = -1) : m_readAtMost(readAtMost)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) != 0 || ::pipe(m_stop) != 0)
            return;
        // Opened without waiting for a writer; poll() below waits for what it writes.
        m_fifo = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        if (m_fifo >= 0)
            m_thread = std::thread([this] { read(); });
    }
    ~FifoReader() { stop(); }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    bool isOpen() const { return m_fifo >= 0; }

    // Call once the writer is done: takes what is left in the pipe, ends the thread and
    // returns everything read.
    QByteArray stop()
    {
        if (m_thread.joinable()) {
            const char done = 1;
            (void)::write(m_stop[1], &done, 1);
            m_thread.join();
        }
        for (int *fd : {&m_fifo, &m_stop[0], &m_stop[1]}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
        return m_read;
    }

private:
    void read()
    {
        for (;;) {
            pollfd fds[2] = {{m_fifo, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                return;
            const bool stopping = fds[1].revents != 0;
            // Everything there now; 0 means the writer has closed its end.
            char buffer[16384];
            ssize_t got;
            while ((got = ::read(m_fifo, buffer, wanted(sizeof buffer))) > 0)
                m_read.append(buffer, qsizetype(got));
            if (m_read.size() == m_readAtMost) {
                ::close(m_fifo);
                m_fifo = -1;
                return;
            }
            if (stopping || (got == 0 && (fds[0].revents & POLLHUP)))
                return;
        }
    }

    size_t wanted(size_t room) const
    {
        return m_readAtMost < 0 ? room : std::min(room, size_t(m_readAtMost - m_read.size()));
    }

    qsizetype m_readAtMost;
    int m_fifo = -1;
    int m_stop[2] = {-1, -1};
    QByteArray m_read;
    std::thread m_thread;
};

// A character device that swallows what is written ("null") or refuses it ("full"), safe to
// write to: root, who could replace /dev/null itself if an export went wrong, gets a device of
// the same kind made in folder; anyone else gets the system's, which they cannot replace.
// Empty when there is none (no right to make devices, or a file system that does not open them).
inline QString characterDevice(const QString &folder, const char *name)
{
    const bool full = QByteArrayView(name) == "full";
    if (::geteuid() != 0)
        return QStringLiteral("/dev/") + QString::fromLatin1(name);
    const QString path = folder + u'/' + QString::fromLatin1(name);
    const QByteArray local = QFile::encodeName(path);
    if (::mknod(local.constData(), S_IFCHR | 0666, makedev(1, full ? 7 : 3)) != 0)
        return {};
    const int fd = ::open(local.constData(), O_WRONLY);
    if (fd < 0)
        return {};
    ::close(fd);
    return path;
}

// What stands at path (symbolic links followed): S_IFREG, S_IFCHR, S_IFIFO, ...; 0 when nothing.
inline mode_t kindAt(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

}  // namespace vtest
