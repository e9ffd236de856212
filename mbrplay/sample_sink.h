#pragma once

#include <cstddef>
#include <cstdint>

namespace mbrplay {

// Where decoded speech goes: 16-bit native-endian mono samples at the rate it was opened with.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    // All three throw PlayerError (mbrplay/error_text.h) with a sentence that names the device
    // or file.
    virtual void Write(const std::int16_t* samples, std::size_t count) = 0;
    // Returns once everything written has been played or stored.
    virtual void Finish() = 0;
    // Ends the speech early, or after a failure: a device stops at once, a file is completed
    // with what it holds. Throws nothing.
    virtual void Stop() noexcept = 0;
    // The engine has no more audio for the moment: what a reader waits for goes out now.
    virtual void Flush() {}
};

}  // namespace mbrplay
