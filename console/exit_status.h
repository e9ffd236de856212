#pragma once

// The process's exit statuses, as the README's table lists them.
constexpr int kExitSpoken = 0;
constexpr int kExitFrameworkFailed = 1;  // also: memory ran out
constexpr int kExitPhonemeFileFailed = 2;
constexpr int kExitSpeechFailed = 3;
constexpr int kExitStreamFailed = 4;    // standard input could not be read, or standard output written
constexpr int kExitVoiceMissing = -1;   // the shell sees 255
constexpr int kExitUsage = 64;          // the command line asks for what cannot be done
