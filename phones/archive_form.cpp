// The archive records of phones, pauses and lists. Records carry no type tags, so a list always
// loads its elements as phones.

#include <cstdint>
#include <memory>
#include <utility>

#include "phones/ownership.h"
#include "phones/trans.h"
#include "phones/translist.h"
#include "platform/archive.h"

void CTrans::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive << m_symbol << m_duration << m_position << m_pitch;
    } else {
        archive >> m_symbol >> m_duration >> m_position >> m_pitch;
    }
}

// Only the pause's own symbol; the inherited fields stay out of the record.
void CBrake::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive << m_breakSymbol;
    } else {
        archive >> m_breakSymbol;
    }
}

// Loading appends behind what the list already holds. A phone whose record runs short is
// destroyed, not appended; those read before it stay.
void CTransList::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive << static_cast<std::int32_t>(GetCount());
        for (CObject* element : *this) element->Serialize(archive);
    } else {
        std::int32_t count = 0;
        archive >> count;
        for (std::int32_t i = 0; i < count; ++i) {
            auto phone = std::make_unique<CTrans>();
            phone->Serialize(archive);
            AppendOwned(*this, std::move(phone));
        }
    }
}
