// Arbitrary console input read as the dialogue reads its one line. Whatever comes in, the line
// that goes on to the sentence fits the limit and holds no byte that ends a line or separates
// the phoneme file's fields, and nothing after the line end changes it.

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

const std::string kForbidden("\0\n\t\v\f\r", 6);

// The reader looks at most this far into a line, and one byte more to learn whether it goes on.
constexpr std::size_t kReadLimit = 4 * kMaxLineBytes + 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const TypedLine line = Read(input);
    if (line.bytes.size() > static_cast<std::size_t>(kMaxLineBytes)) std::abort();
    if (line.bytes.find_first_of(kForbidden) != std::string::npos) std::abort();

    const std::size_t end = input.find('\n');
    if (end != std::string::npos && end < kReadLimit) {
        const TypedLine alone = Read(input.substr(0, end));
        if (alone.bytes != line.bytes || alone.cut != line.cut) std::abort();
    }
    return 0;
}
