#include "mbrplay/pcm.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "mbrplay/error_text.h"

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
    decltype(&snd_strerror) strerror;
    decltype(&snd_lib_error_set_handler) setErrorHandler;
    snd_lib_error_handler_t* errorHandler;  // the library's variable snd_lib_error
    decltype(&snd_config_update_free_global) freeConfigCache;
};

namespace {

constexpr char kAlsaLibrary[] = "libasound.so.2";
constexpr unsigned kLatencyMicroseconds = 500000;

void DiscardAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

template <typename Pointer>
void Bind(void* library, const char* name, Pointer& pointer) {
    pointer = reinterpret_cast<Pointer>(dlsym(library, name));
    if (!pointer) throw std::runtime_error(std::string(kAlsaLibrary) + " has no " + name);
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

void PcmPlayback::PcmCloser::operator()(snd_pcm_t* pcm) const { alsa->pcmClose(pcm); }

PcmPlayback::PcmPlayback(const std::string& device, std::uint32_t sampleRate)
    : device_(device), alsa_(LoadedAlsa(device)), quiet_(alsa_), pcm_(nullptr, PcmCloser{&alsa_}) {
    snd_pcm_t* pcm = nullptr;
    int error = alsa_.pcmOpen(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (error >= 0) {
        pcm_.reset(pcm);
        error = alsa_.pcmSetParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sampleRate, 1,
                                   kLatencyMicroseconds);
    }
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    if (error >= 0) error = alsa_.pcmGetParams(pcm, &bufferFrames, &periodFrames);
    if (error < 0) {
        throw PlayerError(ErrorText("cannot open sound device \"").AddName(device_).Add("\": " + std::string(alsa_.strerror(error))));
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
        const snd_pcm_sframes_t written = alsa_.pcmWritei(pcm_.get(), samples, count);
        if (written < 0) {
            // An underrun or a suspend is survivable: the device is prepared again and the
            // same samples go out once more.
            const int error = alsa_.pcmRecover(pcm_.get(), static_cast<int>(written), 1);
            if (error < 0) {
                throw PlayerError(ErrorText("sound device \"").AddName(device_).Add("\" stopped playing: " + std::string(alsa_.strerror(error))));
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
    const int error = alsa_.pcmDrain(pcm_.get());
    // An underrun at the end means the device ran out of samples: all of them were played.
    if (error < 0 && error != -EPIPE) {
        throw PlayerError(ErrorText("sound device \"").AddName(device_).Add("\" could not finish playing: " + std::string(alsa_.strerror(error))));
    }
}

void PcmPlayback::Stop() noexcept {
    pending_.clear();
    pcm_.reset();  // closing a running device drops what it still holds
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
