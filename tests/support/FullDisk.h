#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, writes that would make any file larger than `bytes` fail the way they fail on
// a full disk (with EFBIG instead of ENOSPC): the process's file size limit, with the signal
// that would otherwise end the process ignored. Files already larger are left alone.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit limit{bytes, m_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The same for a child process, from its process modifier: nothing is restored there.
    static void inChild(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    rlimit m_limit{};
    void (*m_handler)(int) = SIG_DFL;
};
