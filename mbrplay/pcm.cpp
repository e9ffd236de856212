#include "mbrplay/pcm.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "mbrplay/error_text.h"
#include "platform/loaded_symbol.h"

namespace mbrplay {

// The ALSA calls made here, bound from the loaded library.
struct Alsa {
    decltype(&snd_pcm_open) pcmOpen;
    decltype(&snd_pcm_set_params) pcmSetParams;
    decltype(&snd_pcm_get_params) pcmGetParams;
    decltype(&snd_pcm_writei) pcmWritei;
    decltype(&snd_pcm_recover) pcmRecover;
    decltype(&snd_pcm_drain) pcmDrain;
    decltype(&snd_pcm_close) pcmClose;
    decltype(&snd_pcm_avail) pcmAvail;
    decltype(&snd_pcm_delay) pcmDelay;
    decltype(&snd_pcm_drop) pcmDrop;
    decltype(&snd_pcm_prepare) pcmPrepare;
    decltype(&snd_pcm_start) pcmStart;
    decltype(&snd_pcm_state) pcmState;
    decltype(&snd_strerror) strerror;
    decltype(&snd_lib_error_set_handler) setErrorHandler;
    snd_lib_error_handler_t* errorHandler;  // the library's variable snd_lib_error
    decltype(&snd_config_update_free_global) freeConfigCache;
};

namespace {

constexpr char kAlsaLibrary[] = "libasound.so.2";
constexpr unsigned kLatencyMicroseconds = 500000;
// A stream is fed a little at a time as it plays: its buffer need not hold more than that.
constexpr unsigned kStreamLatencyMicroseconds = 200000;

void DiscardAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

template <typename Pointer>
void Bind(void* library, const char* name, Pointer& pointer) {
    if (!BindSymbol(library, name, pointer)) throw std::runtime_error(std::string(kAlsaLibrary) + " has no " + name);
}

Alsa Bound(void* library) {
    Alsa alsa{};
    Bind(library, "snd_pcm_open", alsa.pcmOpen);
    Bind(library, "snd_pcm_set_params", alsa.pcmSetParams);
    Bind(library, "snd_pcm_get_params", alsa.pcmGetParams);
    Bind(library, "snd_pcm_writei", alsa.pcmWritei);
    Bind(library, "snd_pcm_recover", alsa.pcmRecover);
    Bind(library, "snd_pcm_drain", alsa.pcmDrain);
    Bind(library, "snd_pcm_close", alsa.pcmClose);
    Bind(library, "snd_pcm_avail", alsa.pcmAvail);
    Bind(library, "snd_pcm_delay", alsa.pcmDelay);
    Bind(library, "snd_pcm_drop", alsa.pcmDrop);
    Bind(library, "snd_pcm_prepare", alsa.pcmPrepare);
    Bind(library, "snd_pcm_start", alsa.pcmStart);
    Bind(library, "snd_pcm_state", alsa.pcmState);
    Bind(library, "snd_strerror", alsa.strerror);
    Bind(library, "snd_lib_error_set_handler", alsa.setErrorHandler);
    Bind(library, "snd_lib_error", alsa.errorHandler);
    Bind(library, "snd_config_update_free_global", alsa.freeConfigCache);
    return alsa;
}

// Loads the library once and keeps it: ALSA holds global state that must not be unloaded.
const Alsa& LoadedAlsa(const std::string& device) {
    static const Alsa alsa = [&device] {
        void* library = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* reason = dlerror();
            const std::string why = reason ? reason : kAlsaLibrary;
            // Only a library that is not there is a package to install; one that would not
            // load (memory ran out, say) is as the reason tells.
            const bool missing = why.find("No such file or directory") != std::string::npos;
            throw PlayerError(ErrorText("cannot open sound device \"").AddName(device).Add("\": " + why +
                                     (missing ? "; install the Debian package libasound2" : "")));
        }
        try {
            return Bound(library);
        } catch (const std::runtime_error& error) {
            throw PlayerError(ErrorText("cannot open sound device \"").AddName(device).Add("\": " + std::string(error.what())));
        }
    }();
    return alsa;
}

}  // namespace

AlsaDiagnosticsSilenced::AlsaDiagnosticsSilenced(const Alsa& alsa) noexcept
    : alsa_(alsa), previous_(*alsa.errorHandler) {
    alsa_.setErrorHandler(DiscardAlsaDiagnostic);
}

AlsaDiagnosticsSilenced::~AlsaDiagnosticsSilenced() { alsa_.setErrorHandler(previous_); }

PcmDevice::PcmDevice(const std::string& device, std::uint32_t sampleRate, int mode, unsigned latencyMicroseconds)
    : device_(device), alsa_(LoadedAlsa(device)), quiet_(alsa_), pcm_(nullptr, PcmCloser{&alsa_}) {
    snd_pcm_t* pcm = nullptr;
    int error = alsa_.pcmOpen(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, mode);
    if (error >= 0) {
        pcm_.reset(pcm);
        error = alsa_.pcmSetParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sampleRate, 1,
                                   latencyMicroseconds);
    }
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    if (error >= 0) error = alsa_.pcmGetParams(pcm, &bufferFrames, &periodFrames);
    if (error < 0) {
        throw PlayerError(ErrorText("cannot open sound device \"").AddName(device_).Add("\": " + std::string(alsa_.strerror(error))));
    }
    periodFrames_ = periodFrames > 0 ? periodFrames : 1;
}

