#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

// A WAV file as the player writes it, read back field by field.
struct Wav {
    std::size_t fileSize = 0;
    std::uint32_t riffSize = 0;
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataSize = 0;
    std::size_t dataOffset = 0;
    std::vector<std::int16_t> samples;

    double Seconds() const { return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

// A little-endian field of `size` bytes at `at`, as WAV headers hold them.
inline std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// Reads RIFF WAVE bytes chunk by chunk; nullopt when they are not a WAV file.
inline std::optional<Wav> ReadWavBytes(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Wav wav;
    wav.fileSize = bytes.size();
    wav.riffSize = LittleEndian(bytes, 4, 4);
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string tag = bytes.substr(at, 4);
        const std::uint32_t size = LittleEndian(bytes, at + 4, 4);
        if (tag == "fmt " && size >= 16) {
            wav.format = static_cast<std::uint16_t>(LittleEndian(bytes, at + 8, 2));
            wav.channels = static_cast<std::uint16_t>(LittleEndian(bytes, at + 10, 2));
            wav.sampleRate = LittleEndian(bytes, at + 12, 4);
            wav.byteRate = LittleEndian(bytes, at + 16, 4);
            wav.blockAlign = static_cast<std::uint16_t>(LittleEndian(bytes, at + 20, 2));
            wav.bitsPerSample = static_cast<std::uint16_t>(LittleEndian(bytes, at + 22, 2));
        } else if (tag == "data") {
            wav.dataSize = size;
            wav.dataOffset = at + 8;
            for (std::size_t i = at + 8; i + 1 < bytes.size() && i + 1 < at + 8 + size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(LittleEndian(bytes, i, 2)));
            }
            return wav;
        }
        at += 8 + size;
    }
    return std::nullopt;
}

inline std::optional<Wav> ReadWav(const std::filesystem::path& path) { return ReadWavBytes(ReadFile(path)); }
