#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the front end reads for a character, a key, a spelled word and the punctuation of
// running text: Polish words, from the tables of names (reading/names.h, key_names.txt,
// punctuation_levels.txt).

// Which marks running text names: none, some (the symbols), most (brackets, quotes, dashes, :
// and ;), or all that have a name; `some` and `most`, when given, are the marks of those levels.
enum class Punctuation { kNone, kSome, kMost, kAll };
struct PunctuationChoice {
    Punctuation level = Punctuation::kNone;
    std::optional<std::string> some;
    std::optional<std::string> most;
};

// How a capital letter is told in characters and spelling: not at all, with "duże", or higher.
enum class CapitalLetters { kNone, kSpell, kIcon };

// Text for the front end (UTF-8), and whether it is said higher, as a capital letter is when
// capital letters are told by pitch.
struct SpokenText {
    std::string text;
    bool raised = false;

    bool operator==(const SpokenText& other) const { return text == other.text && raised == other.raised; }
};

// How much higher a raised capital letter is said.
inline constexpr double kRaisedPitch = 1.3;

// CHAR: one character by its Polish name ("be", "kropka", "siedem"; "space" is "spacja"); a
// capital letter with "duże" before its name, or raised, as `capitals` asks. A character
// without a name is read as it is.
std::vector<SpokenText> CharacterSpoken(std::string_view character, CapitalLetters capitals);

// KEY: a key name of Speech Dispatcher's ("enter", "kp-enter", "shift_ż", "control_alt_f4"),
// each of its parts by its Polish name; one that is a character as CHAR says it, one that is
// neither as it is.
std::vector<SpokenText> KeySpoken(std::string_view key, CapitalLetters capitals);

// A text in spelling mode: each character by its name, as CHAR says it, with a short pause
// between words.
std::vector<SpokenText> Spelled(std::string_view text, CapitalLetters capitals);

// Running text with the marks the punctuation mode speaks said by their names, before the
// mark where it shapes the speech (". , ? ! : ; ( )": the pause and the melody stay), in its
// place elsewhere.
std::string WithPunctuationNamed(std::string_view text, const PunctuationChoice& punctuation);
