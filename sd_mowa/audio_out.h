#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "mbrplay/pcm.h"
#include "sd_mowa/protocol.h"

// Where a message's audio goes: to the server, which plays it as other modules' audio, or to a
// sound device. It is given the audio only a little ahead of its playing, so that a message
// stopped has little left to silence, and one paused has not gone far past the mark it stops
// at.

using Clock = std::chrono::steady_clock;

// How far ahead of its playing the audio is given, and in blocks of at least how much.
struct Pacing {
    std::chrono::milliseconds lead;
    std::chrono::milliseconds block;
};

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // How many samples to give it now: none while it holds enough.
    virtual std::size_t Room(Clock::time_point now) = 0;
    // At most Room() samples; returns how many it took.
    virtual std::size_t Write(const std::int16_t* samples, std::size_t count, Clock::time_point now) = 0;
    // How many of the samples given since the last Drop have been played by now: the events
    // of what lies before them (an index mark, the end) are due.
    virtual std::uint64_t Played(Clock::time_point now) = 0;
    // Forgets what has not been played, silencing it where it can; counts from 0 again.
    virtual void Drop() noexcept = 0;
};

// The server's own audio output: each block goes as a 705 AUDIO event, and the server plays
// the blocks and the events between them in turn, telling its clients of an index mark when
// its playing reaches it. So every event is due once the audio before it is given; and a
// pause, which the server takes at the first mark it plays after the module's PAUSE event,
// needs that mark to come to it with audio still to be played before it: the lead is longer.
// How far the server has played only the module's clock tells: a block plays from when it is
// given, or from when the one before has played.
class ServerAudio final : public AudioOut {
public:
    static constexpr Pacing kPacing{std::chrono::milliseconds(1000), std::chrono::milliseconds(100)};

    ServerAudio(ToServer& server, std::uint32_t sampleRate);

    std::size_t Room(Clock::time_point now) override;
    std::size_t Write(const std::int16_t* samples, std::size_t count, Clock::time_point now) override;
    std::uint64_t Played(Clock::time_point now) override;
    void Drop() noexcept override;

private:
    std::uint64_t Heard(Clock::time_point now) const;

    ToServer& server_;
    std::uint32_t sampleRate_;
    std::uint64_t given_ = 0;
    // From when and which sample the playing goes on without a gap.
    Clock::time_point playingSince_;
    std::uint64_t playingFrom_ = 0;
};

// An ALSA device the module plays on itself, which tells how far it has played.
class DeviceAudio final : public AudioOut {
public:
    static constexpr Pacing kPacing{std::chrono::milliseconds(100), std::chrono::milliseconds(40)};

    // Throws PlayerError when the device cannot be opened.
    DeviceAudio(const std::string& device, std::uint32_t sampleRate);

    std::size_t Room(Clock::time_point now) override;
    std::size_t Write(const std::int16_t* samples, std::size_t count, Clock::time_point now) override;
    std::uint64_t Played(Clock::time_point now) override;
    void Drop() noexcept override;

private:
    mbrplay::PcmStream pcm_;
    std::uint32_t sampleRate_;
};
