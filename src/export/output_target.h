#pragma once

#include <QString>

#include <csignal>

namespace velloran {

// How an export may write to the path the user named. A regular file (or a path where nothing
// is yet) is replaced whole: written beside it and put in place at the end. A character device
// (/dev/null, a terminal) or a FIFO is written to as it is, as `sort -o` does: putting a file
// in its place would remove the device or the pipe. Anything else is refused with the reason.
struct OutputTarget {
    enum class Way { ReplaceWhole, WriteInPlace, Refuse };
    Way way = Way::ReplaceWhole;
    QString refusal;  // why, when refused
};

// Decides for every export; symbolic links are followed.
OutputTarget outputTarget(const QString &path);

// While it lives, writing to a FIFO or a pipe whose reader has gone fails on this thread with
// "Broken pipe" instead of ending the whole program with SIGPIPE.
class BrokenPipeAsError {
public:
    BrokenPipeAsError();
    ~BrokenPipeAsError();
    BrokenPipeAsError(const BrokenPipeAsError &) = delete;
    BrokenPipeAsError &operator=(const BrokenPipeAsError &) = delete;

private:
    sigset_t m_previous;
    bool m_wasPending = false;
};

}  // namespace velloran
