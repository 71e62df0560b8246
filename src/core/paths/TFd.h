#pragma once

#include <unistd.h>

// Closes a file descriptor when it goes out of scope.
class TFd
{
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    int get() const { return FFd; }

private:
    int FFd;
};
