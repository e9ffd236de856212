#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mbrplay/sample_sink.h"

namespace mbrplay {

// ALSA's library is loaded when the first sound device is opened, not when the program
// starts: a run that writes a WAV file or fails early never spends the time to load it.
struct Alsa;

// Keeps ALSA's own "ALSA lib ..." diagnostics off the console while it lives; the caller
// reports failures in its own words. Puts back the handler it found.
class AlsaDiagnosticsSilenced {
public:
    explicit AlsaDiagnosticsSilenced(const Alsa& alsa) noexcept;
    ~AlsaDiagnosticsSilenced();
    AlsaDiagnosticsSilenced(const AlsaDiagnosticsSilenced&) = delete;
    AlsaDiagnosticsSilenced& operator=(const AlsaDiagnosticsSilenced&) = delete;

private:
    const Alsa& alsa_;
    snd_lib_error_handler_t previous_;
};

// Blocking playback of 16-bit mono on an ALSA device.
class PcmPlayback final : public SampleSink {
public:
    // Throws PlayerError: `cannot open sound device "NAME": REASON`.
    PcmPlayback(const std::string& device, std::uint32_t sampleRate);

    void Write(const std::int16_t* samples, std::size_t count) override;
    // Waits until the device has played everything written; closing earlier cuts it off.
    void Finish() override;
    // Drops what the device still holds.
    void Stop() noexcept override;

private:
    struct PcmCloser {
        const Alsa* alsa;
        void operator()(snd_pcm_t* pcm) const;
    };

    void WriteFrames(const std::int16_t* samples, std::size_t count);

    std::string device_;
    const Alsa& alsa_;
    AlsaDiagnosticsSilenced quiet_;  // from before the device is opened until after it is closed
    std::unique_ptr<snd_pcm_t, PcmCloser> pcm_;
    std::size_t periodFrames_ = 1;
    std::vector<std::int16_t> pending_;  // less than a period, not yet written
};

// Frees what ALSA keeps cached from the devices opened so far; nothing when none was.
void FreeAlsaCache() noexcept;

}  // namespace mbrplay
