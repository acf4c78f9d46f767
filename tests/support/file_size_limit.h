#pragma once
// Files larger than `bytes` cannot be written while the guard lives, so that
// a test can meet a write that stops short as on a full disk; the signal
// such a write raises is ignored meanwhile. Holds() tells whether the limit
// could be set.

#include <csignal>

#include <sys/resource.h>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        read_ = true;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        holds_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        if (!read_)
            return;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    bool Holds() const { return holds_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool read_ = false;
    bool holds_ = false;
};
