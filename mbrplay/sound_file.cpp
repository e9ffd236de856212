#include "mbrplay/sound_file.h"

#include <dlfcn.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "mbrplay/error_text.h"
#include "platform/loaded_symbol.h"

namespace mbrplay {

// The libsndfile calls made here, bound from the loaded library.
struct SoundFileWriter::Library {
    decltype(&sf_open) open;
    decltype(&sf_write_short) writeShort;
    decltype(&sf_close) close;
    decltype(&sf_strerror) strerror;
};

namespace {

constexpr char kSndfileLibrary[] = "libsndfile.so.1";

// The formats, their extensions and libsndfile's codes.
struct FormatRow {
    SoundFormat format;
    const char* extension;
    int code;
};
constexpr FormatRow kFormats[] = {
    {SoundFormat::kFlac, ".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {SoundFormat::kVorbis, ".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {SoundFormat::kOpus, ".opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
    {SoundFormat::kMp3, ".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

// Loaded once and kept; nothing when the library is missing or lacks a call.
const SoundFileWriter::Library* LoadedLibrary() {
    static const std::optional<SoundFileWriter::Library> library = []() -> std::optional<SoundFileWriter::Library> {
        void* handle = dlopen(kSndfileLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return std::nullopt;
        SoundFileWriter::Library bound{};
        if (!BindSymbol(handle, "sf_open", bound.open) || !BindSymbol(handle, "sf_write_short", bound.writeShort) ||
            !BindSymbol(handle, "sf_close", bound.close) || !BindSymbol(handle, "sf_strerror", bound.strerror)) {
            return std::nullopt;
        }
        return bound;
    }();
    return library ? &*library : nullptr;
}

const SoundFileWriter::Library& RequiredLibrary(const std::string& path) {
    if (const SoundFileWriter::Library* library = LoadedLibrary()) return *library;
    throw PlayerError(ErrorText("cannot write sound file \"").AddName(path).Add(
        "\": libsndfile (" + std::string(kSndfileLibrary) + ") cannot be loaded; install the Debian package libsndfile1"));
}

}  // namespace

std::optional<SoundFormat> SoundFormatOf(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const FormatRow& row : kFormats) {
        const std::string extension = row.extension;
        if (lower.size() > extension.size() && lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0) {
            return row.format;
        }
    }
    return std::nullopt;
}

void SoundFileWriter::Closer::operator()(void* file) const noexcept { library->close(static_cast<SNDFILE*>(file)); }

SoundFileWriter::SoundFileWriter(const std::string& path, SoundFormat format, std::uint32_t sampleRate)
    : path_(path), library_(RequiredLibrary(path)), file_(nullptr, Closer{&library_}) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = 1;
    info.format = std::find_if(std::begin(kFormats), std::end(kFormats), [format](const FormatRow& row) {
                      return row.format == format;
                  })->code;
    errno = 0;
    file_.reset(library_.open(path.c_str(), SFM_WRITE, &info));
    // The system's reason, when there is one, in its own words.
    if (!file_) Fail(errno != 0 ? std::strerror(errno) : library_.strerror(nullptr));
}

SoundFileWriter::~SoundFileWriter() = default;

void SoundFileWriter::Write(const std::int16_t* samples, std::size_t count) {
    if (!file_) return;
    auto* file = static_cast<SNDFILE*>(file_.get());
    const sf_count_t written = library_.writeShort(file, samples, static_cast<sf_count_t>(count));
    if (written != static_cast<sf_count_t>(count)) Fail(library_.strerror(file));
}

// Closing encodes what is still held and writes the file's end; a failure there is the
// write's failure.
void SoundFileWriter::Finish() {
    if (!file_) return;
    auto* file = static_cast<SNDFILE*>(file_.release());
    if (library_.close(file) != 0) Fail("the file could not be completed");
}

void SoundFileWriter::Stop() noexcept { file_.reset(); }

void SoundFileWriter::Fail(const std::string& reason) const {
    throw PlayerError(ErrorText("cannot write sound file \"").AddName(path_).Add("\": " + reason));
}

}  // namespace mbrplay
