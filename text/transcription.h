#pragma once

#include "text/sentence.h"

// Shared by the transcription walk and its letter rules, inside text/ only.
namespace transcription {

// What a letter rule decides for the phone of its letter.
struct Outcome {
    enum class Kind { kKept, kNewSymbol, kDropped };
    Kind kind;
    const char* symbol;  // the phoneme symbol when kind is kNewSymbol, else null
};

// The phone keeps its one-byte symbol.
constexpr Outcome Kept() { return {Outcome::Kind::kKept, nullptr}; }
// The phone takes a phoneme symbol of the voice.
constexpr Outcome Becomes(const char* symbol) { return {Outcome::Kind::kNewSymbol, symbol}; }
// A neighbour's phone already carries the sound; this one leaves the sentence.
constexpr Outcome Dropped() { return {Outcome::Kind::kDropped, nullptr}; }

}  // namespace transcription
