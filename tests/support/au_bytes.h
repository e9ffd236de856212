#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// A Sun .au stream as the engine writes it, with `extraHeader` bytes of annotation.
inline std::string AuStream(std::uint32_t rate, const std::vector<std::int16_t>& samples, std::uint32_t extraHeader = 4,
                     std::uint32_t encoding = 3, std::uint32_t channels = 1) {
    std::string bytes;
    const auto put32 = [&bytes](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    };
    bytes += ".snd";
    put32(24 + extraHeader);
    put32(0xFFFFFFFF);
    put32(encoding);
    put32(rate);
    put32(channels);
    bytes.append(extraHeader, 'x');
    for (const std::int16_t sample : samples) {
        const auto value = static_cast<std::uint16_t>(sample);
        bytes += static_cast<char>(value >> 8);
        bytes += static_cast<char>(value & 0xFF);
    }
    return bytes;
}

// A shell command that writes `bytes` to standard output, for stand-ins of the engine.
inline std::string PrintfCommand(const std::string& bytes) {
    std::ostringstream command;
    command << "printf '";
    for (const unsigned char byte : bytes) command << '\\' << std::oct << static_cast<int>(byte);
    command << "'";
    return command.str();
}