void PcmDevice::PcmCloser::operator()(snd_pcm_t* pcm) const { alsa->pcmClose(pcm); }

std::size_t PcmDevice::Write(const std::int16_t* samples, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const snd_pcm_sframes_t written = alsa_.pcmWritei(pcm_.get(), samples + done, count - done);
        if (written == -EAGAIN) break;
        if (written < 0) {
            // An underrun or a suspend is survivable: the device is prepared again and the
            // same samples go out once more.
            const int error = alsa_.pcmRecover(pcm_.get(), static_cast<int>(written), 1);
            if (error < 0) throw Failure("stopped playing", error);
            continue;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

PlayerError PcmDevice::Failure(const char* what, int error) const {
    return PlayerError(ErrorText("sound device \"").AddName(device_).Add("\" " + std::string(what) + ": " + std::string(alsa_.strerror(error))));
}

PcmPlayback::PcmPlayback(const std::string& device, std::uint32_t sampleRate)
    : device_(device, sampleRate, 0, kLatencyMicroseconds) {
    pending_.reserve(device_.PeriodFrames());
}

void PcmPlayback::Write(const std::int16_t* samples, std::size_t count) {
    // The device is fed whole periods; a part period waits for the next samples or the end.
    if (!pending_.empty()) {
        const std::size_t taken = std::min(count, device_.PeriodFrames() - pending_.size());
        pending_.insert(pending_.end(), samples, samples + taken);
        samples += taken;
        count -= taken;
        if (pending_.size() < device_.PeriodFrames()) return;
        WriteFrames(pending_.data(), pending_.size());
        pending_.clear();
    }
    const std::size_t whole = count - count % device_.PeriodFrames();
    WriteFrames(samples, whole);
    pending_.assign(samples + whole, samples + count);
}

void PcmPlayback::WriteFrames(const std::int16_t* samples, std::size_t count) { device_.Write(samples, count); }

void PcmPlayback::Finish() {
    WriteFrames(pending_.data(), pending_.size());
    pending_.clear();
    const int error = device_.Calls().pcmDrain(device_.Pcm());
    // An underrun at the end means the device ran out of samples: all of them were played.
    if (error < 0 && error != -EPIPE) throw device_.Failure("could not finish playing", error);
}

void PcmPlayback::Stop() noexcept {
    pending_.clear();
    device_.Close();  // closing a running device drops what it still holds
}


PcmStream::PcmStream(const std::string& device, std::uint32_t sampleRate)
    : device_(device, sampleRate, SND_PCM_NONBLOCK, kStreamLatencyMicroseconds) {}

void PcmStream::Ready() {
    const snd_pcm_state_t state = device_.Calls().pcmState(device_.Pcm());
    if (state == SND_PCM_STATE_SETUP || state == SND_PCM_STATE_XRUN) {
        if (const int error = device_.Calls().pcmPrepare(device_.Pcm()); error < 0) throw device_.Failure("stopped playing", error);
    }
}

std::size_t PcmStream::Room() {
    Ready();
    const snd_pcm_sframes_t avail = device_.Calls().pcmAvail(device_.Pcm());
    if (avail >= 0) return static_cast<std::size_t>(avail);
    // The device ran out of samples since: made ready again, it has all its room.
    const int error = device_.Calls().pcmRecover(device_.Pcm(), static_cast<int>(avail), 1);
    if (error < 0) throw device_.Failure("stopped playing", error);
    const snd_pcm_sframes_t again = device_.Calls().pcmAvail(device_.Pcm());
    return again > 0 ? static_cast<std::size_t>(again) : 0;
}

std::size_t PcmStream::Write(const std::int16_t* samples, std::size_t count) {
    Ready();
    const std::size_t taken = device_.Write(samples, count);
    written_ += taken;
    // A device starts by itself only once its buffer is full; speech starts at once.
    if (device_.Calls().pcmState(device_.Pcm()) == SND_PCM_STATE_PREPARED) {
        if (const int error = device_.Calls().pcmStart(device_.Pcm()); error < 0) throw device_.Failure("stopped playing", error);
    }
    return taken;
}

std::uint64_t PcmStream::Played() {
    const snd_pcm_state_t state = device_.Calls().pcmState(device_.Pcm());
    if (state != SND_PCM_STATE_RUNNING && state != SND_PCM_STATE_DRAINING) return written_;
    snd_pcm_sframes_t delay = 0;
    if (device_.Calls().pcmDelay(device_.Pcm(), &delay) < 0) return written_;
    const std::uint64_t queued = delay > 0 ? static_cast<std::uint64_t>(delay) : 0;
    return queued < written_ ? written_ - queued : 0;
}

void PcmStream::Drop() noexcept {
    device_.Calls().pcmDrop(device_.Pcm());
    written_ = 0;
}

void FreeAlsaCache() noexcept {
    // RTLD_NOLOAD: a handle only when the library is loaded already, so nothing is loaded
    // just to be freed.
    void* library = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (!library) return;
    if (auto freeCache = reinterpret_cast<decltype(&snd_config_update_free_global)>(
            dlsym(library, "snd_config_update_free_global"))) {
        freeCache();
    }
    dlclose(library);  // drops only the reference taken here
}

}  // namespace mbrplay
