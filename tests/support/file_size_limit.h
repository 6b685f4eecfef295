#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vtest {

// While it lives, no file of the process grows past a size: a write beyond it fails as on a
// full disk (root included) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit smaller = m_saved;
        smaller.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &smaller) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    void (*m_handler)(int);
    rlimit m_saved{};
    bool m_set = false;
};

}  // namespace vtest
