#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mbrplay/error_text.h"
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

// An open ALSA playback device for 16-bit mono at one rate, and the calls to it.
class PcmDevice {
public:
    // Throws PlayerError: `cannot open sound device "NAME": REASON`. `mode` is snd_pcm_open's.
    PcmDevice(const std::string& device, std::uint32_t sampleRate, int mode, unsigned latencyMicroseconds);

    const struct Alsa& Calls() const { return alsa_; }
    snd_pcm_t* Pcm() const { return pcm_.get(); }
    std::size_t PeriodFrames() const { return periodFrames_; }
    // Writes the samples, as many as the device takes without waiting when it was opened not to
    // wait (all of them otherwise); returns how many it took.
    std::size_t Write(const std::int16_t* samples, std::size_t count);
    // `sound device "NAME" WHAT: REASON`.
    PlayerError Failure(const char* what, int error) const;
    void Close() noexcept { pcm_.reset(); }

private:
    struct PcmCloser {
        const struct Alsa* alsa;
        void operator()(snd_pcm_t* pcm) const;
    };

    std::string device_;
    const struct Alsa& alsa_;
    AlsaDiagnosticsSilenced quiet_;  // from before the device is opened until after it is closed
    std::unique_ptr<snd_pcm_t, PcmCloser> pcm_;
    std::size_t periodFrames_ = 1;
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
    void WriteFrames(const std::int16_t* samples, std::size_t count);

    PcmDevice device_;
    std::vector<std::int16_t> pending_;  // less than a period, not yet written
};

// Playback of 16-bit mono on an ALSA device that never waits, for a caller that listens to
// other things while it plays: it takes what the device has room for, tells how much has been
// played, and drops what is left at once. Each call throws PlayerError when the device fails.
class PcmStream {
public:
    // Throws PlayerError: `cannot open sound device "NAME": REASON`.
    PcmStream(const std::string& device, std::uint32_t sampleRate);

    // How many samples the device takes now.
    std::size_t Room();
    // Writes what the device takes of them, and starts it playing; returns how many it took.
    std::size_t Write(const std::int16_t* samples, std::size_t count);
    // How many samples have been written since the last Drop, and how many of them played.
    std::uint64_t Written() const { return written_; }
    std::uint64_t Played();
    // Silences the device at once, dropping what it holds; the count starts again.
    void Drop() noexcept;

private:
    void Ready();

    PcmDevice device_;
    std::uint64_t written_ = 0;
};

// Frees what ALSA keeps cached from the devices opened so far; nothing when none was.
void FreeAlsaCache() noexcept;

}  // namespace mbrplay
