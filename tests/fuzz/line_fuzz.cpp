// Arbitrary console input read as the dialogue reads its one line. Whatever comes in, the line
// that goes on to the sentence fits the limit and holds no control byte (nothing that ends a line,
// separates the phoneme file's fields or drives a terminal), and nothing after the line end
// changes it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "console/line_reader.h"

namespace {

TypedLine Read(const std::string& input) {
    std::istringstream in(input);
    return ReadTypedLine(in);
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const TypedLine line = Read(input);
    if (line.bytes.size() > static_cast<std::size_t>(kMaxLineBytes)) std::abort();
    if (std::any_of(line.bytes.begin(), line.bytes.end(), IsControl)) std::abort();

    const std::size_t end = input.find('\n');
    if (end != std::string::npos && end < kMaxLineReadBytes) {
        const TypedLine alone = Read(input.substr(0, end));
        if (alone.bytes != line.bytes || alone.cut != line.cut) std::abort();
    }
    return 0;
}
