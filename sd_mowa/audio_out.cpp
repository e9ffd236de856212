#include "sd_mowa/audio_out.h"

#include <algorithm>

namespace {

std::size_t SamplesOf(std::chrono::milliseconds time, std::uint32_t sampleRate) {
    return static_cast<std::size_t>(time.count()) * sampleRate / 1000;
}

// Room for as much as tops `queued` up to the lead, once it has fallen a block below it.
std::size_t RoomAhead(std::uint64_t queued, const Pacing& pacing, std::uint32_t sampleRate) {
    const std::size_t lead = SamplesOf(pacing.lead, sampleRate);
    const std::size_t block = SamplesOf(pacing.block, sampleRate);
    return queued + block > lead ? 0 : lead - static_cast<std::size_t>(queued);
}

}  // namespace

ServerAudio::ServerAudio(ToServer& server, std::uint32_t sampleRate) : server_(server), sampleRate_(sampleRate) {}

std::uint64_t ServerAudio::Heard(Clock::time_point now) const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - playingSince_).count();
    const std::uint64_t since = elapsed > 0 ? static_cast<std::uint64_t>(elapsed) * sampleRate_ / 1000000 : 0;
    return std::min(given_, playingFrom_ + since);
}

std::uint64_t ServerAudio::Played(Clock::time_point) { return given_; }

std::size_t ServerAudio::Room(Clock::time_point now) { return RoomAhead(given_ - Heard(now), kPacing, sampleRate_); }

std::size_t ServerAudio::Write(const std::int16_t* samples, std::size_t count, Clock::time_point now) {
    if (count == 0) return 0;
    // All that was given has played: this block starts playing now.
    if (Heard(now) == given_) {
        playingSince_ = now;
        playingFrom_ = given_;
    }
    server_.Send(AudioEvent(samples, count, sampleRate_));
    given_ += count;
    return count;
}

void ServerAudio::Drop() noexcept {
    given_ = 0;
    playingFrom_ = 0;
}

DeviceAudio::DeviceAudio(const std::string& device, std::uint32_t sampleRate) : pcm_(device, sampleRate), sampleRate_(sampleRate) {}

std::size_t DeviceAudio::Room(Clock::time_point now) {
    return std::min(pcm_.Room(), RoomAhead(pcm_.Written() - Played(now), kPacing, sampleRate_));
}

std::size_t DeviceAudio::Write(const std::int16_t* samples, std::size_t count, Clock::time_point) { return pcm_.Write(samples, count); }

std::uint64_t DeviceAudio::Played(Clock::time_point) { return pcm_.Played(); }

void DeviceAudio::Drop() noexcept { pcm_.Drop(); }
