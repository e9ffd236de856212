#pragma once

#include <string>
#include <system_error>

// A system call's failure, `error` being its errno, as std::system_error saying `what` failed.
[[noreturn]] inline void ThrowSystemError(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}
