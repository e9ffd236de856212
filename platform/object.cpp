#include "platform/object.h"

#include <vector>

namespace {

std::vector<const CRuntimeClass*>& Registry() {
    static std::vector<const CRuntimeClass*> registry;
    return registry;
}

}  // namespace

const CRuntimeClass CObject::classCObject{"CObject", 0xFFFF, nullptr, nullptr};

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* record = this; record; record = record->m_baseClass) {
        if (record == base) return true;
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className) {
    for (const CRuntimeClass* record : Registry()) {
        if (className == record->m_className) return record;
    }
    return nullptr;
}

CClassRegistration::CClassRegistration(const CRuntimeClass& record) { Registry().push_back(&record); }

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext&) const {}
