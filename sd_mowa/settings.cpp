#include "sd_mowa/settings.h"

#include <cmath>

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view kNull = "NULL";

std::optional<int> Level(std::string_view value) {
    int number = 0;
    const std::from_chars_result read = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || read.ec != std::errc() || read.ptr != value.data() + value.size()) return std::nullopt;
    return std::clamp(number, -100, 100);
}

template <typename Choice, std::size_t N>
std::optional<Choice> Named(std::string_view value, const std::pair<std::string_view, Choice> (&choices)[N]) {
    for (const auto& [name, choice] : choices) {
        if (name == value) return choice;
    }
    return std::nullopt;
}

constexpr std::pair<std::string_view, Punctuation> kPunctuations[] = {
    {"none", Punctuation::kNone}, {"some", Punctuation::kSome}, {"most", Punctuation::kMost}, {"all", Punctuation::kAll}};
constexpr std::pair<std::string_view, CapitalLetters> kCapitals[] = {
    {"none", CapitalLetters::kNone}, {"spell", CapitalLetters::kSpell}, {"icon", CapitalLetters::kIcon}};
constexpr std::pair<std::string_view, bool> kSpellings[] = {{"off", false}, {"on", true}};

}  // namespace

double SpeechSettings::TimeRatio() const { return std::pow(rate >= 0 ? 3.0 : 2.0, -rate / 100.0); }
double SpeechSettings::FrequencyRatio() const { return (100.0 + pitch / 2.0) / 100.0; }
double SpeechSettings::VolumeRatio() const { return (50.0 + volume / 2.0) / 100.0; }

bool ApplySetting(std::string_view line, SpeechSettings& settings) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    const bool reset = value == kNull;
    const SpeechSettings defaults;
    const auto number = [&](int& setting, int fallback) {
        const std::optional<int> level = reset ? fallback : Level(value);
        if (level) setting = *level;
        return level.has_value();
    };
    const auto choice = [&](auto& setting, auto fallback, const auto& choices) {
        const auto chosen = reset ? fallback : Named(value, choices);
        if (chosen) setting = *chosen;
        return chosen.has_value();
    };
    const auto marks = [&](std::optional<std::string>& setting) {
        setting = reset ? std::nullopt : std::optional<std::string>(value);
        return true;
    };
    if (name == "rate") return number(settings.rate, defaults.rate);
    if (name == "pitch") return number(settings.pitch, defaults.pitch);
    if (name == "volume") return number(settings.volume, defaults.volume);
    if (name == "punctuation_mode") {
        return choice(settings.punctuation, std::optional<Punctuation>(defaults.punctuation), kPunctuations);
    }
    if (name == "punctuation_some") return marks(settings.punctuationSome);
    if (name == "punctuation_most") return marks(settings.punctuationMost);
    if (name == "spelling_mode") return choice(settings.spelling, std::optional<bool>(defaults.spelling), kSpellings);
    if (name == "cap_let_recogn") {
        return choice(settings.capitals, std::optional<CapitalLetters>(defaults.capitals), kCapitals);
    }
    const auto text = [&](std::string& setting) {
        setting = reset ? std::string() : std::string(value);
        return true;
    };
    if (name == "voice") return text(settings.voiceType);
    if (name == "synthesis_voice") return text(settings.synthesisVoice);
    if (name == "language") return text(settings.language);
    // The voice has no range of pitch to widen or narrow.
    return name == "pitch_range";
}
