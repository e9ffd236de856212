// Arbitrary bytes loaded as an archived phone list. Whatever loads must store again, and what
// it stores must load back to the same bytes: loading normalises (wide text becomes 852 bytes)
// once and for all.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "phones/ownership.h"
#include "phones/translist.h"
#include "platform/archive.h"

namespace {

// The bytes of a list, or nothing (false) when the archive refuses them.
bool Load(const std::string& bytes, CTransList& list) {
    MemoryByteStream stream(bytes);
    CArchive archive(stream, CArchive::load);
    try {
        list.Serialize(archive);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

std::string Store(CTransList& list) {
    MemoryByteStream stream;
    CArchive archive(stream, CArchive::store);
    list.Serialize(archive);
    return stream.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CTransList loaded;
    const bool whole = Load(std::string(reinterpret_cast<const char*>(data), size), loaded);
    if (whole) {
        const std::string stored = Store(loaded);
        CTransList reloaded;
        if (!Load(stored, reloaded) || Store(reloaded) != stored) std::abort();
        DestroyContents(reloaded);
    }
    DestroyContents(loaded);
    return 0;
}
