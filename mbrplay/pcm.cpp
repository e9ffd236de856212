#include "mbrplay/pcm.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace mbrplay {

namespace {

constexpr unsigned kLatencyMicroseconds = 500000;

void DiscardAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaDiagnosticsSilenced::AlsaDiagnosticsSilenced() noexcept : previous_(snd_lib_error) {
    snd_lib_error_set_handler(DiscardAlsaDiagnostic);
}

AlsaDiagnosticsSilenced::~AlsaDiagnosticsSilenced() { snd_lib_error_set_handler(previous_); }

PcmPlayback::PcmPlayback(const std::string& device, std::uint32_t sampleRate) : device_(device) {
    snd_pcm_t* pcm = nullptr;
    int error = snd_pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (error >= 0) {
        pcm_.reset(pcm);
        error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sampleRate,
                                   1, kLatencyMicroseconds);
    }
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    if (error >= 0) error = snd_pcm_get_params(pcm, &bufferFrames, &periodFrames);
    if (error < 0) {
        throw std::runtime_error("cannot open sound device \"" + device_ + "\": " + snd_strerror(error));
    }
    periodFrames_ = periodFrames > 0 ? periodFrames : 1;
    pending_.reserve(periodFrames_);
}

void PcmPlayback::Write(const std::int16_t* samples, std::size_t count) {
    // The device is fed whole periods; a part period waits for the next samples or the end.
    if (!pending_.empty()) {
        const std::size_t taken = std::min(count, periodFrames_ - pending_.size());
        pending_.insert(pending_.end(), samples, samples + taken);
        samples += taken;
        count -= taken;
        if (pending_.size() < periodFrames_) return;
        WriteFrames(pending_.data(), pending_.size());
        pending_.clear();
    }
    const std::size_t whole = count - count % periodFrames_;
    WriteFrames(samples, whole);
    pending_.assign(samples + whole, samples + count);
}

void PcmPlayback::WriteFrames(const std::int16_t* samples, std::size_t count) {
    while (count > 0) {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm_.get(), samples, count);
        if (written < 0) {
            // An underrun or a suspend is survivable: the device is prepared again and the
            // same samples go out once more.
            const int error = snd_pcm_recover(pcm_.get(), static_cast<int>(written), 1);
            if (error < 0) {
                throw std::runtime_error("sound device \"" + device_ + "\" stopped playing: " + snd_strerror(error));
            }
            continue;
        }
        samples += written;
        count -= static_cast<std::size_t>(written);
    }
}

void PcmPlayback::Finish() {
    WriteFrames(pending_.data(), pending_.size());
    pending_.clear();
    const int error = snd_pcm_drain(pcm_.get());
    // An underrun at the end means the device ran out of samples: all of them were played.
    if (error < 0 && error != -EPIPE) {
        throw std::runtime_error("sound device \"" + device_ + "\" could not finish playing: " + snd_strerror(error));
    }
}

}  // namespace mbrplay
