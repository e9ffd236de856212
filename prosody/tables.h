#pragma once

#include <string_view>

// The natural prosody's data, as the text of its files in prosody/ (UTF-8), which the build
// compiles in (cmake/embed_table.cmake): prosody/phone_durations.txt is kPhoneDurations.
namespace prosody::tables {

extern const std::string_view kBreathWords;
extern const std::string_view kIkaStems;
extern const std::string_view kPhoneDurations;
extern const std::string_view kProsodyParameters;
extern const std::string_view kQuestionWords;
extern const std::string_view kStressExceptions;
extern const std::string_view kUnstressedWords;

}  // namespace prosody::tables
