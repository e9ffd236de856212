#pragma once

// The small Polish letters as bytes of the lowercased text: code page 852, except a-ogonek,
// which lowercasing turns from 0xA5 into 0xB9.
namespace polish {

constexpr char kAOgonek = '\xB9';
constexpr char kCAcute = '\x86';
constexpr char kEOgonek = '\xA9';
constexpr char kLStroke = '\x88';
constexpr char kNAcute = '\xE4';
constexpr char kOAcute = '\xA2';
constexpr char kSAcute = '\x98';
constexpr char kZAcute = '\xAB';
constexpr char kZDot = '\xBE';

}  // namespace polish
