#include "platform/unique_fd.h"

#include <unistd.h>

void UniqueFd::Reset(int fd) noexcept {
    if (fd_ >= 0) close(fd_);  // after close, even with EINTR, Linux has released the descriptor
    fd_ = fd;
}
