#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Whether `done` comes true within `limit`, asked every 10 ms: a test waits for what another
// process does by asking again, never by a fixed sleep.
inline bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
