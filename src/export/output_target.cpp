#include "export/output_target.h"

#include <QFile>

#include <pthread.h>
#include <sys/stat.h>

#include <ctime>

namespace velloran {

OutputTarget outputTarget(const QString &path)
{
    using Way = OutputTarget::Way;
    struct stat info {};
    // Nothing there yet, or nothing that can be looked at: writing the new file says why not.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {Way::ReplaceWhole, {}};
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))
        return {Way::WriteInPlace, {}};
    if (S_ISDIR(info.st_mode))
        return {Way::Refuse, QStringLiteral("it is a folder.")};
    if (S_ISSOCK(info.st_mode))
        return {Way::Refuse, QStringLiteral("it is a socket, not a file.")};
    if (S_ISBLK(info.st_mode))
        return {Way::Refuse, QStringLiteral("it is a disk or partition (a block device).")};
    return {Way::Refuse, QStringLiteral("it is not a file.")};
}

namespace {

sigset_t brokenPipe()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool brokenPipePending()
{
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

BrokenPipeAsError::BrokenPipeAsError()
{
    const sigset_t pipe = brokenPipe();
    pthread_sigmask(SIG_BLOCK, &pipe, &m_previous);
    m_wasPending = brokenPipePending();
}

BrokenPipeAsError::~BrokenPipeAsError()
{
    // The signal a failed write raised waits, blocked, for this thread: taken here, it is never
    // delivered. One that was waiting before is left as it was.
    if (!m_wasPending && brokenPipePending()) {
        const sigset_t pipe = brokenPipe();
        const timespec now{};
        sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

}  // namespace velloran
